#!/usr/bin/env bash
# Cross-builds the Windows program, build-windows/zelu-primary.exe, with Debian's mingw-w64, and
# its installer where the packaging for it is present. The asset blob is the Linux build's: its
# packer makes it, and the Windows program carries the same one.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/CMakeCache.txt ] || scripts/setup.sh
cmake --build build --target asset_blob window_icon -j2

json=build-windows/include
mkdir -p "$json"
ln -sfn /usr/include/nlohmann "$json/nlohmann"

cmake -S host/windows -B build-windows -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/host/windows/mingw-w64-x86_64.cmake" \
  -DZELU_ASSET_BLOB="$PWD/build/host/assets.blob" -DZELU_WINDOW_ICON="$PWD/build/host/window-icon.rgba" \
  -DZELU_JSON_INCLUDE="$PWD/$json" >/dev/null
cmake --build build-windows -j2
echo "built build-windows/zelu-primary.exe"

if [ -x packaging/windows/build-installer.sh ] || [ -f packaging/windows/build-installer.sh ]; then
  bash packaging/windows/build-installer.sh
fi
