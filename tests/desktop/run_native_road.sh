#!/bin/sh
# Desktop end-to-end test of the native road: the real program under a virtual X display, with
# the probe running tests/desktop/native_road.js in the page over freshly built sample images and
# an empty application-local-data folder; judges what the page saw and what was left behind.
#   run_native_road.sh <program> <probe module> <make_sample_roms>
set -u
program=$1
probe=$2
make_samples=$3
script=$(dirname "$0")/native_road.js
. "$(dirname "$0")/window_run.sh"
window_setup
mkdir -p "$work/data"
"$make_samples" "$work/samples" >/dev/null || { echo "make_sample_roms failed"; exit 1; }
window_run 80 1280x800x24 "$program" XDG_DATA_HOME="$work/data" GTK_MODULES="$probe" \
    VARNOK_PROBE_SCRIPT="$script" VARNOK_PROBE_SAMPLES="$work/samples"

PYTHONPATH="$(dirname "$0")" python3 - "$status" "$work/stdout" "$work/stderr" "$stray" "$work/data" "$work/samples" <<'PY'
import json, os, sys
from window_judge import RunJudge
judge = RunJudge(*sys.argv[1:5])
data, samples = sys.argv[5:7]
stdout, check = judge.stdout, judge.check

SLOTS = ["slot1_tovasi", "slot2_quessen", "slot3_durn_sellor", "slot4_merrow_tallis", "slot5_ossery"]
PERCENTS = [4, 16, 20, 28, 30, 32, 35, 37, 40, 42, 45, 47, 50, 52, 55, 57, 60, 62,
            72, 74, 76, 78, 81, 83, 85, 87, 90, 92, 95, 100]
cache_root = os.path.join(data, "net.varnok.client", "rom-cache", "v1")

lines = [l[len("ROAD "):] for l in stdout.splitlines() if l.startswith("ROAD ")]
check(len(lines) == 1, "the probe printed no result")
seen = json.loads(lines[0]) if lines else {"page": {}, "loads": []}
r, loads = seen["page"], seen["loads"]
check("probeError" not in r, f"the script failed: {r.get('probeError')}")

check(r.get("emptyState") == {"existingLock": None, "cacheRootDir": cache_root, "cacheProtocolVersion": 1},
      f"the state of an empty folder is not a null lock: {r.get('emptyState')}")
record = r.get("verified", {}).get("resolved", {})
check(record.get("slotId") == "slot3_durn_sellor" and record.get("tier") == "verified_exact"
      and len(record.get("sha1Hex", "")) == 40
      and record.get("byteLength") == os.path.getsize(os.path.join(samples, "slot3_durn_sellor-1.nds")),
      f"the slot-3 sample did not verify exactly: {r.get('verified')}")
wrong = r.get("wrongSlot", {}).get("rejected", {})
slot1_code = open(os.path.join(samples, "slot1_tovasi-1.gba"), "rb").read()[0xAC:0xB0].decode("ascii")
check(wrong == {"code": "WRONG_SLOT_GAME_CODE",
                "message": {"slot_id": "slot2_quessen", "expected_prefixes": "VKQ", "actual_code": slot1_code}},
      f"the slot-1 image given for slot 2 was not refused as the wrong game: {r.get('wrongSlot')}")
check(r.get("keyOrders") == {"record": ["slotId", "gameCode", "revision", "byteLength", "sha1Hex", "tier",
                                         "anchorFingerprint"],
                              "wrongSlot": ["slot_id", "expected_prefixes", "actual_code"], "bakeSlots": SLOTS},
      f"the answers' keys are out of order: {r.get('keyOrders')}")

manifest = r.get("bake", {}).get("resolved")
check(isinstance(manifest, dict) and manifest.get("extractorVersion") == 1 and manifest.get("ready") is True
      and set(manifest.get("slots", {})) == set(SLOTS),
      f"the bake did not answer a ready manifest of the five slots: {str(r.get('bake'))[:400]}")
events = r.get("events", [])
check([e.get("overallPercent") for e in events] == PERCENTS,
      f"the progress events are not the 30 in order: {[e.get('overallPercent') for e in events]}")
check(all(set(e) == {"slotId", "phase", "completedUnits", "totalUnits", "overallPercent"} for e in events),
      "a progress event lacks a field")
check(r.get("readyState", {}).get("existingLock") == manifest and manifest is not None,
      "the state after the bake does not answer the manifest")

check(r.get("sprite", {}).get("naturalWidth", 0) > 0 if isinstance(r.get("sprite"), dict) else False,
      f"the battle sprite did not load into an image: {r.get('sprite')}")
check(r.get("lockFile") == {"resolved": {"status": 200, "json": manifest}},
      f"cache-lock.json was not served as the manifest: {str(r.get('lockFile'))[:300]}")
cry = r.get("cry", {})
check(cry.get("load") == "loadedmetadata" and cry.get("played") is True,
      f"the cry did not play: {cry}")

check(r.get("cleared") == {"resolved": None}, f"clearing did not answer null: {r.get('cleared')}")
# A failed answer (404) carries no CORS header, so the page's fetch fails as a whole; an image
# reports an error and the web view saw its 404.
sprite = "local-asset://localhost/sprites/battle/25_front.webp"
check(r.get("spriteWithQuery") == r.get("sprite"), f"the sprite with a query did not load: {r.get('spriteWithQuery')}")
check(r.get("spriteAfterClear") == {"rejected": "TypeError: Load failed"} and r.get("spriteImageAfterClear") == "error",
      f"the sprite is still served after clearing: {r.get('spriteAfterClear')}, {r.get('spriteImageAfterClear')}")
answered = {uri: status for uri, status in reversed(loads)}
check(all(answered.get(f"local-asset://localhost/{p}") == 200
          for p in ("sprites/battle/25_front.webp", "sprites/battle/25_front.webp?before", "cache-lock.json",
                    "audio/cries/25.wav")) and answered.get(sprite + "?cleared") == 404,
      f"a cached file was not answered with 200 before clearing and 404 after: {loads}")
check(isinstance(r.get("clearedState"), dict) and r["clearedState"].get("existingLock") is None,
      f"the state after clearing is not a null lock: {r.get('clearedState')}")
check(not os.path.exists(cache_root), "the cache folder is still there after clearing")

judge.check_clean_exit()
summary = {k: v for k, v in r.items() if k not in ("bake", "readyState", "lockFile", "events")}
summary["events"] = len(events)
summary["loads"] = loads
judge.finish("desktop native road test", json.dumps(summary),
             "--- seen\n" + json.dumps(summary)[:3000] + "\n--- stderr\n" + judge.stderr[-3000:])
PY
