#!/usr/bin/env bash
# Measures the development server against one nginx worker configured the same way (no
# keep-alive, no access log), on the same generated-app-like folder, with the same load: many
# short connections from a second process. First the bench's own client (16 at a time), then wrk
# with a new connection per request at 4, 16 and 64 connections at once, on a 1 KB page and on a
# 300 KB script. nginx and wrk are only for measuring; nothing in the build or the tests needs
# them.
#   scripts/http_bench.sh [build-folder]      (default: build)
# Every failed request counts: wrk's socket errors (a connection closed without an answer is a
# read error) and answers other than 2xx, and the bench client's errors. The run ends with a
# table of requests per second of both servers and exits with status 1 if there was any.
# HTTP_BENCH_SECONDS (default 3) sets the time of each run, HTTP_BENCH_ROUNDS (default 3) the
# rounds; HTTP_BENCH_CONNECTIONS (default "4 16 64") the wrk connection counts.
set -euo pipefail
build=${1:-build}
bench="$build/bench/http_bench"
secs=${HTTP_BENCH_SECONDS:-3}
[ -x "$bench" ] || { echo "build the http_bench target first ($bench)"; exit 1; }

work=$(mktemp -d /tmp/zs-http-bench-XXXXXX)
nginx_pid=""
cleanup() {
  if [ -n "$nginx_pid" ]; then kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The served folder: an index page of about 4 KB, a page of 1 KB and a 300 KB script.
mkdir -p "$work/htdocs/assets" "$work/nginx/logs"
{
  printf '<!DOCTYPE html>\n<html><head><title>Small</title></head><body>\n'
  for _ in $(seq 14); do printf '<ons-page id="view"><div class="content">Hello</div></ons-page>\n'; done
  printf '</body></html>\n'
} > "$work/htdocs/page-1k.html"
{
  printf '<!DOCTYPE html>\n<html><head><title>App</title><script src="assets/app-scripts.js"></script></head><body>\n'
  for _ in $(seq 60); do printf '<ons-page id="view"><div class="content">Hello</div></ons-page>\n'; done
  printf '</body></html>\n'
} > "$work/htdocs/index.html"
for _ in $(seq 5000); do printf "function handler(e) { console.log('clicked', e.target.id); }\n"; done \
  > "$work/htdocs/assets/app-scripts.js"
chmod -R a+rX "$work"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

if ! command -v nginx >/dev/null; then
  echo "nginx is not installed: no comparison"
  exit 0
fi
port=$(free_port)
cat > "$work/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
master_process off;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log crit;
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  access_log off;
  keepalive_timeout 0;
  sendfile on;
  tcp_nopush on;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$port;
    root $work/htdocs;
  }
}
CONF
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 100); do
  if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null; then break; fi
  sleep 0.05
done
failed=0
# The bench client's own count of requests that got no whole 200 answer.
client_errors() {
  local n
  n=$(grep -oE 'errors=[0-9.k]+' <<<"$1" | cut -d= -f2 || true)
  [ -z "$n" ] || [ "$n" = "0" ] || { echo "  !! $2: $n requests failed"; failed=1; }
}
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tck=$(getconf CLK_TCK)
rounds=${HTTP_BENCH_ROUNDS:-3}
# Rounds alternate between the two servers, so that a busy machine weighs on both alike.
for round in $(seq "$rounds"); do
  echo "== round $round: Zentavo development server (one process, main loop) =="
  lines=$(HTTP_BENCH_ROOT="$work/htdocs" HTTP_BENCH_SECONDS=$secs "$bench" --benchmark_filter='^Serve/' 2>/dev/null \
    | grep -E '^Serve' | sed -E 's/ +/ /g; s/\/iterations:1\/real_time//')
  echo "$lines"
  while read -r l; do client_errors "$l" "development server"; done <<<"$lines"
  echo "== round $round: nginx, one worker, keep-alive off =="
  for arg in 0 1; do
    before=$(cpu_ticks "$nginx_pid")
    line=$(HTTP_BENCH_PORT=$port HTTP_BENCH_SECONDS=$secs "$bench" --benchmark_filter="^Client/$arg/" 2>/dev/null \
      | grep -E '^Client' | sed -E 's/ +/ /g; s/\/iterations:1\/real_time//')
    after=$(cpu_ticks "$nginx_pid")
    all=$(echo "$line" | grep -oE 'all_requests=[0-9.k]+' | cut -d= -f2)
    all=$(python3 -c "v='$all'; print(float(v[:-1])*1000 if v.endswith('k') else float(v))")
    cpu=$(python3 -c "print(round(($after - $before) / $tck * 1e6 / $all, 1))")
    echo "$line cpu_us_per_req=$cpu"
    client_errors "$line" "nginx"
  done
done

if ! command -v wrk >/dev/null; then
  echo "wrk is not installed: no second opinion"
  [ "$failed" = 0 ] || { echo "FAILED: some requests got no answer"; exit 1; }
  exit 0
fi

# wrk with a new connection per request. What it says about errors is printed as it stands, and
# each run adds a line "server connections path requests/s errors non-2xx p99" to the results.
# A script of its own, because the bench process starts it for the development server with an
# environment of its own.
results="$work/wrk-results"
: > "$results"
cat > "$work/wrk-run.sh" <<'RUN'
# wrk-run.sh server-name connections path port seconds results-file
out=$(wrk -t2 -c"$2" -d"$5s" -H "Connection: close" --latency "http://127.0.0.1:$4$3")
rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
errs=$(awk '/Socket errors:/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$out")
non2xx=$(awk '/Non-2xx or 3xx responses:/ {print $NF}' <<<"$out")
p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
echo "  $1 -c$2 $3: ${rps:-?} requests/s, 99% within ${p99:-?}, errors ${errs:-0}, non-2xx ${non2xx:-0}"
grep -E "Socket errors|Non-2xx" <<<"$out" | sed 's/^ */    wrk: /'
echo "$1 $2 $3 ${rps:-0} ${errs:-0} ${non2xx:-0} ${p99:-?}" >> "$6"
RUN
connections=${HTTP_BENCH_CONNECTIONS:-4 16 64}
paths="/page-1k.html /assets/app-scripts.js"
for round in $(seq "$rounds"); do
  echo "== wrk round $round (a new connection per request) =="
  for c in $connections; do
    for path in $paths; do
      # The development server runs in the bench process, which starts wrk against it.
      HTTP_BENCH_LOAD_CMD="bash $work/wrk-run.sh zentavo $c $path \$HTTP_BENCH_PORT $secs $results" \
        HTTP_BENCH_ROOT="$work/htdocs" HTTP_BENCH_SECONDS=$secs "$bench" --benchmark_filter='^Serve/0' \
        2>/dev/null | grep -E '^ ' || true
      bash "$work/wrk-run.sh" nginx "$c" "$path" "$port" "$secs" "$results"
    done
  done
done

# Per connection count and path: the best round of each server (a busy machine only ever slows a
# run down), and the errors of all rounds.
echo "== wrk summary: requests/s, best of $rounds rounds; errors and non-2xx of all rounds =="
printf '%-6s %-24s %12s %12s %7s %14s %14s\n' conns path zentavo nginx ratio zentavo-errors nginx-errors
for c in $connections; do
  for path in $paths; do
    awk -v c="$c" -v p="$path" '
      $2 == c && $3 == p { if ($4 > best[$1]) best[$1] = $4; bad[$1] += $5 + $6 }
      END {
        ratio = best["nginx"] > 0 ? best["zentavo"] / best["nginx"] : 0
        printf "%-6s %-24s %12.0f %12.0f %7.2f %14d %14d\n", c, p, best["zentavo"], best["nginx"], ratio,
          bad["zentavo"], bad["nginx"]
      }' "$results"
  done
done
bad=$(awk '{ n += $5 + $6 } END { print n + 0 }' "$results")
runs=$(wc -l < "$results")
[ "$runs" -gt 0 ] || { echo "FAILED: wrk gave no results"; failed=1; }
[ "$bad" = 0 ] || { echo "FAILED: $bad wrk requests got a socket error or an answer other than 2xx"; failed=1; }
[ "$failed" = 0 ] || exit 1
