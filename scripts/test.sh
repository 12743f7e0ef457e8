#!/usr/bin/env bash
# Sets up, builds and runs every test: C++ units (CTest), the views in Chromium against the
# served program, the Debian package (tests/e2e/package.test.mjs), the real window under Xvfb, and
# the Windows program and its installer under wine.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1

status=0
echo "== C++ units (CTest)"
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1
echo "== Views in Chromium, and the Debian package"
node --test --test-concurrency=1 --test-reporter=tap tests/e2e/ || status=1
echo "== The window under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 --test-reporter=tap tests/desktop/ || status=1
echo "== The Windows program under wine"
if scripts/build-windows.sh; then
  xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 --test-reporter=tap tests/windows/ || status=1
else
  status=1
fi
[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests failed."
exit $status
