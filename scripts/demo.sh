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

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

"$bin/dtc_test_server" --port 11099 --scenario "$root/tests/dtc_server/scenarios/demo.json" </dev/null &
pids+=($!)
sleep 1

# One first synchronisation, so that the journal finds a filled database
# when its main window is built: Kestrune runs until its first cycle ends.
echo "Kestrune: first synchronisation into $bin/Client_DTC/trades.db ..."
log="$root/$build/kestrune-demo.log"
"$bin/Client_DTC/Kestrune" -n 127.0.0.1 -l -p 11099 -q 11098 >"$log" 2>&1 &
kestrune=$!
for _ in $(seq 1 60); do
  grep -q "Sync globale terminée" "$log" && break
  kill -0 "$kestrune" 2>/dev/null || break
  sleep 1
done
kill -TERM "$kestrune" 2>/dev/null || true
wait "$kestrune" 2>/dev/null || true
"$bin/db_query" "$bin/Client_DTC/trades.db" \
  "SELECT trade_account, COUNT(*) AS trades FROM trades GROUP BY trade_account" || cat "$log"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: Quorvane runs on the offscreen platform (set DISPLAY to see its window)."
  export QT_QPA_PLATFORM=offscreen
fi
cd "$bin"
./Quorvane
