#!/usr/bin/env bash
# `make run`: the program against the stand-in game server on 127.0.0.1:34001, the client's default
# address. A server already listening there is used as it is; otherwise the stand-in is started,
# kept for playing by hand, and stopped when the window closes.
#   run.sh <program>
set -euo pipefail
cd "$(dirname "$0")/.."
program=$1
port=34001

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; }

if listening; then
  echo "using the game server already listening on 127.0.0.1:$port"
  exec "$program"
fi

log=$(mktemp)
node node_modules/tsx/dist/cli.mjs tests/server/main.ts --port "$port" --keep >"$log" 2>&1 &
stand_in=$!
trap 'kill "$stand_in" 2>/dev/null || true; wait "$stand_in" 2>/dev/null || true; rm -f "$log"' EXIT
# Its first line names its URLs once it accepts connections.
for _ in $(seq 150); do
  [ -s "$log" ] && break
  kill -0 "$stand_in" 2>/dev/null || break
  sleep 0.1
done
if ! listening; then
  echo "the stand-in game server did not start:" >&2
  cat "$log" >&2
  exit 1
fi
echo "stand-in game server on 127.0.0.1:$port (stopped with the window)"
"$program"
