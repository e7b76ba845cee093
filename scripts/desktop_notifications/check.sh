#!/usr/bin/env bash
# Shows that a reminder falling due while the game runs reaches the desktop's notification
# service: a private session bus with a stand-in notification server, the headless game with a
# clock 3,600 times too fast (so the day-long reminders fall due within half a minute), and a check
# that the server received them with their titles and texts.
#   bash scripts/desktop_notifications/check.sh [path/to/merge-defence]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/merge-defence}
work=$(mktemp -d)
bus_pid=""
server_pid=""
cleanup() {
    [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
    [[ -n "$bus_pid" ]] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
bus_pid=$!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
for _ in $(seq 100); do [[ -S "$work/bus" ]] && break; sleep 0.05; done
/usr/bin/python3 scripts/desktop_notifications/stand_in_server.py "$work/received.jsonl" \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do grep -q ready "$work/received.jsonl" 2>/dev/null && break; sleep 0.05; done
if ! grep -q ready "$work/received.jsonl" 2>/dev/null; then
    echo "error: the stand-in notification server did not start" >&2
    cat "$work/server.log" >&2
    exit 1
fi

"$game" --headless --clock 2026-06-01T10:00:00 --clock-speed 3600 --save-dir "$work/save" \
    --seconds 30 >"$work/game.log" 2>&1
/usr/bin/python3 - "$work/received.jsonl" <<'PY'
import json, sys
received = [json.loads(line) for line in open(sys.argv[1]) if '"ready"' not in line]
wanted = {"The zombies are back!", "Daily Login Reward is Ready"}
got = {r["summary"] for r in received}
if not wanted <= got:
    sys.exit(f"error: the desktop received {sorted(got)}, expected {sorted(wanted)}")
for r in received:
    if not r["body"] or r["app"] != "merge-defence":
        sys.exit(f"error: a notification reached the desktop without its text or name: {r}")
print(f"desktop notifications: {len(received)} reminders reached the session bus: "
      + ", ".join(sorted(got)))
PY
