#!/usr/bin/env bash
# Makes the README's pictures from the real window under Xvfb: the home view and a marked test,
# written to docs/screenshots/ (or the directory given).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null
exec xvfb-run -a -s "-screen 0 1280x1024x24" node scripts/screenshots.mjs "${1:-docs/screenshots}"
