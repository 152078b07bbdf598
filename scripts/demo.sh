#!/usr/bin/env bash
# Installs what the project needs, builds it, and runs the main job: the test
# DTC server plays a trading platform on 127.0.0.1:11099, Kestrune fills
# build/bin/Client_DTC/trades.db from it, then Quorvane opens. Start the
# synchronisation from the menu "Client DTC" to keep it going while you look.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash scripts/install-deps.sh

build=build
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQK_BUILD_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target Quorvane Kestrune dtc_test_server_tool db_query
bin="$root/$build/bin"

server_log="$root/$build/dtc-test-server-demo.log"
port_file="$root/$build/dtc-test-server-demo.port"
# The demo's own server, for a signal from another terminal:
#   kill -HUP "$(cat build/dtc-test-server-demo.pid)"
pid_file="$root/$build/dtc-test-server-demo.pid"

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -f "$pid_file"
}
trap cleanup EXIT

fail() { echo "demo: $*" >&2; exit 1; }

# What holds a TCP port, when the system can tell.
port_holder() {
  if command -v ss >/dev/null 2>&1; then
    ss -Hltnp "sport = :$1" 2>/dev/null | sed -n 's/.*users:((\(.*\)))/\1/p' | head -n 1
  elif command -v fuser >/dev/null 2>&1; then
    fuser -n tcp "$1" 2>/dev/null
  fi
}

rm -f "$port_file"
"$bin/dtc_test_server" --port 11099 --port-file "$port_file" \
  --scenario "$root/tests/dtc_server/scenarios/demo.json" </dev/null >"$server_log" 2>&1 &
server=$!
pids+=("$server")
echo "$server" >"$pid_file"
# The server writes its port once it listens, or ends when it cannot.
until [ -s "$port_file" ]; do
  if ! kill -0 "$server" 2>/dev/null; then
    holder=$(port_holder 11099)
    cat "$server_log" >&2
    fail "the test DTC server cannot listen on 127.0.0.1:11099${holder:+ (held by $holder)}." \
      "Stop what uses the port (a trading platform's DTC server, or an earlier demo) and run the demo again."
  fi
  sleep 0.2
done

# One first synchronisation, so that the journal finds a filled database
# when its main window is built: Kestrune runs until its first cycle ends.
echo "Kestrune: first synchronisation into $bin/Client_DTC/trades.db ..."
log="$root/$build/kestrune-demo.log"
"$bin/Client_DTC/Kestrune" -n 127.0.0.1 -l -p 11099 -q 11098 >"$log" 2>&1 &
kestrune=$!
synchronised=false
for _ in $(seq 1 120); do
  if grep -q "Sync globale terminée" "$log"; then synchronised=true; break; fi
  kill -0 "$kestrune" 2>/dev/null || break
  sleep 0.5
done
kill -TERM "$kestrune" 2>/dev/null || true
wait "$kestrune" 2>/dev/null || true
if ! $synchronised; then
  tail -n 20 "$log" >&2
  fail "Kestrune's first synchronisation did not finish (its log: $log)."
fi
"$bin/db_query" "$bin/Client_DTC/trades.db" \
  "SELECT trade_account, COUNT(*) AS trades FROM trades GROUP BY trade_account"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: Quorvane runs on the offscreen platform (set DISPLAY to see its window)."
  export QT_QPA_PLATFORM=offscreen
fi
cd "$bin"
./Quorvane
