#!/usr/bin/env bash
# Installs what the tests need when it is missing, configures, builds and runs the whole test
# suite: ./test.sh [PRESET] (default: default; also asan, tsan, debug). Arguments after the
# preset go to ctest (./test.sh tsan -R Concurrency).
#
# ./test.sh fuzz [SECONDS] builds the libFuzzer targets with clang and runs each for SECONDS
# (default 60) from its corpus in fuzz/corpus; new inputs go to build/fuzz/new-corpus, findings
# to build/fuzz/findings. SECONDS 0 runs each corpus once and no more.
set -euo pipefail
cd "$(dirname "$0")"
preset=${1:-default}
shift $(( $# > 0 ? 1 : 0 ))

if [ "$preset" = fuzz ]; then
  seconds=${1:-60}
  scripts/ensure-packages fuzz
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  mkdir -p build/fuzz/findings
  for target in $(ls fuzz/corpus); do
    mkdir -p "build/fuzz/new-corpus/$target"
    echo "fuzzing $target for $seconds s (0: its corpus once)"
    if [ "$seconds" = 0 ]; then limit=(-runs=0); else limit=(-max_total_time="$seconds"); fi
    build/fuzz/fuzz/"${target}_fuzzer" "${limit[@]}" -print_final_stats=1 \
      -artifact_prefix=build/fuzz/findings/"$target"- "build/fuzz/new-corpus/$target" "fuzz/corpus/$target"
  done
  exit 0
fi

scripts/ensure-packages test
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
