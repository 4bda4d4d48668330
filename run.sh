#!/usr/bin/env bash
# Installs what the build needs when it is missing, configures and builds the module and the
# host tool, then runs the tool: ./run.sh [yarbo-host arguments...]
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages build
cmake --preset tool >/dev/null
cmake --build --preset tool >/dev/null
exec build/tool/host/tools/yarbo-host "$@"
