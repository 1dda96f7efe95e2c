#!/usr/bin/env bash
# The client benchmarks, each against its floor measured in the same run:
#   parse-and-apply of a 5,000-task bundle against a bare JSON parse of the same bytes;
#   scrolling the task list with 1,000 tasks (frame time p95);
#   start to first frame of the application with 1,000 cached tasks against a bare Qt Quick window.
# Usage: bench/client/run.sh [build folder, default build-bench-client]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${1:-build-bench-client}"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cmake -S "$root/bench/client" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target tandrel-bench-todos-apply tandrel-bench-list-scroll tandrel-bench-first-frame \
  tandrel-bench-bare-window tandrel -j2 > /dev/null

status=0
"$build/tandrel-bench-todos-apply" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || status=1
"$build/tandrel-bench-list-scroll" || status=1
"$build/tandrel-bench-first-frame" "$build/tandrel/client/src/app/tandrel" "$build/tandrel-bench-bare-window" || status=1
exit $status
