#!/usr/bin/env bash
# Installs what the build needs (Debian packages, the pinned web libraries) and builds.
# Safe to run again: only missing packages are installed, and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=(scripts/packages.txt)
for list in content/builder/PACKAGES src/media/PACKAGES; do [ -f "$list" ] && lists+=("$list"); done
packages=$(sed 's/#.*//' "${lists[@]}" | tr -s ' \n' '\n' | sort -u)
missing=()
for package in $packages; do
  # A Node.js that is already on the PATH is used as it is.
  case "$package" in nodejs|npm) command -v "${package/nodejs/node}" >/dev/null && continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
