#!/usr/bin/env bash
# The app's resident set beside a bare SDL2 + GLES2 program's: launches the release `velloran`
# headless against the stand-in server on loopback, once ended at done (the start game shown, SPIN
# accepted) and once after 20 spins of the start game (--spins 20: SPIN pressed after each spin's
# end), RUNS times each, and prints the median peak resident set of each beside the bare program's
# (it makes its context and presents one frame) and beside the same program drawing (--draw: one
# shader, one texture, 30 blended frames), which is what the driver keeps for any program that draws.
#
#   bench/startroad/memory.sh [RUNS]        (default 3)
#
# With VELLORAN_BUILD_DIR set to a built release tree (velloran, devserver/velloran-devserver,
# content/, bench/startroad/velloran_bare_first_frame), those binaries are run as they are and
# nothing is built; otherwise the release preset is configured and its targets built first.
# MEMORY_SPINS sets another number of spins.
set -euo pipefail
runs="${1:-3}"
spins="${MEMORY_SPINS:-20}"
tool=memory
# shellcheck source=bench/startroad/standin.sh
source "$(dirname "$0")/standin.sh"

# The peak resident set (MiB) of one run of the command, which must exit with 0 and write `want`
# (unless empty) to its standard error. Each run is a fresh install (its own data folder).
peak_mib() {
  local want="$1"
  shift
  rm -rf "$work/data"
  /usr/bin/time -f %M -o "$work/rss" "$@" >"$work/run.out" 2>"$work/run.err" ||
    { echo "memory: run failed: $*" >&2; tail -n 20 "$work/run.err" >&2; exit 1; }
  if [ -n "$want" ] && ! grep -q -- "$want" "$work/run.err"; then
    echo "memory: a run ended without '$want': $*" >&2
    exit 1
  fi
  echo $(($(cat "$work/rss") / 1024))
}


at_done=()
after_spins=()
bare_rss=()
drawing_rss=()
settings=(--config "$work/settings.json" --data-dir "$work/data" --headless)
for _ in $(seq "$runs"); do
  at_done+=("$(peak_mib '"done dispatched"' "$app" "${settings[@]}" --quit-at done)")
  # The time bound only ends a run that stalls; a run that reaches it fails for want of the line.
  after_spins+=("$(peak_mib "$spins spins done" "$app" "${settings[@]}" --spins "$spins" --quit-after 300)")
  bare_rss+=("$(peak_mib '' "$bare")")
  drawing_rss+=("$(peak_mib '' "$bare" --draw)")
done

echo "peak RSS at done, $runs runs (MiB): ${at_done[*]}"
echo "peak RSS after $spins spins, $runs runs (MiB): ${after_spins[*]}"
echo "PeakRssAtDone           median $(printf '%s\n' "${at_done[@]}" | median) MiB"
echo "PeakRssAfter${spins}Spins      median $(printf '%s\n' "${after_spins[@]}" | median) MiB"
echo "BareFirstFrame          median $(printf '%s\n' "${bare_rss[@]}" | median) MiB (anchor: SDL2 + GLES2, one frame)"
echo "BareDrawing             median $(printf '%s\n' "${drawing_rss[@]}" | median) MiB (anchor: the same, one textured quad for 30 frames)"
