#!/usr/bin/env bash
# Sets up, builds and runs the program: the window where there is a display, otherwise the
# views on loopback HTTP (the address is printed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/zelu-primary "$@"
fi
echo "No display: serving the views instead (open the address below in a browser; Ctrl+C stops)."
exec build/zelu-primary --serve --port "${PORT:-8400}" "$@"
