#!/bin/sh
# Desktop end-to-end test of the ROM wizard in the real window: the probe runs
# tests/desktop/wizard_road.js in the page, answers each file dialog with a freshly built sample
# image, and saves what the window shows at the end (the cache panel) as a test artefact.
#   run_wizard_road.sh <program> <probe module> <make_sample_roms> <artefact folder>
set -u
program=$1
probe=$2
make_samples=$3
artefacts=$4
script=$(dirname "$0")/wizard_road.js
. "$(dirname "$0")/window_run.sh"
window_setup
mkdir -p "$work/data" "$artefacts"
window_sample_answers "$make_samples"
answers="$work/dialog-answers"
snapshot="$artefacts/desktop-cache-panel.png"
# The file chooser stores its own settings: in memory, since the test has no session bus for dconf.
rm -f "$snapshot"
window_run 100 1280x800x24 "$program" XDG_DATA_HOME="$work/data" GTK_MODULES="$probe" GSETTINGS_BACKEND=memory \
    VARNOK_PROBE_SCRIPT="$script" VARNOK_PROBE_DIALOG_ANSWERS="$answers" VARNOK_PROBE_SNAPSHOT="$snapshot"

PYTHONPATH="$(dirname "$0")" python3 - "$status" "$work/stdout" "$work/stderr" "$stray" "$snapshot" <<'PY'
import json, os, re, sys
from window_judge import RunJudge
judge = RunJudge(*sys.argv[1:5])
snapshot_path = sys.argv[5]
check = judge.check

lines = [l[len("ROAD "):] for l in judge.stdout.splitlines() if l.startswith("ROAD ")]
check(len(lines) == 1, "the probe printed no result")
seen = json.loads(lines[0]) if lines else {"page": {}, "loads": [], "dialogs": []}
r = seen["page"]
check("probeError" not in r, f"the script failed: {r.get('probeError')}")

TITLES = [("选择 varnok tovasi (Tovasi) (.gba)", "Varnok Tovasi ROM", "*.[gG][bB][aA]"),
          ("选择 varnok quessen (Quessen) (.gba)", "Varnok Quessen ROM", "*.[gG][bB][aA]"),
          ("选择 varnok durn / sellor (Durn / Sellor) (.nds)", "Varnok Durn / Sellor ROM", "*.[nN][dD][sS]"),
          ("选择 varnok merrow / tallis (Merrow / Tallis) (.nds)", "Varnok Merrow / Tallis ROM", "*.[nN][dD][sS]"),
          ("选择 varnok ossery (Ossery) (.nds)", "Varnok Ossery ROM", "*.[nN][dD][sS]")]
dialogs = seen.get("dialogs", [])
check([d["title"] for d in dialogs] == [t for t, _, _ in TITLES], f"the file dialogs were not the five slots': {dialogs}")
for dialog, (_, name, pattern) in zip(dialogs, TITLES):
    check(len(dialog["filters"]) == 1 and f"'{name}'" in dialog["filters"][0] and pattern in dialog["filters"][0],
          f"the dialog's filter is not the slot's: {dialog}")

cards = r.get("cards", [])
check(len(cards) == 5, f"not every card was picked: {cards}")
for text in cards:
    check("✓ Tier-1 官方标准原版 SHA-1 认证通过" in text and re.search(r"SHA1=[0-9a-f]{12}…", text) is not None,
          f"a card did not show its verified record: {text!r}")
check(r.get("bakeEnabled") is True, "the bake button was not enabled after five picks")
values = r.get("barValues", [])
# Events that arrive close together share one render, and the last ones may share it with the
# answer, which already shows the online route: the bar climbs but need not be seen at 100.
check(len(values) >= 10 and values == sorted(set(values)) and values[0] <= 20 and values[-1] >= 80,
      f"the bar did not move up with the events: {values}")
check(r.get("bakeError") is None and r.get("lobbyShown") is True,
      f"the bake did not end on the online route: {r.get('bakeError')}")
check((r.get("summary") or "").startswith("5 卡带 2D 视觉与叫声缓存已就绪（协议 v1 · "),
      f"the cache panel's summary is missing: {r.get('summary')}")
images = r.get("images", {})
check(len(images) == 7 and all(w > 0 and h > 0 for w, h in images.values()),
      f"a cached image did not decode: {images}")
check(images.get("durn_sellor正面 96x96") == [96, 96], f"the battle sprite is not 96x96: {images}")
cry = r.get("cry", {})
check(cry.get("src") == "local-asset://localhost/audio/cries/25.wav" and cry.get("load") == "loadedmetadata"
      and cry.get("played") is True, f"the sample cry did not play: {cry}")
check(r.get("bannerAfterCry") is None, f"the cry raised the banner: {r.get('bannerAfterCry')}")
shot = seen.get("snapshot", {})
check(shot.get("written") is True and os.path.getsize(snapshot_path) > 0 and shot.get("width") == 1280,
      f"the window's snapshot was not saved: {shot}")
check(shot.get("colours", 0) > 64, f"the snapshot of the cache panel looks blank: {shot}")

judge.check_clean_exit()
summary = {k: v for k, v in r.items() if k != "cards"}
summary["snapshot"] = shot
judge.finish("desktop wizard road test", json.dumps(summary, ensure_ascii=False),
             "--- seen\n" + json.dumps(seen, ensure_ascii=False)[:4000] + "\n--- stderr\n" + judge.stderr[-3000:])
PY
