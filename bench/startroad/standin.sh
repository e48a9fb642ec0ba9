# Sourced by the start-road measures: finds or builds the release binaries, starts the stand-in
# server on loopback with a fresh database, and writes settings that point the app at it.
#
# Before sourcing, set `tool` (the name errors start with). After it: root, build, app, server,
# bare, work (a temporary folder, removed at exit with the server stopped), port, and
# $work/settings.json; SDL_AUDIODRIVER is exported as dummy. `median` and `most` read numbers, one
# a line, from standard input.
#
# With VELLORAN_BUILD_DIR set to a built release tree (velloran, devserver/velloran-devserver,
# content/, bench/startroad/velloran_bare_first_frame), those binaries are run as they are and
# nothing is built; otherwise the release preset is configured and its targets built first.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
if [ -n "${VELLORAN_BUILD_DIR:-}" ]; then
  build="$(cd "$VELLORAN_BUILD_DIR" && pwd)"
else
  build="$root/build/release"
  cmake --preset release >/dev/null
  cmake --build "$build" --target velloran velloran-devserver velloran_content velloran_bare_first_frame -j 6 >/dev/null
fi
for binary in "$build/velloran" "$build/devserver/velloran-devserver" "$build/bench/startroad/velloran_bare_first_frame"; do
  [ -x "$binary" ] || { echo "$tool: $binary is not built" >&2; exit 1; }
done
app="$build/velloran"
server="$build/devserver/velloran-devserver"
bare="$build/bench/startroad/velloran_bare_first_frame"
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
[ -n "$port" ] || { echo "$tool: the stand-in server did not start:" >&2; cat "$work/devserver.err" >&2; exit 1; }
(umask 077 && sed "s/127\.0\.0\.1:8640/127.0.0.1:$port/g" config/dev.json >"$work/settings.json")
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
most() { sort -n | tail -n 1; }
