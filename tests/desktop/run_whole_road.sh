#!/bin/sh
# Desktop end-to-end test of the whole road as a person uses it, in the real program against the
# stand-in game server on loopback: the probe runs tests/desktop/whole_road.js in the page in
# rounds (key presses go through the X server between them, snapshots of the window are saved
# under the artefact folder), answers the file dialogs with freshly built sample images, and a
# sampler keeps the peak memory of the program and its web processes. Prints the stage times.
#   run_whole_road.sh <program> <probe module> <make_sample_roms> <artefact folder>
set -u
program=$1
probe=$2
make_samples=$3
artefacts=$4
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/window_run.sh"
window_setup
mkdir -p "$work/data" "$artefacts"
window_sample_answers "$make_samples"

# The stand-in on an ephemeral loopback port; its first line names its URLs.
(cd "$root" && exec node node_modules/tsx/dist/cli.mjs tests/server/main.ts --port 0) \
    >"$work/stand-in.out" 2>"$work/stand-in.err" &
stand_in=$!
trap 'kill $stand_in 2>/dev/null; wait $stand_in 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/stand-in.out" ] && break
    sleep 0.1
done
urls=$(head -n 1 "$work/stand-in.out")
[ -n "$urls" ] || { echo "the stand-in server did not start"; cat "$work/stand-in.err"; exit 1; }

rm -f "$artefacts"/whole-road-*.png
python3 "$here/memory_peak.py" "$work" "$work/memory" &
sampler=$!
started=$(date +%s%N)
window_run 150 1280x800x24 "$program" XDG_DATA_HOME="$work/data" GTK_MODULES="$probe" GSETTINGS_BACKEND=memory \
    VARNOK_PROBE_SCRIPT="$here/whole_road.js" VARNOK_PROBE_DIALOG_ANSWERS="$work/dialog-answers" \
    VARNOK_PROBE_STEPS="$artefacts" VARNOK_PROBE_CARRY="$urls"
ended=$(date +%s%N)
kill $sampler
wait $sampler
# The screenshot the page saved, kept beside the window's snapshots to look at.
for shot in "$work"/home/game-varnok-capture-*.png; do
    [ -f "$shot" ] && cp "$shot" "$artefacts/whole-road-downloaded-screenshot.png"
done

PYTHONPATH="$here" python3 - "$status" "$work/stdout" "$work/stderr" "$stray" "$work/memory" \
    $(( (ended - started) / 1000000 )) "$artefacts" "$work/data" "$work/home" <<'PY'
import glob, json, os, sys
from window_judge import RunJudge
judge = RunJudge(*sys.argv[1:5])
memory = json.load(open(sys.argv[5]))
wall_ms, artefacts, data, home = int(sys.argv[6]), sys.argv[7], sys.argv[8], sys.argv[9]
check = judge.check

lines = [l[len("ROAD "):] for l in judge.stdout.splitlines() if l.startswith("ROAD ")]
check(len(lines) == 1, "the probe printed no result")
seen = json.loads(lines[0]) if lines else {"page": {}}
r = seen["page"] if isinstance(seen.get("page"), dict) else {"probeError": seen.get("page")}
check("probeError" not in r, f"the script failed at {r.get('stage')}: {r.get('probeError')}")
STAGES = ["wizard", "bake", "login", "character", "world entry", "first frame", "walk", "chat", "battle", "settings",
          "screenshot", "logout", "clear cache"]
check(r.get("done") == STAGES, f"the road stopped: {r.get('done')}")
check(r.get("typedAccount") == ["keshroad", "hunter2222"] and r.get("createdName") == "kesh7",
      f"the typed texts did not arrive: {r.get('typedAccount')} {r.get('createdName')}")
check(r.get("worldEntry", {}).get("roomName") == "world", f"no world session at the stand-in: {r.get('worldEntry')}")
# The sample set's roof: BGR555 (27, 8, 6), each channel widened to 8 bits.
known = r.get("knownCell") or {}
check(known.get("exact") is True and known.get("expected") == "222,66,49",
      f"the known roof cell of the first map does not show its metatile's colour: {known}")
check([r.get(k) for k in ("themeAfterSave", "storedTheme", "themeAfterReload", "radioAfterReload")]
      == [True, "high_contrast", True, "true"], f"the saved setting was not kept: {r}")
check(r.get("chatSent", {}).get("content") == "hello velmora" and r.get("composerAfterSend") == "",
      f"the typed chat line was not sent by Enter: {r.get('chatSent')} {r.get('composerAfterSend')!r}")
check("welcome back" in (r.get("chatShown") or ""), f"the server's chat message was not shown: {r.get('chatShown')}")
moves = r.get("moves", [])
check(len(moves) >= 1 and all(m.get("direction") == "down" for m in moves),
      f"the step was not sent as moves down: {moves}")
shot = os.path.join(home, r.get("screenshotFile") or "-")
check(os.path.isfile(shot) and open(shot, "rb").read(8) == b"\x89PNG\r\n\x1a\n",
      f"the screenshot was not written into the home folder: {shot}")
settlement = r.get("settlement") or ""
check(r.get("battleAction") is not None and "捕获成功" in settlement and "确认并返回大世界" in settlement,
      f"the battle did not go from a chosen move to its settlement: {r.get('battleAction')} {settlement!r}")
check(r.get("secondEntry", {}).get("roomName") == "world" and r.get("loggedOutOfWorld") == 1,
      f"entering again and leaving the world was not seen at the stand-in: {r.get('secondEntry')} {r.get('loggedOutOfWorld')}")
check(r.get("passwordAfterLogout") == "", "the password stayed after logging out")
cached = [p for p in glob.glob(os.path.join(data, "*", "rom-cache", "**"), recursive=True) if os.path.isfile(p)]
check(cached == [], f"clearing the cache left files: {cached[:5]}")
for name in r.get("snapshots", []):
    check(os.path.getsize(os.path.join(artefacts, f"whole-road-{name}.png")) > 0, f"snapshot {name} missing")

judge.check_clean_exit()
times = r.get("times", {})
print("whole road, wall time by stage (ms):", ", ".join(f"{name} {times[name]}" for name in STAGES if name in times),
      f"| program run {wall_ms} ms | peak memory {memory['pssKiB'] / 1024:.1f} MiB PSS"
      f" ({memory['rssKiB'] / 1024:.1f} MiB RSS) over {' + '.join(memory['processes'])}")
judge.finish("desktop whole road test", json.dumps({k: v for k, v in r.items() if k != "times"}, ensure_ascii=False),
             "--- seen\n" + json.dumps(seen, ensure_ascii=False)[:4000] + "\n--- stderr\n" + judge.stderr[-3000:])
PY
