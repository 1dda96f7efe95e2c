#!/usr/bin/env bash
# Benchmarks of the task service against a bare handler on the same HTTP stack, measured in one run:
#   1. GET /api/v2/tasks/{id} on tandrel-server versus the same path on tandrel-bench-floor (requests per second);
#   2. the account bundle (GET /FocusItem/getmydataV2) of an account with 1,000 tasks (latency, p99).
# Usage: bench/server/run.sh [build folder, default build-server] [seconds per run, default 10]
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build="$root/${1:-build-server}"
seconds="${2:-10}"
server="$build/server/tandrel-server"
floor="$build/server/tandrel-bench-floor"
script="$root/bench/server/report.lua"
server_port=18801
floor_port=18802

command -v wrk > /dev/null || { echo "wrk is missing: apt-get install wrk" >&2; exit 1; }
cmake --build "$build" --target tandrel-server tandrel-bench-floor -j2 > /dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$server" --listen "127.0.0.1:$server_port" --db "$work/bench.db" --test-password-hash 2> "$work/server.log" &
pids+=($!)
"$floor" "$floor_port" 2> "$work/floor.log" &
pids+=($!)
for _ in $(seq 100); do
  curl -sf "http://127.0.0.1:$server_port/healthz" > /dev/null && curl -sf -o /dev/null "http://127.0.0.1:$floor_port/api/v2/tasks/1" && break
  sleep 0.1
done

base="http://127.0.0.1:$server_port"
json=(-H "Content-Type: application/json")
curl -sf -X POST "$base/Login/register" "${json[@]}" -d '{"Username":"bench","Password":"bench"}' > /dev/null
token=$(curl -sf -X POST "$base/login" "${json[@]}" -d '{"Username":"bench","Password":"bench"}' | sed -E 's/.*"token":"([^"]+)".*/\1/')

# 995 tasks with three steps each on top of the 5 every account starts with: 1,000 in all.
items_of() {
  local list=""
  for i in $(seq "$1"); do
    list+="${list:+,}{\"name\":\"任务 $i\",\"content\":\"一段说明\",\"color\":\"#FFB8B2A7\",\"level\":2,"
    list+="\"subtasks\":[{\"content\":\"第一步\"},{\"content\":\"第二步\"},{\"content\":\"第三步\"}]}"
  done
  echo "$list"
}
full=$(items_of 50)
last=$(items_of 45)
first=""
for batch in $(seq 20); do
  list=$full
  if [ "$batch" -eq 20 ]; then list=$last; fi
  answer=$(curl -sf -X POST "$base/api/v2/tasks" "${json[@]}" -H "Authorization: Bearer $token" -d "{\"items\":[$list]}")
  first=${first:-$(echo "$answer" | sed -E 's/^\{"items":\[\{"id":([0-9]+).*/\1/')}
done
count=$(curl -sf "$base/FocusItem/getmydataV2?TodayStr=$(date +%Y%m%d)" -H "Authorization: Bearer $token" | grep -o '"completeTime"' | wc -l)
echo "account holds $count tasks"

# run TOKEN THREADS CONNECTIONS URL
run() {
  TANDREL_TOKEN="$1" wrk -t"$2" -c"$3" -d"${seconds}s" --latency -s "$script" "$4" | grep '^figures'
}
task=$(run "$token" 2 16 "$base/api/v2/tasks/$first")
bare=$(run "" 2 16 "http://127.0.0.1:$floor_port/api/v2/tasks/$first")
# One request at a time: the latency of the answer itself, not of a queue of them.
bundle=$(run "$token" 1 1 "$base/FocusItem/getmydataV2?TodayStr=$(date +%Y%m%d)")

value() { echo "$1" | sed -E "s/.*$2=([0-9.]+).*/\1/"; }
echo "GET /api/v2/tasks/{id}: $task"
echo "bare-handler floor:     $bare"
echo "bundle, $count tasks: $bundle"
awk -v task="$(value "$task" requests_per_second)" -v bare="$(value "$bare" requests_per_second)" \
  -v p99="$(value "$bundle" p99_ms)" 'BEGIN {
    ratio = 100 * task / bare
    printf "task read / floor = %.1f %% (target at least 50 %%)\n", ratio
    printf "bundle p99 = %.2f ms (target under 20 ms)\n", p99
  }'
