#!/usr/bin/env bash
# Runs every test: native (CTest), web unit (Vitest), browser and desktop end-to-end.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

echo "== native tests"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

echo "== web type check and unit tests"
npx tsc --noEmit -p tsconfig.json
npx vitest run

if [ -f tests/e2e/run.mjs ]; then
  echo "== end-to-end tests"
  node tests/e2e/run.mjs "$build"
fi
