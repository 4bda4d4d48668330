#!/usr/bin/env bash
# Configures, builds and runs the whole test suite: ./test.sh [preset] (default: default).
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
