#!/usr/bin/env bash
# Installs what the tests need when it is missing, configures, builds and runs the whole test
# suite: ./test.sh [preset] (default: default; asan, tsan, debug).
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
scripts/ensure-packages test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
