#!/usr/bin/env bash
# Parse-and-apply of a 5,000-task bundle against a bare JSON parse of the same bytes, in one run.
# Usage: bench/client/run.sh [build folder, default build-bench-client]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${1:-build-bench-client}"

cmake -S "$root/bench/client" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target tandrel-bench-todos-apply -j2 > /dev/null
"$build/tandrel-bench-todos-apply" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
