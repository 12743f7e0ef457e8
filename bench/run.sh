#!/usr/bin/env bash
# Benchmarks: every figure is a ratio to a floor measured in the same run.
#   bench/run.sh [runs]          with the shipped content snapshot (runs per figure, default 3)
#   bench/run.sh --full [runs]   also with a full-size (26.5 MB) synthetic snapshot
#                                (bench/make-snapshot.mjs), built into a second program under
#                                build-full/; never shipped
# Cold start is measured in headless Chromium against the served program (cold-start.mjs) and in
# the real WebKitGTK window under Xvfb (cold-start-window.mjs), each with the next start too.
# Where the time goes (not run here): bench/trace/cold-start.mjs and bench/trace/view.mjs record
# Chromium's performance trace of a cold start or a view opening and print it by kind of work.
set -euo pipefail
cd "$(dirname "$0")/.."
full=no
if [ "${1:-}" = --full ]; then full=yes; shift; fi
runs="${1:-3}"
scripts/setup.sh >/dev/null

run_all() {
  echo "== Asset store ($1)"
  "$2/bench/zelu-store-bench" "$2/zelu-primary"
  for bench in bench/*.mjs; do
    [ "$(basename "$bench")" = make-snapshot.mjs ] && continue
    echo "== $(basename "$bench" .mjs) ($1)"
    case "$bench" in
      # The real window needs a display: a virtual one of its own.
      *-window.mjs) ZELU_BINARY="$2/zelu-primary" xvfb-run -a -s "-screen 0 1280x1024x24" node "$bench" "$runs" ;;
      *) ZELU_BINARY="$2/zelu-primary" node "$bench" "$runs" ;;
    esac
  done
}

run_all "shipped snapshot" build

if [ "$full" = yes ]; then
  mkdir -p build-full
  snapshot=build-full/full-db.js
  # Making the pictures takes a few minutes: only when the shipped snapshot or the generator (the
  # script and its picture encoder) changed.
  if [ ! -f "$snapshot" ] || [ build/generated/assets/js/db.js -nt "$snapshot" ] ||
     [ -n "$(find bench/make-snapshot.mjs bench/lib/photo-like.mjs -newer "$snapshot")" ]; then
    node bench/make-snapshot.mjs build/generated/assets/js/db.js "$snapshot" 26.5
  fi
  cmake -S . -B build-full -DCMAKE_BUILD_TYPE=Release -DZELU_SNAPSHOT="$PWD/$snapshot" >/dev/null
  cmake --build build-full -j"$(nproc)" --target zelu-primary zelu-store-bench >/dev/null
  run_all "full-size snapshot" build-full
fi
