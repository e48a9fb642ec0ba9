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
runs="${1:-10}"
milestone="${STARTROAD_AT:-done}"
tool=startroad
# shellcheck source=bench/startroad/standin.sh
source "$(dirname "$0")/standin.sh"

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
