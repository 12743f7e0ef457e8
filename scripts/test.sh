#!/usr/bin/env bash
# Sets up, builds and runs every test: C++ formatting, C++ units (CTest, also once under the
# sanitizers), the lint of the JavaScript (ESLint), the views in Chromium against the served
# program, the Debian package (tests/e2e/package.test.mjs), the class hub with the program pointed
# at it (tests/hub/), the real window under Xvfb, and the Windows program and its installer under
# wine. Each layer prints the time it took.
set -uo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
scripts/setup.sh || exit 1
echo "(set-up and build: $((SECONDS - started)) s)"

status=0
layer_name=""
# Ends the layer before (with its time) and starts the one named.
layer() {
  [ -n "$layer_name" ] && echo "($layer_name: $((SECONDS - layer_start)) s)"
  layer_name=$1
  layer_start=$SECONDS
  [ -n "$layer_name" ] && echo "== $layer_name"
}

layer "C++ formatting (clang-format)"
git ls-files -z '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format --dry-run -Werror || status=1
layer "C++ units (CTest)"
ctest --test-dir build --output-on-failure -j"$(nproc)" || status=1
layer "C++ units under AddressSanitizer and UndefinedBehaviorSanitizer (CTest)"
export LSAN_OPTIONS="suppressions=$PWD/scripts/leak-suppressions.txt"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZELU_SANITIZE=ON >/dev/null &&
  { cmake --build build-sanitize -j"$(nproc)" --target zelu-host-tests zelu-hub-tests zelu_content_builder_tests \
      >build-sanitize/build.log 2>&1 || { tail -n 60 build-sanitize/build.log; false; }; } &&
  ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" -E '^fuzz_' || status=1
layer "Lint of the views' scripts, the tests and the benchmarks (ESLint)"
npm run --silent lint || status=1
layer "Views in Chromium, and the Debian package"
node --test --test-concurrency=1 --test-reporter=tap tests/e2e/ || status=1
layer "The class hub: the program against a real hub, its load and a crash"
node --test --test-concurrency=1 --test-reporter=tap tests/hub/ || status=1
layer "The window under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 --test-reporter=tap tests/desktop/ || status=1
layer "The Windows program under wine"
if scripts/build-windows.sh; then
  xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 --test-reporter=tap tests/windows/ || status=1
else
  status=1
fi
layer ""
echo "(all: $((SECONDS - started)) s)"
[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests failed."
exit $status
