#!/usr/bin/env bash
# Benchmarks: every figure is a ratio to a floor measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >/dev/null

echo "== Asset store"
build/bench/zelu-store-bench build/zelu-primary
for bench in bench/*.mjs; do
  [ -e "$bench" ] || continue
  echo "== $(basename "$bench" .mjs)"
  node "$bench"
done
