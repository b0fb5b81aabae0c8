#!/bin/sh
# The installation stands on its own: installed into a temporary DESTDIR, the program starts
# from there offscreen, under a fresh home, from a folder with no source tree beside it, and
# reaches the end of its start-up ("startup_complete" in its log). Every library of the
# project it maps comes from the installation, and no run path names the build, the source
# tree or the setup script's cache.
#
#   installed_program_test.sh <build-dir> <source-dir> <deps-cache-dir>
set -u
build=$1 source=$2 deps=$3
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installed_program_test: $*" >&2; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
program="$root/usr/local/bin/tovrin"
private="$root/usr/local/lib/tovrin"
[ -x "$program" ] || fail "no program at $program"
for file in libApp.so libtovrin_bridge.so libonnxruntime.so.1; do
  [ -f "$private/$file" ] || fail "no $file in $private"
done

for file in "$program" "$private"/*.so*; do
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
  case "$paths" in
    *"$build"* | *"$source"* | *"$deps"*) fail "$file has the run path $paths" ;;
  esac
done

home="$work/home"
mkdir -p "$home/runtime" "$work/elsewhere"
chmod 700 "$home/runtime"
cd "$work/elsewhere" || fail "no working folder"
nowhere=http://127.0.0.1:9
env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
  TOVRIN_UPDATE_ENDPOINT=$nowhere TOVRIN_USAGE_ENDPOINT=$nowhere \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$program" >"$work/program.log" 2>&1 &
pid=$!

log="$home/.local/share/QuorvelWorks/Tovrin/logs/tovrin.log"
waited=0
until grep -q '"ev":"startup_complete"' "$log" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "the program ended before its start-up did"; }
  [ "$waited" -ge 600 ] && { cat "$work/program.log" >&2; fail "no startup_complete within 60 s"; }
  sleep 0.1
  waited=$((waited + 1))
done

maps=$(cat "/proc/$pid/maps")
for file in libApp.so libtovrin_bridge.so libonnxruntime.so.1; do
  echo "$maps" | grep -q "$private/$file\$" || fail "$file is not mapped from the installation"
done
echo "$maps" | grep -E "$build|$source|$deps" && fail "files of the build, the source tree or the cache are mapped"
echo "the installed program reached startup_complete"
