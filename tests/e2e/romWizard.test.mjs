// The root component and the ROM screens in the production build, with a fake of the shell's
// bridge: start-up routing, the wizard's picks and errors, the bake and its bar, the cache panel.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { contract, installFakeShell, release, shellCalls } from "./fakeShell.mjs";
import { serveCachedFiles, windowsUserAgent } from "./assetImages.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const manifest = contract("cache-lock-manifest");
const slots = Object.keys(manifest.slots);
const pathOf = (slot) => `/roms/${slot}.${slot.startsWith("slot1") || slot.startsWith("slot2") ? "gba" : "nds"}`;
const verifiedAll = Object.fromEntries(slots.map((slot) => [pathOf(slot), { resolve: manifest.slots[slot] }]));
const emptyState = { resolve: { cacheProtocolVersion: 1, cacheRootDir: "/data/rom-cache/v1", existingLock: null } };
const progress = (percent, phase) => ({ slotId: "slot3_durn_sellor", phase, completedUnits: percent,
  totalUnits: 100, overallPercent: percent });

const suite = servedBrowser();
const database = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/offlineGameDatabase.json"),
  "utf8"));
const speciesName = (id) => database.species[String(id)].names["zh-Hans"];

/** A page with the fake shell (unless scenario is null) and stand-in cached files. */
async function openPage(scenario) {
  const context = await suite.browser.newContext({ userAgent: windowsUserAgent, viewport: { width: 1280, height: 720 } });
  const assets = await serveCachedFiles(context);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  if (scenario !== null) await installFakeShell(page, scenario);
  await page.goto(suite.server.url);
  return { page, assets, errors, close: () => context.close() };
}

const slotCard = (page, index) => page.getByRole("region", { name: `Slot ${index}` });
const bakeButton = (page) => page.getByRole("button", { name: /开始一次性流式烘焙|正在流式烘焙 5 卡带/ });
const shot = (page, name) => page.screenshot({ path: `${artefacts}/${name}.png`, fullPage: true });

async function pickAll(page) {
  for (let i = 1; i <= 5; i++) {
    await slotCard(page, i).getByRole("button", { name: "选择本地 ROM" }).click();
    await slotCard(page, i).getByText("Code=").waitFor();
  }
}

test("in a plain browser the wizard is a preview with every ROM control disabled", async () => {
  const { page, errors, close } = await openPage(null);
  await page.getByText("game-varnok · velmora大世界与 5 卡带本地缓存客户端 (Cache v1)").waitFor();
  await page.getByText(/^当前处于浏览器预览环境（Phaser 已启用程序化像素瓦片兜底/).waitFor();
  assert.equal(await page.getByRole("button", { name: "选择本地 ROM" }).count(), 5);
  for (const button of await page.getByRole("button", { name: "选择本地 ROM" }).all()) {
    assert.equal(await button.isDisabled(), true);
  }
  assert.equal(await bakeButton(page).isDisabled(), true);
  assert.equal(await page.getByRole("button", { name: "5 卡带导入向导" }).getAttribute("aria-pressed"), "true");
  await page.getByText("velmora黄金动线（16 张闭环地图）已就绪").waitFor();
  await page.getByText("零内置商业 ROM · 服务端 http://127.0.0.1:34001").waitFor();
  await shot(page, "preview");
  await page.getByRole("button", { name: "velmora大世界联机" }).click();
  await page.getByRole("region", { name: "velmora大世界联机" }).waitFor();
  assert.deepEqual(errors, []);
  await close();
});

test("without a cache: five picks, the bake with its bar, the cache panel, clearing keeps the picks", async () => {
  const events = [progress(4, "正在烘焙 tovasi 图块集"), progress(30, "正在流式烘焙durn_sellor战斗精灵 (#050/649)"),
    progress(62, "正在提取叫声"), progress(95, "正在提取 ossery 预留图标"), progress(100, "缓存清单已写入")];
  const { page, assets, errors, close } = await openPage({
    cacheState: emptyState,
    dialog: slots.map(pathOf),
    verify: verifiedAll,
    bake: { events, eventGate: "event", answer: { resolve: manifest, gate: "bake" } },
    clear: { resolve: null },
  });
  await slotCard(page, 1).waitFor();
  await shot(page, "wizard-empty");
  for (let i = 1; i <= 5; i++) {
    assert.equal(await bakeButton(page).isDisabled(), true, `bake enabled with ${i - 1} slots`);
    await slotCard(page, i).getByRole("button", { name: "选择本地 ROM" }).click();
    await slotCard(page, i).getByText("Code=").waitFor();
  }
  assert.equal(await bakeButton(page).isEnabled(), true);
  await slotCard(page, 1).getByText("✓ Tier-1 官方标准原版 SHA-1 认证通过").waitFor();
  await slotCard(page, 2).getByText("✓ Tier-2 同源兼容版本图形锚点校验通过").waitFor();
  assert.equal(await slotCard(page, 2).getByText("Code=").textContent(), "Code=VKQE rev=1 · SHA1=bbbbbbbbbbbb…");
  assert.equal(await slotCard(page, 3).getByRole("button").textContent(), "重新选择 ROM");

  let calls = await shellCalls(page);
  assert.deepEqual(calls.filter((c) => c.kind === "dialog").map((c) => c.options), [
    { title: "选择 varnok tovasi (Tovasi) (.gba)", filters: [{ name: "Varnok Tovasi ROM", extensions: ["gba"] }],
      multiple: false, directory: false },
    { title: "选择 varnok quessen (Quessen) (.gba)", filters: [{ name: "Varnok Quessen ROM", extensions: ["gba"] }],
      multiple: false, directory: false },
    { title: "选择 varnok durn / sellor (Durn / Sellor) (.nds)",
      filters: [{ name: "Varnok Durn / Sellor ROM", extensions: ["nds"] }], multiple: false, directory: false },
    { title: "选择 varnok merrow / tallis (Merrow / Tallis) (.nds)",
      filters: [{ name: "Varnok Merrow / Tallis ROM", extensions: ["nds"] }], multiple: false, directory: false },
    { title: "选择 varnok ossery (Ossery) (.nds)", filters: [{ name: "Varnok Ossery ROM", extensions: ["nds"] }],
      multiple: false, directory: false },
  ]);
  assert.deepEqual(calls.filter((c) => c.cmd === "verify_single_rom_slot").map((c) => c.args),
    slots.map((slot) => ({ slotId: slot, uriOrPath: pathOf(slot) })));
  await shot(page, "wizard-verified");

  await bakeButton(page).click();
  await page.getByRole("button", { name: "正在流式烘焙 5 卡带 2D 图集与叫声…" }).waitFor();
  for (let i = 1; i <= 5; i++) {
    assert.equal(await slotCard(page, i).getByRole("button").isDisabled(), true, "a pick is possible while baking");
  }
  const bar = page.getByRole("progressbar");
  for (const event of events) {
    await release(page, "event");
    await page.waitForFunction((want) =>
      document.querySelector('[role="progressbar"]')?.getAttribute("aria-valuenow") === String(want),
    event.overallPercent);
    await page.getByText(event.phase, { exact: true }).waitFor();
    await page.getByText(`${event.overallPercent}%`, { exact: true }).waitFor();
    if (event.overallPercent === 30) await shot(page, "bake-progress");
  }
  assert.equal(await bar.getAttribute("aria-valuenow"), "100");
  await release(page, "bake");
  await page.getByRole("region", { name: "velmora大世界联机" }).waitFor();
  calls = await shellCalls(page);
  const bakeCall = calls.find((c) => c.cmd === "bake_all_rom_slots");
  assert.deepEqual(bakeCall.args, { request: { slotUris: Object.fromEntries(slots.map((s) => [s, pathOf(s)])) } });
  const listenAt = calls.findIndex((c) => c.kind === "listen");
  assert.ok(listenAt >= 0 && listenAt < calls.indexOf(bakeCall), "the bar was subscribed after the bake started");
  assert.equal(await page.evaluate(() => window.__fakeShell.listenerCount()), 0, "the progress handler stayed");

  await page.getByRole("button", { name: "5 卡带缓存自检 (已就绪)" }).click();
  await page.getByText("5 卡带 2D 视觉与叫声缓存已就绪（协议 v1 · /data/rom-cache/v1）").waitFor();
  const counts = manifest.assetCounts;
  await page.getByText(`velmora双层图块集：${counts.velmoraTilesets} 组 · velmora NPC：${counts.velmoraOverworldSprites} 套`)
    .waitFor();
  await page.getByText("当前检视：#025").waitFor();
  const images = page.locator("img");
  await page.waitForFunction(() => [...document.images].length === 7 && [...document.images].every((i) => i.complete));
  assert.deepEqual(await images.evaluateAll((all) => all.map((i) => [i.alt, i.naturalWidth > 0])), [
    ["durn_sellor正面 96x96", true], ["durn_sellor背面 96x96", true],
    ["merrow_tallis 4 方向 8 帧大世界跟随图 (BTX0)", true], ["主角行走帧", true], ["varn_sphere图标", true],
    ["corvin镇 Bottom 层", true], ["corvin镇 Top 遮挡层", true],
  ]);
  await shot(page, "cache-panel");

  await page.getByRole("button", { name: "普通色" }).click();
  await page.getByRole("button", { name: "★ 闪光态" }).waitFor();
  const field = page.getByRole("spinbutton", { name: "#" });
  const seen = async (text) => {
    await field.fill(text);
    return { label: await page.getByText("当前检视：").textContent(),
      sources: await images.evaluateAll((all) => all.slice(0, 3).map((i) => i.getAttribute("src"))) };
  };
  assert.deepEqual(await seen("0"), { label: `当前检视：#001 ${speciesName(1)}`, sources: [
    "http://local-asset.localhost/sprites/battle/1_front_shiny.webp",
    "http://local-asset.localhost/sprites/battle/1_back_shiny.webp",
    "http://local-asset.localhost/sprites/follower/1_shiny.webp"] });
  assert.match((await seen("700")).label, /^当前检视：#649 /);
  await seen("494");
  assert.equal(await page.getByAltText("merrow_tallis 4 方向 8 帧大世界跟随图 (BTX0)").count(), 0);
  await page.getByText("#494～#649 saskel世代在原版merrow无地面跟随图，已触发优雅降级（仅渲染 HUD 队首图标）").waitFor();
  await seen("");
  await page.getByText("当前检视：#025").waitFor();
  await page.getByRole("button", { name: "试听叫声" }).click();
  await waitFor(() => assets.includes("audio/cries/25.wav"), "the cry was not requested");

  await page.getByRole("button", { name: "清理缓存并重新导入" }).click();
  await page.getByRole("button", { name: "5 卡带导入向导" }).waitFor();
  for (let i = 1; i <= 5; i++) await slotCard(page, i).getByText("Code=").waitFor();
  assert.equal(await bakeButton(page).isEnabled(), true);
  assert.equal(await page.getByRole("progressbar").count(), 0, "the last progress was kept after clearing");
  assert.equal((await shellCalls(page)).filter((c) => c.cmd === "clear_rom_cache").length, 1);
  await shot(page, "wizard-after-clear");
  assert.deepEqual(errors, []);
  await close();
});

async function waitFor(check, what, ms = 5000) {
  const until = Date.now() + ms;
  while (!check()) {
    if (Date.now() > until) assert.fail(what);
    await new Promise((ok) => setTimeout(ok, 50));
  }
}

test("a valid cache opens the online route; the cache panel is one click away; a failed clear keeps it", async () => {
  const { page, errors, close } = await openPage({
    cacheState: { resolve: contract("rom-cache-state") },
    clear: { reject: { code: "IO", message: "Permission denied" } },
  });
  await page.getByRole("region", { name: "velmora大世界联机" }).waitFor();
  assert.equal(await page.getByRole("button", { name: "velmora大世界联机" }).getAttribute("aria-pressed"), "true");
  await shot(page, "lobby-route");
  assert.equal(await page.getByText(/^当前处于浏览器预览环境/).count(), 0);
  await page.getByRole("button", { name: "5 卡带缓存自检 (已就绪)" }).click();
  await page.getByText("5 卡带 2D 视觉与叫声缓存已就绪（协议 v1 · /home/kesh/.local/share/game-varnok/rom-cache/v1）")
    .waitFor();
  await page.getByRole("button", { name: "清理缓存并重新导入" }).click();
  assert.equal(await page.getByRole("alert").textContent(), "[IO] Permission denied");
  await page.getByRole("button", { name: "清理缓存并重新导入" }).waitFor();
  const calls = await shellCalls(page);
  assert.equal(calls.filter((c) => c.cmd === "get_rom_cache_state").length, 1);
  assert.deepEqual(errors, []);
  await close();
});

test("a failed start-up query shows in the banner and leaves the wizard", async () => {
  const { page, close } = await openPage({ cacheState: { reject: "command get_rom_cache_state failed" } });
  await page.getByRole("alert").getByText("command get_rom_cache_state failed").waitFor();
  await slotCard(page, 5).waitFor();
  await close();
});

test("each native error shape shows on its card; a failed or cancelled reselect keeps the old selection", async () => {
  const errorCases = [
    ["rom-error-invalid-game-code", "[INVALID_GAME_CODE]"],
    ["rom-error-io", "[IO] No such file or directory"],
    ["rom-error-stream-too-small", "[STREAM_TOO_SMALL] 300"],
    ["rom-error-corrupt-container", "[CORRUPT_CONTAINER] missing GMIF chunk magic"],
    ["rom-error-corrupt-compression", "[CORRUPT_COMPRESSION] LZ10 back-reference before the start of the output"],
    ["rom-error-path-traversal-blocked", "[PATH_TRAVERSAL_BLOCKED] ../../secret.txt"],
    ["rom-error-webp-encode", "[WEBP_ENCODE] picture of 0 by 16 pixels"],
    ["rom-error-hack-rom-graphics-tampered",
      "检测到民间魔改 Hack ROM（图形表与原版不同构）：[slot3_durn_sellor] /a/0/0/4 entry count 12999 below required threshold 13000"],
    ["rom-error-wrong-slot-game-code",
      "卡带型号与当前槽位不匹配：[slot3_durn_sellor] 期望前缀 XDN/XDS，实际读取 ZMWE"],
  ];
  const shellText = "invalid args `uriOrPath` for command `verify_single_rom_slot`: missing required key uriOrPath";
  const bad = (n) => `/roms/bad-${n}.nds`;
  const verify = { ...verifiedAll, [bad("shell")]: { reject: shellText } };
  errorCases.forEach(([file], n) => { verify[bad(n)] = { reject: contract(file) }; });
  const { page, close } = await openPage({
    cacheState: emptyState,
    dialog: [pathOf("slot3_durn_sellor"), ...errorCases.map((_, n) => bad(n)), bad("shell"), null],
    verify,
  });
  const card = slotCard(page, 3);
  await card.getByRole("button", { name: "选择本地 ROM" }).click();
  await card.getByText("Code=XDNE").waitFor();
  for (const [, expected] of [...errorCases, [null, shellText]]) {
    await card.getByRole("button", { name: "重新选择 ROM" }).click();
    await card.getByText(expected, { exact: true }).waitFor();
    assert.equal(await card.getByText("Code=XDNE rev=2 · SHA1=cccccccccccc…").count(), 1, `lost on ${expected}`);
    if (expected.startsWith("卡带型号")) await shot(page, "slot-error");
  }
  await card.getByRole("button", { name: "重新选择 ROM" }).click();
  await card.getByRole("button", { name: "重新选择 ROM" }).waitFor();
  assert.equal(await card.getByText(shellText).count(), 0, "a cancelled pick kept the last error");
  await card.getByText("Code=XDNE").waitFor();
  const calls = await shellCalls(page);
  assert.equal(calls.filter((c) => c.kind === "dialog").length, errorCases.length + 3);
  assert.equal(calls.filter((c) => c.cmd === "verify_single_rom_slot").length, errorCases.length + 2,
    "a cancelled dialog sent a verify command");
  await close();
});

test("a slow verification lands on its own slot only, though a later pick took the busy mark", async () => {
  const slow = "/roms/slow-slot1.gba";
  const { page, close } = await openPage({
    cacheState: emptyState,
    dialog: [slow, pathOf("slot2_quessen")],
    verify: { ...verifiedAll, [slow]: { resolve: { ...manifest.slots.slot1_tovasi, sha1Hex: "d".repeat(40) },
      gate: "slow" } },
  });
  await slotCard(page, 1).getByRole("button", { name: "选择本地 ROM" }).click();
  const busy = slotCard(page, 1).getByRole("button", { name: "正在流式校验 SHA-1 与图形锚点…" });
  await busy.waitFor();
  await slotCard(page, 2).getByRole("button", { name: "选择本地 ROM" }).click();
  await slotCard(page, 2).getByText("Code=VKQE").waitFor();
  // Only the slot picked last is busy, and its answer cleared the mark: slot 1 may be picked again
  // while its first answer is outstanding (a newer pick would drop that answer).
  assert.equal(await busy.count(), 0);
  assert.equal(await slotCard(page, 1).getByRole("button", { name: "选择本地 ROM" }).isDisabled(), false);
  await release(page, "slow");
  await slotCard(page, 1).getByText("SHA1=dddddddddddd…").waitFor();
  assert.equal(await slotCard(page, 1).getByRole("button").textContent(), "重新选择 ROM");
  assert.equal(await slotCard(page, 2).getByText("Code=VKQE").count(), 1);
  await close();
});

test("a failed bake shows in the banner with its last progress; the wizard stays usable", async () => {
  const { page, close } = await openPage({
    cacheState: emptyState,
    dialog: [...slots.map(pathOf), pathOf("slot4_merrow_tallis")],
    verify: verifiedAll,
    bake: { events: [progress(4, "正在烘焙 tovasi 图块集"), progress(35, "正在流式烘焙durn_sellor战斗精灵 (#150/649)")],
      eventIntervalMs: 30, answer: { reject: contract("rom-error-webp-encode") } },
  });
  await pickAll(page);
  await bakeButton(page).click();
  await page.getByRole("alert").getByText("[WEBP_ENCODE] picture of 0 by 16 pixels").waitFor();
  assert.equal(await page.getByRole("progressbar").getAttribute("aria-valuenow"), "35");
  await page.getByText("正在流式烘焙durn_sellor战斗精灵 (#150/649)").waitFor();
  assert.equal(await bakeButton(page).textContent(), "开始一次性流式烘焙 (Extract-on-Import)");
  assert.equal(await bakeButton(page).isEnabled(), true);
  assert.equal(await page.evaluate(() => window.__fakeShell.listenerCount()), 0, "the progress handler stayed");
  await shot(page, "bake-failed");
  await slotCard(page, 4).getByRole("button", { name: "重新选择 ROM" }).click();
  await page.getByRole("alert").waitFor({ state: "detached" });
  await slotCard(page, 4).getByText("Code=").waitFor();
  await close();
});
