#!/usr/bin/env bash
# Sets up, builds and runs every test: C++ formatting, C++ units (CTest, also once under the
# sanitizers), the lint of the JavaScript (ESLint), the views in Chromium against the served
# program, the Debian package (tests/e2e/package.test.mjs), the class hub with the program pointed at
# it (tests/hub/), the real window under Xvfb, and the
# Windows program and its installer under wine.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh || exit 1

status=0
echo "== C++ formatting (clang-format)"
git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format --dry-run -Werror || status=1
echo "== C++ units (CTest)"
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1
echo "== C++ units under AddressSanitizer and UndefinedBehaviorSanitizer (CTest)"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZELU_SANITIZE=ON >/dev/null &&
  { cmake --build build-sanitize -j"$(nproc)" --target zelu-host-tests zelu_content_builder_tests \
      >build-sanitize/build.log 2>&1 || { tail -n 60 build-sanitize/build.log; false; }; } &&
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -E '^fuzz_' || status=1
echo "== Lint of the views' scripts, the tests and the benchmarks (ESLint)"
npm run --silent lint || status=1
echo "== Views in Chromium, and the Debian package"
node --test --test-concurrency=1 --test-reporter=tap tests/e2e/ || status=1
echo "== The class hub: the program against a real hub, its load and a crash"
hub_start=$SECONDS
node --test --test-concurrency=1 --test-reporter=tap tests/hub/ || status=1
echo "(the class hub: $((SECONDS - hub_start)) s)"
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
