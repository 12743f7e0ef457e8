#!/usr/bin/env bash
# Benchmarks: every figure is a ratio to a floor measured in the same run.
#   bench/run.sh           with the shipped content snapshot
#   bench/run.sh --full    also with a full-size (26.5 MB) synthetic snapshot, built into a
#                          second program under build-full/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null

run_all() {
  echo "== Asset store ($1)"
  "$2/bench/zelu-store-bench" "$2/zelu-primary"
  for bench in bench/*.mjs; do
    [ "$(basename "$bench")" = make-snapshot.mjs ] && continue
    echo "== $(basename "$bench" .mjs) ($1)"
    ZELU_BINARY="$2/zelu-primary" node "$bench"
  done
}

run_all "shipped snapshot" build

if [ "${1:-}" = --full ]; then
  mkdir -p build-full
  node bench/make-snapshot.mjs build/generated/assets/js/db.js build-full/full-db.js 26.5
  cmake -S . -B build-full -DCMAKE_BUILD_TYPE=Release -DZELU_SNAPSHOT="$PWD/build-full/full-db.js" >/dev/null
  cmake --build build-full -j"$(nproc)" --target zelu-primary zelu-store-bench >/dev/null
  run_all "full-size snapshot" build-full
fi
