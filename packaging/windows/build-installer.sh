#!/usr/bin/env bash
# Builds the Windows installer build-windows/zelu-primary-setup.exe around the cross-built
# build-windows/zelu-primary.exe, with Debian's NSIS.
# Usage: build-installer.sh [--version X.Y.Z] [--program FILE] [--output FILE]
#   --version  the version the installer carries (the project's version by default)
#   --program  the program it installs (build-windows/zelu-primary.exe by default)
#   --output   where the installer goes (build-windows/zelu-primary-setup.exe by default)
set -euo pipefail

version=
program=
output=
while [ $# -gt 0 ]; do
  case "$1" in
    --version) version=$2; shift 2 ;;
    --program) program=$(realpath -m "$2"); shift 2 ;;
    --output) output=$(realpath -m "$2"); shift 2 ;;
    *) echo "usage: $0 [--version X.Y.Z] [--program FILE] [--output FILE]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/../.."
version=${version:-$(sed -n 's/^project(zelu_primary VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)}
program=${program:-$PWD/build-windows/zelu-primary.exe}
output=${output:-$PWD/build-windows/zelu-primary-setup.exe}
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "build-installer.sh: the version must be X.Y.Z, not \"$version\"" >&2; exit 2; }

[ -f "$program" ] || { echo "build-installer.sh: ${program#"$PWD/"} is missing; scripts/build-windows.sh builds it" >&2; exit 1; }

# The port the window reaches the program on unless a settings file says otherwise, which the
# installer reserves: the settings' built-in default.
port=$(grep -hoP '^\s*int window_port\s*=\s*\K[0-9]+(?=;)' host/src/settings.h || true)
[[ "$port" =~ ^[0-9]+$ ]] || { echo "build-installer.sh: no default window_port in host/src/settings.h" >&2; exit 1; }

# The pictures are drawn by the Linux build's own renderer.
renderer=build/zelu-render-svg
if [ ! -x "$renderer" ]; then
  [ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target zelu-render-svg -j2
fi
icon=build-windows/zelu-primary.ico
side=build-windows/installer-side.bmp
if [ ! -f "$icon" ] || [ ! -f "$side" ] || [ host/icon.svg -nt "$icon" ] || [ packaging/windows/make-pictures.sh -nt "$icon" ]; then
  packaging/windows/make-pictures.sh "$renderer" host/icon.svg "$icon" "$side"
fi

mkdir -p "$(dirname "$output")"
makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DPORT=$port" \
  "-DPROGRAM=$program" "-DICON=$PWD/$icon" "-DSIDE=$PWD/$side" "-DOUTFILE=$output" \
  packaging/windows/installer.nsi
echo "built ${output#"$PWD/"} ($version, port $port)"
