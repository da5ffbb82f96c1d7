// The RPG hub in the production build, inside the fake shell, in the world of the stand-in game
// server: the server pushes "rpg_state" and "pc_state", the hub's intents go out as world-room
// messages, and the test reads every body the page sent from the server's log.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { tsImport } from "tsx/esm/api";
import { enterWorldInFakeShell, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);

// The stand-in's own hand-written bodies, read from its TypeScript sources.
const { ids } = await tsImport("../server/fixtures.ts", import.meta.url);
const { monsterInstanceFixture, pcStateFixture, pvpChallengeInviteFixture, rpgStateFixture } = await tsImport(
  "../server/roomFixtures.ts",
  import.meta.url,
);
const monsterId = (n) => `00000000-0000-4000-8000-${String(n).padStart(12, "0")}`;

const boxed = (n, boxIndex, boxSlot, change = {}) => ({
  ...monsterInstanceFixture(),
  id: monsterId(n),
  locationType: "pc_box",
  partySlot: null,
  boxIndex,
  boxSlot,
  ...change,
});

const second = { ...monsterInstanceFixture(), id: monsterId(1), speciesId: 1, nickname: "小叶", level: 7, currentHp: 9, maxHp: 22, partySlot: 2 };

/** A lead and a second member, a medicine and a ball in the bag, two shelf entries, no hotbar slot. */
function rpgState(change = {}) {
  return {
    ...rpgStateFixture(),
    party: [monsterInstanceFixture(), second],
    bag: [
      { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150 },
      { itemId: 4, quantity: 5, category: "items", sellUnitPrice: 100 },
    ],
    hotbarSlots: [],
    currentMartItems: [
      { itemId: 4, identifier: "varn_sphere", unitPriceGold: 200 },
      { itemId: 17, identifier: "turost_tonic", unitPriceGold: 300 },
    ],
    ...change,
  };
}

/** Three monsters in the first box (named), one in the second. */
const pcState = {
  ...pcStateFixture(),
  boxNames: { 0: "主力箱" },
  varnok: [boxed(11, 0, 0, { speciesId: 7, level: 12 }), boxed(12, 0, 1, { nickname: "阿火", level: 9 }), boxed(13, 0, 2), boxed(14, 1, 0)],
};

const shot = (page, name) => page.screenshot({ path: `${artefacts}/hub-${name}.png` });

/** The world-room messages the page sent, as [type, body]. */
const sentMessages = async () =>
  (await control("messages")).filter((m) => m.roomName === "world").map((m) => [m.type, m.message]);

/** What the open page's actions sent so far, as `sentBy` saw it arrive. */
let sentSoFar = [];

/** Runs a user action and returns the one message it sent: an intent reaches exactly one session method. */
async function sentBy(action) {
  await action();
  const all = await waitFor("a world-room message", async () => {
    const log = await sentMessages();
    return log.length > sentSoFar.length ? log : undefined;
  });
  assert.deepEqual(all.slice(0, sentSoFar.length), sentSoFar);
  assert.equal(all.length, sentSoFar.length + 1, JSON.stringify(all.slice(sentSoFar.length)));
  sentSoFar = all;
  return all.at(-1);
}

/**
 * Inside the fake shell with a ready cache, logged in through the lobby and entered into the world;
 * then moved to the map, when one is given, and given the RPG and PC states.
 */
async function enterWorld(map) {
  await control("reset");
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await pointAtStandIn(context, standIn.server);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await toolbar(page).waitFor();
  if (map) await transferTo(page, map.id, map.name);
  await pushStates(page);
  sentSoFar = [];
  // Leaving through the world view frees the seat at once; a closed page's seat would wait for a resume.
  const close = async () => {
    // a late second message of the last action would show here
    assert.deepEqual(await sentMessages(), sentSoFar);
    for (let i = 0; i < 3 && (await page.getByRole("dialog").count()) > 0; i++) await page.keyboard.press("Escape");
    await toolbar(page).getByRole("button", { name: "存盘返回选角" }).click();
    await page.getByRole("button", { name: "进入velmora大世界" }).waitFor();
    await context.close();
  };
  return { page, errors, close };
}

const toolbar = (page) => page.getByRole("navigation", { name: "大世界工具栏" });
const hub = (page) => page.getByRole("dialog", { name: "RPG 中心" });
const toast = (page) => page.getByRole("status");

/** Moves the page's player to another map through the server's transfer. */
async function transferTo(page, mapId, name) {
  await control("transfer", { targetMapId: mapId });
  await toolbar(page).getByText(new RegExp(`^${name} \\(`)).waitFor();
}

async function pushStates(page) {
  await control("push", { type: "rpg_state", message: rpgState() });
  await control("push", { type: "pc_state", message: pcState });
  await toolbar(page).getByRole("button", { name: "队伍 (2/6)" }).waitFor();
}

/** Nothing of the open hub lies outside the window or under another of its own texts. */
async function assertReadable(page) {
  const box = await hub(page).boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 && box.y + box.height <= 800, JSON.stringify(box));
  const clipped = await hub(page).evaluate((dialog) =>
    [...dialog.querySelectorAll("button, span, p, h2, h3, h4, label")]
      .filter((el) => el.children.length === 0 && el.clientWidth > 0 && el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.textContent),
  );
  assert.deepEqual(clipped, []);
}

test("party and bag: reorder, use a medicine on a member, register a hotbar slot", async () => {
  const { page, errors, close } = await enterWorld();
  await toolbar(page).getByRole("button", { name: "队伍 (2/6)" }).click();
  const party = hub(page);
  await party.getByRole("listitem", { name: "小叶" }).waitFor();
  await assertReadable(page);
  await shot(page, "party");

  assert.deepEqual(
    await sentBy(() => party.getByRole("listitem", { name: "德佩卡" }).getByRole("button", { name: "↓ 下移" }).click()),
    ["party_reorder", { firstVarnokId: ids.lead, secondVarnokId: monsterId(1) }],
  );

  await hub(page).getByRole("tab", { name: "背包" }).click();
  const bag = hub(page);
  await bag.getByRole("tablist", { name: "背包口袋" }).getByRole("tab", { name: "药品" }).click();
  const tonic = bag.getByRole("listitem", { name: "图奥药剂" });
  await tonic.waitFor();
  await assertReadable(page);
  await shot(page, "bag");
  await tonic.getByRole("button", { name: "使用" }).click();
  await bag.getByText("选择使用「图奥药剂」的随身varnok：").waitFor();
  assert.deepEqual(
    await sentBy(() => bag.getByRole("button", { name: /^小叶/ }).click()),
    ["bag_use_item", { itemId: 17, targetVarnokId: monsterId(1) }],
  );

  await tonic.getByRole("button", { name: "操作" }).click();
  const menu = page.getByRole("dialog", { name: "道具操作菜单" });
  await menu.waitFor();
  await shot(page, "bag-menu");
  const general = menu.getByRole("group", { name: "注册到通用快捷键 (#1..9)" });
  assert.deepEqual(
    await sentBy(() => general.getByRole("button", { name: "3", exact: true }).click()),
    ["hotbar_register", { slotKind: "general", slotIndex: 3, itemId: 17 }],
  );
  assert.equal(await menu.count(), 0);

  // The server's answer shows the slot on the item's row.
  await control("push", { type: "rpg_state", message: rpgState({ hotbarSlots: [{ slotKind: "general", slotIndex: 3, itemId: 17, quantity: 3, category: "medicine" }] }) });
  await tonic.getByText("快捷#3").waitFor();
  assert.deepEqual(errors, []);
  await close();
});

test("mart: buy five and sell one at the server's prices", async () => {
  const { page, errors, close } = await enterWorld({ id: "MAP_FERROW_CITY_MART", name: "ferrow市 商店" });
  await toolbar(page).getByRole("button", { name: "友好商店" }).click();
  const mart = hub(page);
  await mart.getByText("单价 ₽200").waitFor();
  await assertReadable(page);
  await shot(page, "mart");

  const shelf = mart.getByRole("listitem").filter({ hasText: "单价 ₽200" });
  assert.deepEqual(await sentBy(() => shelf.getByRole("button", { name: "买 ×5" }).click()), ["mart_buy", { itemId: 4, quantity: 5 }]);
  const sell = mart.getByRole("listitem").filter({ hasText: "回收单价 ₽150" });
  assert.deepEqual(await sentBy(() => sell.getByRole("button", { name: "卖 ×1" }).click()), ["mart_sell", { itemId: 17, quantity: 1 }]);
  assert.deepEqual(errors, []);
  await close();
});

test("nurse counter and PC: heal, move two monsters to another box in one batch, rename a box", async () => {
  const { page, errors, close } = await enterWorld({ id: "MAP_FERROW_CITY_VARNOK_CENTER_1F", name: "ferrow市 varnok中心" });
  assert.deepEqual(
    await sentBy(() => toolbar(page).getByRole("button", { name: "mireth恢复 / PC箱" }).click()),
    ["pc_open", {}],
  );
  const center = hub(page);
  await center.getByText("箱 #1「主力箱」 中的varnok（勾选或 Shift+左键多选 · Ctrl+左键快捷取出）").waitFor();
  await assertReadable(page);
  await shot(page, "center-pc");

  assert.deepEqual(await sentBy(() => center.getByRole("button", { name: "一键满状态恢复" }).click()), ["nurse_mireth_heal", {}]);

  await center.getByRole("checkbox", { name: "多选 阿火" }).check();
  await center.getByRole("checkbox", { name: "多选 埃辛欧" }).check();
  await center.getByText("已多选 2 只").first().waitFor();
  await center.getByRole("combobox", { name: "批量目标箱" }).selectOption({ label: "移至箱 #3" });
  await shot(page, "center-pc-selected");
  assert.deepEqual(
    await sentBy(() => center.getByRole("button", { name: "批量跨箱移动" }).click()),
    ["pc_batch_move", { varnokIds: [monsterId(12), monsterId(11)], targetBoxIndex: 2 }],
  );
  await center.getByText("已多选 0 只").waitFor();

  const rename = center.getByRole("textbox", { name: "箱名" });
  assert.equal(await rename.getAttribute("placeholder"), "自定义箱 #1 名称...");
  await rename.fill("  替补箱  ");
  assert.deepEqual(
    await sentBy(() => center.getByRole("button", { name: "保存箱名" }).click()),
    ["pc_rename_box", { boxIndex: 0, name: "替补箱" }],
  );
  assert.equal(await rename.inputValue(), "");
  assert.deepEqual(errors, []);
  await close();
});

test("players: challenge a trainer on the map, answer an invitation, copy a name with the clipboard refused, whisper", async () => {
  const { page, errors, close } = await enterWorld();
  await control("add-player", { player: { characterId: ids.friend, name: "莉娜", x: 4, y: 9, leadSpeciesId: 7 } });
  await toolbar(page).getByRole("button", { name: "同屏切磋/观战 (1)" }).click();
  const players = hub(page);
  const row = players.getByRole("listitem", { name: "莉娜" });
  await row.getByText("坐标 (4, 9) · 跟随 #7 埃辛欧").waitFor();
  assert.equal(await players.getByText("凯什_01").count(), 0);
  await assertReadable(page);
  await shot(page, "players");

  await players.getByRole("group", { name: "切磋等级规则" }).getByRole("button", { name: "当前真实等级" }).click();
  assert.deepEqual(
    await sentBy(() => row.getByRole("button", { name: "切磋" }).click()),
    ["pvp_challenge_send", { targetCharacterId: ids.friend, levelMode: "unscaled" }],
  );

  await control("push", { type: "pvp_challenge_invite", message: pvpChallengeInviteFixture() });
  const card = page.getByRole("alertdialog", { name: "收到同屏 1v1 切磋挑战！" });
  await card.getByText("玩家 莉娜 邀请你进行实时对战（赛制：平级 Lv.50 标准赛，无损沙盒模式）。").waitFor();
  await shot(page, "invite");
  assert.deepEqual(
    await sentBy(() => card.getByRole("button", { name: "接受对战" }).click()),
    ["pvp_challenge_respond", { challengeId: "challenge-01", accept: true }],
  );
  assert.equal(await card.count(), 0);

  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException("denied", "NotAllowedError"));
  });
  await row.getByRole("button", { name: "玩家菜单" }).click();
  const menu = page.getByRole("dialog", { name: "玩家菜单" });
  await menu.getByText("玩家菜单 · 莉娜").waitFor();
  // the stand-in's social overview lists her as a friend, and its guild overview makes us the leader
  await menu.getByRole("button", { name: "移除好友" }).waitFor();
  assert.equal(await menu.getByRole("button", { name: "邀请加入公会" }).isDisabled(), false);
  await shot(page, "player-menu");
  await menu.getByRole("button", { name: "复制名字" }).click();
  await toast(page).getByText("无法写入剪贴板，请手动复制玩家名称「莉娜」").waitFor();
  assert.equal(await menu.count(), 0);
  await shot(page, "copy-refused");

  // A whisper from the menu turns the chat to the player and closes the hub; nothing goes to the room.
  await row.getByRole("button", { name: "玩家菜单" }).click();
  await menu.getByRole("button", { name: "私聊 / 私聊窗口" }).click();
  assert.equal(await hub(page).count(), 0);
  assert.equal(await page.getByPlaceholder("私聊目标角色名").inputValue(), "莉娜");
  assert.deepEqual(errors, []);
  await close();
});
