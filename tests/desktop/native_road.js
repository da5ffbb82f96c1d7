// Runs in the page of the real program (body of an async function; `samples` is the folder of
// the sample images). Walks the native road: state, verify, bake with its events, cached files,
// clearing. Returns what it saw for run_native_road.sh to judge.
const result = {};
// Errors of the page (TypeError and the like) turn into their text; native errors stay objects.
const answer = async (call) => {
  try { return { resolved: await call() }; } catch (error) {
    return { rejected: error instanceof Error ? String(error) : error };
  }
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const image = (slot) => `${samples}/${slot}-1.${slot.startsWith("slot1") || slot.startsWith("slot2") ? "gba" : "nds"}`;
const slots = ["slot1_tovasi", "slot2_quessen", "slot3_durn_sellor", "slot4_merrow_tallis", "slot5_ossery"];
const asset = (path) => `local-asset://localhost/${path}`;
const withTimeout = (promise, ms, what) =>
  Promise.race([promise, sleep(ms).then(() => `timeout ${what}`)]);

for (let i = 0; i < 100 && typeof window.__FERRY__?.invoke !== "function"; i++) await sleep(100);
const bridge = window.__FERRY__;
const state = async () => {
  const got = await answer(() => bridge.invoke("get_rom_cache_state", {}));
  return "resolved" in got ? { existingLock: got.resolved.existingLock, cacheRootDir: got.resolved.cacheRootDir,
                               cacheProtocolVersion: got.resolved.cacheProtocolVersion } : got;
};
result.emptyState = await state();
result.verified = await answer(() =>
  bridge.invoke("verify_single_rom_slot", { slotId: "slot3_durn_sellor", uriOrPath: image("slot3_durn_sellor") }));
result.wrongSlot = await answer(() =>
  bridge.invoke("verify_single_rom_slot", { slotId: "slot2_quessen", uriOrPath: image("slot1_tovasi") }));
// Key orders, kept as arrays: the result's objects reach the test without their order.
result.keyOrders = { record: Object.keys(result.verified.resolved ?? {}),
                     wrongSlot: Object.keys(result.wrongSlot.rejected?.message ?? {}) };

const events = [];
const listener = await bridge.listen("rom-bake-progress", (event) => events.push(event.payload));
const slotUris = Object.fromEntries(slots.map((slot) => [slot, image(slot)]));
const started = performance.now();
result.bake = await answer(() => bridge.invoke("bake_all_rom_slots", { request: { slotUris } }));
result.bakeMs = Math.round(performance.now() - started);
result.keyOrders.bakeSlots = Object.keys(result.bake.resolved?.slots ?? {});
await sleep(200);  // events sent just before the answer
await bridge.unlisten(listener);
result.events = events;
result.readyState = await state();

const loadImage = (url) => withTimeout(new Promise((resolve) => {
  const img = new Image();
  img.onload = () => img.decode().then(() => resolve({ naturalWidth: img.naturalWidth }),
                                        (error) => resolve(`decode ${error}`));
  img.onerror = () => resolve("error");
  img.src = url;
}), 10000, "image");
result.sprite = await loadImage(asset("sprites/battle/25_front.webp"));
// The handler ignores a query: fresh URLs of the same file, before and after clearing, get past
// the web view's own cache.
result.spriteWithQuery = await loadImage(asset("sprites/battle/25_front.webp") + "?before");
result.lockFile = await answer(async () => {
  const response = await fetch(asset("cache-lock.json"));
  return { status: response.status, json: await response.json() };
});
result.cry = await (async () => {
  const url = asset("audio/cries/25.wav");
  const audio = new Audio(url);
  const loaded = withTimeout(new Promise((resolve) => {
    audio.addEventListener("loadedmetadata", () => resolve("loadedmetadata"));
    audio.addEventListener("error", () => resolve(`error ${audio.error?.code}`));
  }), 10000, "cry");
  let played;
  try { played = await withTimeout(audio.play().then(() => true), 10000, "play"); } catch (error) { played = String(error); }
  return { load: await loaded, played, duration: audio.duration };
})();

result.cleared = await answer(() => bridge.invoke("clear_rom_cache", {}));
result.spriteAfterClear = await answer(async () => {
  const response = await fetch(asset("sprites/battle/25_front.webp"));
  return { status: response.status, body: await response.text() };
});
// A fresh URL, so that no cached copy of the sprite answers.
result.spriteImageAfterClear = await loadImage(asset("sprites/battle/25_front.webp") + "?cleared");
result.clearedState = await state();
return result;
