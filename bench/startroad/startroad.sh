#!/usr/bin/env bash
# The start road from process start to the player record: launches the release `velloran` against
# the stand-in server on loopback with --quit-at playerLoaded, ten times, and prints the median
# wall time of a run (process start to exit, the exit following the first frame after
# playerLoaded). Beside it, the anchor: the same binary started and ended at once (--version),
# which is the part of every run that is not the app's own start.
#
#   bench/startroad/startroad.sh [RUNS]        (default 10; builds the release targets first)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
runs="${1:-10}"
build="$root/build/release"

cmake --preset release >/dev/null
cmake --build "$build" --target velloran velloran-devserver velloran_content -j 6 >/dev/null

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

# Milliseconds of one run of the command, which must exit with 0.
time_ms() {
  local start end
  start="$(date +%s%N)"
  "$@" >"$work/run.out" 2>"$work/run.err" || { echo "startroad: run failed: $*" >&2; tail -n 20 "$work/run.err" >&2; exit 1; }
  end="$(date +%s%N)"
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

road=()
anchor=()
for _ in $(seq "$runs"); do
  road+=("$(time_ms "$app" --config "$work/settings.json" --data-dir "$work/data" --headless --quit-at playerLoaded)")
  grep -q '"playerLoaded dispatched"' "$work/run.err" || { echo "startroad: a run ended without playerLoaded" >&2; exit 1; }
  anchor+=("$(time_ms "$app" --version)")
done

road_median="$(printf '%s\n' "${road[@]}" | median)"
anchor_median="$(printf '%s\n' "${anchor[@]}" | median)"
echo "start road to playerLoaded, $runs runs (ms): ${road[*]}"
echo "StartRoadToPlayerLoaded  median ${road_median} ms"
echo "ProcessStartAndExit      median ${anchor_median} ms (anchor: --version)"
