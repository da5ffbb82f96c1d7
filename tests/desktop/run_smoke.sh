#!/bin/sh
# Desktop smoke test: runs the real program under a virtual X display with the probe module
# loaded by GTK, then judges what the probe saw from inside the page, the exit status, standard
# error and the processes left behind.
#   run_smoke.sh <program> <probe module> [events]
# With "events" the program is the event host, whose test command emits from a worker thread.
set -u
program=$1
probe=$2
mode=${3:-program}
. "$(dirname "$0")/window_run.sh"
window_setup
# A page of another origin on loopback for the page script to send the window to: it must get no request.
mkdir -p "$work/foreign"
echo '<p>elsewhere</p>' > "$work/foreign/index.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/foreign" >"$work/foreign.log" 2>&1 &
foreign=$!
trap 'kill $foreign 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/foreign.log")
    [ -n "$port" ] && break
    sleep 0.1
done
window_run 50 1920x1080x24 "$program" GTK_MODULES="$probe" VARNOK_PROBE_FOREIGN="http://127.0.0.1:$port/index.html"

PYTHONPATH="$(dirname "$0")" python3 - "$status" "$work/stdout" "$work/stderr" "$stray" "$mode" "$work/home" "$work/foreign.log" <<'PY'
import json, os, sys
from window_judge import RunJudge
judge = RunJudge(*sys.argv[1:5])
mode, home, foreign_log = sys.argv[5:8]
stdout, check = judge.stdout, judge.check

lines = [l[len("SMOKE "):] for l in stdout.splitlines() if l.startswith("SMOKE ")]
check(len(lines) == 1, "the probe printed no result")
result = json.loads(lines[0]) if lines else {"page": {}, "keys": []}
page = result["page"]
check(page.get("rootMounted") is True, "the front end did not mount #root")
check(page.get("bridge") is True, "window.__FERRY__ is missing")
check(page.get("unknownCommand") == {"rejected": "command no_such_command not found"},
      "an unknown command was not rejected with the shell's text")
check(page.get("refusedShellCall") == {"rejected": 'plugin:fs|write not allowed on window "main": '
                                                   "the permission grant does not include it"},
      "a shell call outside the grant was not refused")
check(page.get("missingArgument") == {"rejected": "invalid args `value` for command `plugin:window|set_fullscreen`: "
                                                  "command plugin:window|set_fullscreen missing required key value"},
      "a missing argument was not answered with the shell's text")
check(page.get("listen") == {"resolved": 1}, "listen did not resolve with the first listener id")
if mode == "events":
    check(page.get("events") == [1, 2], "events emitted from a worker did not reach the listener once each, in order")
else:
    check(page.get("events") == {"rejected": "command emit_from_worker not found"},
          "the program answered the event host's test command")
check(page.get("inlineScriptRan") is False, "an inline script ran despite the policy")
check("script-src" in " ".join(page.get("violations", [])), "no script-src violation was reported")
check(page.get("media") == {"srcKept": True, "blob": True, "load": "loaded", "played": True},
      "a local-asset audio source did not play through a blob: URL")
check(page.get("stayed") is True, "a page script sent the window away from the application's page")
check("GET " not in open(foreign_log).read(), "the window asked a page of another origin for itself")
shot = os.path.join(home, "varnok-smoke-shot.png")
check(os.path.isfile(shot) and open(shot, "rb").read() == b"varnok smoke shot",
      "the page's own blob: download did not land in the home folder")
check(page.get("innerSize") == [1280, 720], "the window's inner size is not 1280x720")
check(page.get("location") == "ferry://localhost/index.html", "the page is not the embedded index.html")
check("F11" in result["keys"] and "F12" in result["keys"], "F11 and F12 did not reach the page")
judge.check_clean_exit()
judge.finish("desktop smoke test", json.dumps(result), "--- stdout\n" + stdout + "--- stderr\n" + judge.stderr)
PY
