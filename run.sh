#!/usr/bin/env bash
# Configures and builds, then runs the host tool: ./run.sh [yarbo-host arguments...]
set -euo pipefail
cd "$(dirname "$0")"
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
exec build/default/host/yarbo-host "$@"
