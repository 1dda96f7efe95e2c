-- wrk script shared by every run of bench/server/run.sh: adds the bearer token of the benchmark account (when
-- TANDREL_TOKEN is set) and prints one line of figures that run.sh collects.
local token = os.getenv("TANDREL_TOKEN")
if token and token ~= "" then
  wrk.headers["Authorization"] = "Bearer " .. token
end

function done(summary, latency, requests)
  local seconds = summary.duration / 1e6
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.status +
      summary.errors.timeout
  io.write(string.format("figures requests_per_second=%.0f p50_ms=%.2f p99_ms=%.2f requests=%d errors=%d\n",
      summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000, summary.requests,
      errors))
end
