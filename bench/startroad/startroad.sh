#!/usr/bin/env bash
# The start road from process start to a spinnable reel: launches the release `velloran` headless
# against the stand-in server on loopback with --quit-at done (the start game shown, SPIN
# accepted), ten times, and prints the median wall time of a run (process start to exit, the exit
# following the first frame after done), the longest frame of each run (the load screen's frames:
# the run ends at done) and the peak resident set. Beside them, the anchors: a bare SDL2 + GLES2
# program that makes its context and presents one frame (the floor of any app's first frame here),
# and the app itself started and ended at once (--version).
#
#   bench/startroad/startroad.sh [RUNS]        (default 10)
#
# With VELLORAN_BUILD_DIR set to a built release tree (velloran, devserver/velloran-devserver,
# content/, bench/startroad/velloran_bare_first_frame), those binaries are run as they are and
# nothing is built; otherwise the release preset is configured and its targets built first.
# STARTROAD_AT names another milestone to stop at (for instance playerLoaded).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
runs="${1:-10}"
milestone="${STARTROAD_AT:-done}"
if [ -n "${VELLORAN_BUILD_DIR:-}" ]; then
  build="$(cd "$VELLORAN_BUILD_DIR" && pwd)"
else
  build="$root/build/release"
  cmake --preset release >/dev/null
  cmake --build "$build" --target velloran velloran-devserver velloran_content velloran_bare_first_frame -j 6 >/dev/null
fi
for binary in "$build/velloran" "$build/devserver/velloran-devserver" "$build/bench/startroad/velloran_bare_first_frame"; do
  [ -x "$binary" ] || { echo "startroad: $binary is not built" >&2; exit 1; }
done
bare="$build/bench/startroad/velloran_bare_first_frame"

app="$build/velloran"
server="$build/devserver/velloran-devserver"
work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$build/content"
"$server" --port 0 --content "$build/content" --db "$work/devserver.db" --log-file "$work/remote-log.jsonl" \
  >"$work/devserver.out" 2>"$work/devserver.err" &
server_pid=$!
port=""
for _ in $(seq 100); do
  port="$(head -n 1 "$work/devserver.out" 2>/dev/null | sed -n 's/^velloran-devserver listening on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p')"
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "startroad: the stand-in server did not start:" >&2; cat "$work/devserver.err" >&2; exit 1; }
(umask 077 && sed "s/127\.0\.0\.1:8640/127.0.0.1:$port/g" config/dev.json >"$work/settings.json")
export SDL_AUDIODRIVER=dummy

# Milliseconds of one run of the command, which must exit with 0; its peak resident set (kB) goes
# to $work/rss.
time_ms() {
  local start end
  start="$(date +%s%N)"
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/run.out" 2>"$work/run.err" ||
    { echo "startroad: run failed: $*" >&2; tail -n 20 "$work/run.err" >&2; exit 1; }
  end="$(date +%s%N)"
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
most() { sort -n | tail -n 1; }

road=()
longest=()
road_rss=()
bare_ms=()
bare_rss=()
anchor=()
for _ in $(seq "$runs"); do
  road+=("$(time_ms "$app" --config "$work/settings.json" --data-dir "$work/data" --headless --quit-at "$milestone")")
  road_rss+=("$(cat "$work/rss")")
  grep -q "\"$milestone dispatched\"" "$work/run.err" || { echo "startroad: a run ended without $milestone" >&2; exit 1; }
  longest+=("$(sed -n 's/^velloran: .* the longest \([0-9.]*\) ms$/\1/p' "$work/run.err" | tail -n 1)")
  bare_ms+=("$(time_ms "$bare")")
  bare_rss+=("$(cat "$work/rss")")
  anchor+=("$(time_ms "$app" --version)")
done

echo "start road to $milestone, $runs runs (ms): ${road[*]}"
echo "the longest frame of each run (ms): ${longest[*]}"
echo "StartRoadTo_${milestone}      median $(printf '%s\n' "${road[@]}" | median) ms, peak RSS median $(( $(printf '%s\n' "${road_rss[@]}" | median | cut -d. -f1) / 1024 )) MiB, longest frame $(printf '%s\n' "${longest[@]}" | most) ms"
echo "BareFirstFrame          median $(printf '%s\n' "${bare_ms[@]}" | median) ms, peak RSS median $(( $(printf '%s\n' "${bare_rss[@]}" | median | cut -d. -f1) / 1024 )) MiB (anchor: SDL2 + GLES2, one frame)"
echo "ProcessStartAndExit     median $(printf '%s\n' "${anchor[@]}" | median) ms (anchor: --version)"
