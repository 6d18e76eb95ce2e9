#!/usr/bin/env bash
# Measures the development server against one nginx worker configured the same way (no
# keep-alive, no access log), on the same generated-app-like folder, with the same load: many
# short connections, 16 at a time, from a second process. nginx (and wrk, for a second opinion)
# are only for measuring; nothing in the build or the tests needs them.
#   scripts/http_bench.sh [build-folder]      (default: build)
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

# The served folder: an index page of about 4 KB and a 300 KB script.
mkdir -p "$work/htdocs/assets" "$work/nginx/logs"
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
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
tck=$(getconf CLK_TCK)
rounds=${HTTP_BENCH_ROUNDS:-3}
# Rounds alternate between the two servers, so that a busy machine weighs on both alike.
for round in $(seq "$rounds"); do
  echo "== round $round: Zentavo development server (one process, main loop) =="
  HTTP_BENCH_ROOT="$work/htdocs" HTTP_BENCH_SECONDS=$secs "$bench" --benchmark_filter='^Serve/' 2>/dev/null \
    | grep -E '^Serve' | sed -E 's/ +/ /g; s/\/iterations:1\/real_time//'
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
  done
done

if command -v wrk >/dev/null; then
  # A second opinion from another client: wrk, 16 connections, a new one per request.
  wrk_cmd='wrk -t2 -c16 -d'"$secs"'s -H "Connection: close" --latency "http://127.0.0.1:$HTTP_BENCH_PORT$HTTP_BENCH_PATH" | grep -E "Requests/sec|99%"'
  for round in $(seq "$rounds"); do
    echo "== wrk round $round: Zentavo development server (/ then /assets/app-scripts.js) =="
    HTTP_BENCH_LOAD_CMD="$wrk_cmd" HTTP_BENCH_ROOT="$work/htdocs" HTTP_BENCH_SECONDS=$secs \
      "$bench" --benchmark_filter='^Serve/' 2>/dev/null | grep -E 'Requests|99%'
    echo "== wrk round $round: nginx (/ then /assets/app-scripts.js) =="
    for path in / /assets/app-scripts.js; do
      HTTP_BENCH_PORT=$port HTTP_BENCH_PATH=$path sh -c "$wrk_cmd"
    done
  done
fi
