#!/usr/bin/env bash
# Runs every test: native (CTest, then the native suite again in the sanitizer build when one is
# given), web unit (Vitest), browser and desktop end-to-end.
# Usage: test.sh [build folder] [sanitizer build folder].
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sanitize_build=${2:-}

echo "== native tests"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

if [ -n "$sanitize_build" ]; then
  echo "== native tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  # Only the native test binary is built there; the desktop tests need the uninstrumented toolkit,
  # and the killed-bake suite checks files on disk, which instrumentation does not change.
  ctest --test-dir "$sanitize_build" --output-on-failure -j "$(nproc)" -R '^native_tests_'
fi

echo "== web type check and unit tests"
npx tsc --noEmit -p tsconfig.json
npx vitest run

if [ -f tests/e2e/run.mjs ]; then
  echo "== end-to-end tests"
  node tests/e2e/run.mjs "$build"
fi
