// The overworld scene in chromium, drawn from a real bake of the synthetic sample set.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { launchBrowser } from "./browser.mjs";
import { openOverworldHarness, scratchFolder, worldPlayer } from "./overworld/support.mjs";
import { startStandIn } from "./standIn.mjs";

const artefacts = process.env.VARNOK_E2E_ARTEFACTS ?? "/tmp/varnok-e2e-overworld";
const zoom = 2.5;
const mapId = "MAP_CORVIN_TOWN";
const local = worldPlayer("local", {
  name: "凯什_01",
  x: 5,
  y: 7,
  leadSpeciesId: 4,
  followerVisible: true,
  followerX: 4,
  followerY: 7,
  followerFacing: "right",
});

let scratch;
let harness;
let browser;
let page;
let bundle;
let standIn;

before(async () => {
  mkdirSync(artefacts, { recursive: true });
  scratch = scratchFolder("overworld");
  standIn = await startStandIn();
  browser = await launchBrowser();
  harness = await openOverworldHarness(browser, scratch.folder);
  page = harness.page;
  bundle = await page.evaluate((id) => window.overworldHarness.bundle(id), mapId);
  assert.deepEqual(harness.errors, []);
});

after(async () => {
  await standIn?.stop();
  await browser?.close();
  await harness?.close();
  scratch?.remove();
});

let shownBundle;

async function show(players, extra = {}, mapBundle = bundle) {
  shownBundle = mapBundle;
  await page.evaluate(
    ({ mapBundle, players, extra }) =>
      window.overworldHarness.render({
        snapshot: {
          sessionId: "local",
          mapId: mapBundle.mapId,
          mapBundle,
          players,
          localPlayer: players.find((player) => player.sessionId === "local") ?? null,
        },
        ...extra,
      }),
    { mapBundle, players, extra },
  );
}

/** Screen pixel of a world pixel with the camera on the local player's tile (or on `at`). */
function toScreen(wx, wy, canvasBox, at = local) {
  const centerX = (at.x + 12) * 16 + 8;
  const centerY = (at.y + 9) * 16 + 16 - 8;
  return {
    x: Math.floor((wx - centerX) * zoom + canvasBox.width / 2 + canvasBox.x),
    y: Math.floor((wy - centerY) * zoom + canvasBox.height / 2 + canvasBox.y),
  };
}

/** Colours of the screenshot at the given screen pixels. */
async function screenColors(name, points) {
  const png = await page.screenshot({ path: join(artefacts, `${name}.png`) });
  return page.evaluate(
    async ({ base64, points }) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext("2d");
      ctx.drawImage(bitmap, 0, 0);
      return points.map(({ x, y }) => Array.from(ctx.getImageData(x, y, 1, 1).data));
    },
    { base64: png.toString("base64"), points },
  );
}

const composedColors = (texels) =>
  page.evaluate(({ mapBundle, texels }) => window.overworldHarness.composedColors(mapBundle, texels), {
    mapBundle: shownBundle,
    texels,
  });

const canvasBox = () => page.locator("canvas").boundingBox();
const near = (a, b) => a.slice(0, 3).every((v, i) => Math.abs(v - b[i]) <= 6);

/** World texel centres inside a tile's edge: 4 × 4 samples, or `per` × `per`. */
function tileTexels(tx, ty, per = 4) {
  const points = [];
  const step = 12 / (per - 1);
  for (let i = 0; i < per; i += 1) {
    for (let j = 0; j < per; j += 1) points.push([(tx + 12) * 16 + 2 + Math.round(i * step), (ty + 9) * 16 + 2 + Math.round(j * step)]);
  }
  return points;
}

/** Share of a tile's samples on screen that show the composed map there (1: nothing drawn over it). */
async function mapShare(name, tx, ty) {
  const texels = tileTexels(tx, ty);
  const { colors } = await composedColors(texels);
  const box = await canvasBox();
  const seen = await screenColors(name, texels.map(([x, y]) => toScreen(x + 0.5, y + 0.5, box)));
  return seen.filter((c, i) => near(c, colors[i])).length / texels.length;
}

/** Share of texels over the view where the screen shows what the composed map has there, with the camera on `at`. */
async function atlasShare(name, at = local) {
  const texels = [];
  for (let ty = 2; ty < 13; ty += 3) for (let tx = -2; tx < 13; tx += 3) texels.push(...tileTexels(tx, ty).slice(0, 4));
  const composed = await composedColors(texels);
  const box = await canvasBox();
  const seen = await screenColors(name, texels.map(([x, y]) => toScreen(x + 0.5, y + 0.5, box, at)));
  return { composed, share: seen.filter((c, i) => near(c, composed.colors[i])).length / texels.length };
}

const placeholderColors = ["#65a34e", "#334155", "#14331f", "#1e4d2e", "#228b3b", "#1d4ed8", "#a16207", "#7c2d12"].map(
  (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)),
);

test("the scene draws the baked atlases, not placeholders", async () => {
  await show([local]);
  await page.waitForFunction(() => document.querySelector("canvas") !== null);
  await page.waitForTimeout(1500);
  const box = await canvasBox();
  assert.equal(box.width, 1280);
  const { composed, share } = await atlasShare("atlas");
  assert.equal(composed.fromAtlas, true, "the bottom atlas did not load");
  assert.ok(composed.colors.every((c) => !placeholderColors.some((p) => near(c, p))), "composed colours look like placeholders");
  assert.ok(share >= 0.9, `only ${share} of the sampled pixels show the atlas`);
  assert.ok(harness.requested.includes("maps/velmora/general__corvin_town_bottom.webp"));
  assert.ok(harness.requested.includes("sprites/overworld/velmora/player_kesh.webp"));
  assert.ok(harness.requested.includes("sprites/follower/4_normal.webp"));
  console.log(`renderer: ${await page.evaluate(() => window.overworldHarness.rendererKind())}`);
});

test("another player appears, walks to a new tile and leaves", async () => {
  // every top cell under the characters, so that the canopy hides none of them
  const open = { ...bundle, contentHash: "c0ffee00covered", layerTypeGrid: bundle.layerTypeGrid.map(() => 1) };
  const [y, from, to] = [8, 8, 10];
  const other = worldPlayer("other", { name: "伊芙拉", avatarPreset: "ivra_female", x: from, y, facing: "left" });
  await show([local], {}, open);
  await page.waitForTimeout(300);
  assert.ok((await mapShare("other-absent", from, y)) > 0.9, "the tile of the other player is not bare before it appears");

  await show([local, other], {}, open);
  await page.waitForTimeout(500);
  assert.ok((await mapShare("other-appeared", from, y)) < 0.5, "the other player is not drawn on its tile");

  await show([local, { ...other, x: to, stepSeq: 2, facing: "right" }], {}, open);
  await page.waitForTimeout(1200);
  assert.ok((await mapShare("other-moved-old", from, y)) > 0.9, "the other player is still drawn on its old tile");
  assert.ok((await mapShare("other-moved-new", to, y)) < 0.5, "the other player did not arrive on its new tile");

  await show([local], {}, open);
  await page.waitForTimeout(300);
  assert.ok((await mapShare("other-left", to, y)) > 0.9, "the other player was not removed");
});

test("the canopy layer is drawn over the characters", async () => {
  await show([local]);
  // A tree of the town's left edge, in a normal layer so that its leaves (with gaps) are drawn
  // over the characters.
  const [tx, ty] = [0, 9];
  const leafy = { ...bundle, contentHash: "c0ffee00leafy", layerTypeGrid: bundle.layerTypeGrid.map((t, i) => (i === ty * bundle.width + tx ? 0 : t)) };
  await show([local], {}, leafy);
  const texels = tileTexels(tx, ty);
  const { colors, underCanopy } = await composedColors(texels);
  assert.ok(underCanopy.filter(Boolean).length >= 8, "the sample town's canopy hardly covers the tile");
  await show([local, worldPlayer("other", { name: "伊芙拉", x: tx, y: ty })], {}, leafy);
  await page.waitForTimeout(500);
  const box = await canvasBox();
  const seen = await screenColors("under-canopy", texels.map(([x, y]) => toScreen(x + 0.5, y + 0.5, box)));
  const covered = texels.map((_, i) => i).filter((i) => underCanopy[i]);
  const shown = covered.filter((i) => near(seen[i], colors[i])).length;
  assert.equal(shown, covered.length, "a character shows through the canopy");
  assert.ok(texels.some((_, i) => !underCanopy[i] && !near(seen[i], colors[i])), "the character is not drawn at all");
  await show([local]);
});

test("labels, a chat bubble and the FPS badge show; the own label follows the preference", async () => {
  const other = worldPlayer("other", { name: "伊芙拉", x: 9, y: 7, battleMode: "pvp" });
  await show([local, other]);
  await page.waitForTimeout(300);
  const bubble = { senderCharacterId: "char-other", content: "你好！这是一个很长很长很长很长很长很长的聊天气泡文本呀" };
  await show([local, other], { showFpsCounter: true, latestNearbyBubble: bubble });
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(artefacts, "labels.png") });
  assert.match(await page.getByText(/^FPS \d+$/).innerText(), /^FPS \d+$/);
  await show([local, other], { showSelfName: false, latestNearbyBubble: bubble });
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(artefacts, "labels-own-hidden.png") });
});

test("a capture decodes as a PNG that is not blank", async () => {
  await show([local]);
  await page.waitForTimeout(300);
  const base64 = await page.evaluate(() => window.overworldHarness.capture());
  assert.ok(base64, "the capture gave nothing");
  const png = Buffer.from(base64, "base64");
  writeFileSync(join(artefacts, "capture.png"), png);
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const { width, height, colours } = await page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext("2d");
    ctx.drawImage(bitmap, 0, 0);
    const data = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return { width: bitmap.width, height: bitmap.height, colours: seen.size };
  }, base64);
  const box = await canvasBox();
  assert.deepEqual([width, height], [box.width, box.height]);
  assert.ok(colours > 20, `the capture shows only ${colours} colours`);
});

test("a capture that can only read a blank image gives nothing rather than the blank image", async () => {
  for (const path of ["snapshot", "canvas"]) {
    assert.equal(await page.evaluate((p) => window.overworldHarness.blankCapture(p), path), true, path);
  }
});

/** Screen colours of a few tiles of the shown map against the given expected colour of each. */
async function tileShare(name, expected) {
  const box = await canvasBox();
  const tiles = [];
  for (let ty = 2; ty < 13; ty += 2) for (let tx = -3; tx < 14; tx += 2) if (!(tx === 5 && ty <= 7 && ty >= 6)) tiles.push([tx, ty]);
  const seen = await screenColors(
    name,
    tiles.map(([tx, ty]) => toScreen((tx + 12) * 16 + 6.5, (ty + 9) * 16 + 1.5, box)),
  );
  return seen.filter((c, i) => near(c, expected(...tiles[i]))).length / tiles.length;
}

const hex = (h) => [1, 3, 5].map((i) => parseInt(h.slice(i, i + 2), 16));

/** The placeholder fill of a tile of the sample town (its grids, whatever tileset is named). */
function placeholderFill(tx, ty) {
  if (tx < 0 || ty < 0 || tx >= bundle.width || ty >= bundle.height) return hex("#14331f");
  const kind = bundle.tileKindGrid[ty * bundle.width + tx] ?? "normal";
  const blocked = (bundle.collisionGrid[ty * bundle.width + tx] ?? 1) !== 0;
  const byKind = new Map([["water", "#1d4ed8"], ["tall_grass", "#228b3b"], ["warp", "#7c2d12"]]);
  if (byKind.has(kind)) return hex(byKind.get(kind));
  if (kind.startsWith("jump_")) return hex("#a16207");
  return hex(blocked ? "#334155" : "#65a34e");
}

test("art that is not in the cache is drawn as placeholders", async () => {
  const npc = { localIndex: 0, graphicsSlug: "absent_sheet", x: 7, y: 7, facing: "down", isInteractableStarterHollin: true, roleKind: "hollin" };
  const missing = { ...bundle, contentHash: "c0ffee00missing", tilesetPairSlug: "building__absent", npcs: [npc] };
  await show([local], {}, missing);
  await page.waitForTimeout(800);
  const share = await tileShare("placeholders", placeholderFill);
  assert.ok(share >= 0.9, `only ${share} of the tiles show their placeholder colour`);
  const box = await canvasBox();
  const [npcColour] = await screenColors("placeholders", [toScreen((7 + 12) * 16 + 8, (7 + 9) * 16 + 8, box)]);
  assert.ok(near(npcColour, [0xf5, 0x9e, 0x0b]), `the starter NPC placeholder shows ${npcColour}`);
});

test("the game is made once for the life of the canvas and goes with it", async () => {
  await show([local]);
  await page.waitForTimeout(300);
  const first = await page.$("canvas");
  for (const showSelfName of [false, true]) await show([local], { showSelfName, showFpsCounter: showSelfName });
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate((c) => document.querySelectorAll("canvas").length === 1 && c.isConnected, first), true);
  await page.evaluate(() => window.overworldHarness.render(null));
  await page.waitForTimeout(300);
  assert.equal(await page.locator("canvas").count(), 0);
  assert.equal(await page.evaluate(() => window.overworldHarness.capture()), null);
  await show([local]);
  await page.waitForFunction(() => document.querySelectorAll("canvas").length === 1);
});

test("a map drawn with placeholders before a bake shows the atlas after the cache changed", async () => {
  const later = { ...bundle, contentHash: "c0ffee00bakedlater", tilesetPairSlug: "building__baked_later" };
  await show([local], {}, later);
  await page.waitForTimeout(800);
  assert.ok((await tileShare("before-bake", placeholderFill)) >= 0.9, "the map without atlases is not drawn as placeholders");

  // the bake writes the atlases; the map is visited again after the root component heard of it
  for (const layer of ["bottom", "top"]) {
    harness.aliases.set(`maps/velmora/building__baked_later_${layer}.webp`, `maps/velmora/general__corvin_town_${layer}.webp`);
  }
  await page.evaluate(() => window.overworldHarness.cacheChanged());
  await show([local]);
  await page.waitForTimeout(300);
  await show([local], {}, later);
  await page.waitForTimeout(800);
  const { composed, share } = await atlasShare("after-bake");
  assert.equal(composed.fromAtlas, true);
  assert.ok(share >= 0.9, `only ${share} of the sampled pixels show the atlas after the bake`);
});

/**
 * Which of two tiles the camera is on: over the texels whose map colour differs one step either
 * way, the share that the screen shows where the camera on each tile would put them.
 */
async function cameraTile(name, [a, b]) {
  const [dx, dy] = [(b.x - a.x) * 16, (b.y - a.y) * 16];
  // Flat tiles tell the camera's tile only where neighbouring tiles differ: sample each tile densely.
  const texels = [];
  for (let ty = 2; ty < 13; ty += 1) for (let tx = -4; tx < 20; tx += 1) texels.push(...tileTexels(tx, ty, 6));
  const shifted = (sign) => texels.map(([x, y]) => [x + sign * dx, y + sign * dy]);
  const [here, ahead, behind] = await Promise.all([texels, shifted(1), shifted(-1)].map(async (points) => (await composedColors(points)).colors));
  const tellingIndices = texels.map((_, i) => i).filter((i) => !near(here[i], ahead[i]) && !near(here[i], behind[i]));
  const telling = tellingIndices.map((i) => texels[i]);
  const colours = tellingIndices.map((i) => here[i]);
  assert.ok(telling.length >= 40, `only ${telling.length} texels tell the two tiles apart`);
  const box = await canvasBox();
  const shares = [];
  for (const at of [a, b]) {
    const seen = await screenColors(name, telling.map(([x, y]) => toScreen(x + 0.5, y + 0.5, box, at)));
    shares.push(seen.filter((c, i) => near(c, colours[i])).length / telling.length);
  }
  const best = shares[0] >= shares[1] ? 0 : 1;
  assert.ok(shares[best] >= 0.85 && shares[1 - best] <= 0.3, `the view matches neither tile clearly: ${shares}`);
  return [a, b][best];
}

const walkResults = () => page.evaluate(() => window.overworldHarness.takeReports());
const serverTile = () => page.evaluate(() => window.overworldHarness.serverTile());
const press = (direction) => page.evaluate((d) => window.overworldHarness.press(d), direction);
const holdBack = (on, send) => page.evaluate(([o, s]) => window.overworldHarness.holdBackSteps(o, s), [on, send]);

async function untilServerTile(tile) {
  await page.waitForFunction((t) => {
    const at = window.overworldHarness.serverTile();
    return at !== null && at.x === t.x && at.y === t.y;
  }, tile);
}

test("with the stand-in world room, a step is shown at once, then confirmed; a rejection walks the player back", async () => {
  shownBundle = bundle;
  await page.evaluate(() => window.overworldHarness.render({ snapshot: null }));
  await page.evaluate((urls) => window.overworldHarness.joinStandIn(urls), { httpBaseUrl: standIn.httpBaseUrl, wsBaseUrl: standIn.wsBaseUrl });
  const start = { x: 5, y: 7 };
  await untilServerTile(start);
  await page.waitForTimeout(1000);
  const [below, right] = [{ x: 5, y: 8 }, { x: 6, y: 8 }];
  assert.deepEqual(await cameraTile("server-start", [start, below]), start);
  await walkResults();

  // predicted: the player stands on the new tile before the server heard of the step
  await holdBack(true);
  await press("down");
  await page.waitForTimeout(500);
  assert.deepEqual((await walkResults()).steps, [["down", true]], "one running step (auto-sprint on a map that allows running)");
  assert.deepEqual(await serverTile(), start);
  assert.deepEqual(await cameraTile("predicted", [start, below]), below);

  // confirmed: the room judged it with the same rule and agrees
  await holdBack(false, true);
  await untilServerTile(below);
  await page.waitForTimeout(300);
  assert.deepEqual(await cameraTile("confirmed", [start, below]), below);
  const moves = (await standIn.control("messages")).filter((m) => m.type === "move");
  assert.deepEqual(moves.at(-1).message, { seq: 1, direction: "down", isRunning: true });

  // a rejection takes the prediction back to the server's tile and shows its hint
  await holdBack(true);
  await press("right");
  await page.waitForTimeout(400);
  assert.deepEqual(await cameraTile("before-rejection", [below, right]), right);
  await standIn.control("push", {
    type: "move_rejected",
    message: { seq: 2, reason: "locked_warp", messageKey: "MAP_WARP_LOCKED_PHASE1", authoritativeX: 5, authoritativeY: 8, authoritativeFacing: "right" },
  });
  await page.waitForTimeout(600);
  assert.deepEqual(await cameraTile("rejected", [below, right]), below);
  const { hints } = await walkResults();
  assert.equal(hints.length, 1);
  assert.ok(hints[0].length > 0 && hints[0] !== "MAP_WARP_LOCKED_PHASE1", `the hint is not the message text: ${hints[0]}`);

  // the next step starts from the server's tile
  await holdBack(false, false);
  await press("right");
  await untilServerTile(right);
  await page.waitForTimeout(300);
  assert.deepEqual(await cameraTile("after-rejection", [below, right]), right);
  await page.evaluate(() => window.overworldHarness.leaveStandIn());
});

test("the A key reaches the nearer NPC, the starter lab's picker, and nothing in battle", async () => {
  const villager = (localIndex, x, y) => ({ localIndex, graphicsSlug: "villager_01", x, y, facing: "down", isInteractableStarterHollin: false, roleKind: "villager" });
  const withNpcs = { ...bundle, contentHash: "c0ffee00npcs", npcs: [villager(0, 7, 7), villager(1, 5, 8)] };
  const lab = await page.evaluate(() => window.overworldHarness.bundle("MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB"));
  await walkResults();
  const cases = [
    ["npc 1", [local], withNpcs],
    ["starter", [local], lab],
    [undefined, [{ ...local, battleMode: "pve" }], withNpcs],
  ];
  for (const [seq, [expected, players, mapBundle]] of cases.entries()) {
    await show(players, {}, mapBundle);
    await page.waitForTimeout(300);
    await show(players, { virtualActionTriggerSeq: seq + 1 }, mapBundle);
    await page.waitForTimeout(800);
    assert.deepEqual((await walkResults()).interactions, expected ? [expected] : [], `case ${seq}`);
  }
});
