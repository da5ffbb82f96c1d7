// Battles in the production build against the stand-in's battle rooms, inside the fake shell with a
// ready cache: the lobby road into the world, "battle_started" from the control route, every action
// tab's action as it reaches the server, the p2 and spectator roles, refusals as toasts, a room
// closing early or after the finish, and settlement, replay and the return to the world.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { enterWorldInFakeShell, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const database = JSON.parse(readFileSync(resolve(import.meta.dirname, "../../web/data/generated/offlineGameDatabase.json"), "utf8"));
const name = (table, id) => database[table][String(id)].names["zh-Hans"];

const control = (command, args) => standIn.server.control(command, args);
const shot = (page, label) => page.screenshot({ path: `${artefacts}/battle-${label}.png` });

// pages of earlier tests may still hold seats until the server notices them gone: the newest seat is this page's
const battleSession = async () => (await control("sessions")).filter((s) => s.roomName === "battle").at(-1)?.sessionId;
const messagesOf = async (roomName) => (await control("messages")).filter((m) => m.roomName === roomName);

/** The next message the page sends to a room after `seen` of them, with its exact body. */
async function nextMessage(roomName, seen) {
  const messages = await waitFor(`message ${seen + 1} to the ${roomName} room`, async () => {
    const all = await messagesOf(roomName);
    return all.length > seen ? all : undefined;
  });
  assert.equal(messages.length, seen + 1, JSON.stringify(messages.slice(seen)));
  return { type: messages[seen].type, message: messages[seen].message };
}

/** The page left the battle room with consent, then asked the world room for the party anew. */
async function expectLeftForTheWorld(session, worldSeen) {
  const leave = await waitFor("the battle leave", async () => (await control("leaves")).find((l) => l.sessionId === session));
  assert.equal(leave.code, 4000);
  assert.deepEqual(await nextMessage("world", worldSeen), { type: "request_rpg_state", message: {} });
}

/** A page pointed at the stand-in, logged in and in the world, by the lobby's own road. */
async function enterWorld() {
  await control("reset");
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await pointAtStandIn(context, standIn.server);
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await waitFor("the world session", async () => (await control("sessions")).some((s) => s.roomName === "world"));
  await page.getByText(/^已登录账号：/).waitFor({ state: "detached" });
  return { page, errors, close: () => context.close() };
}

/** Starts a battle with these fields of the state and waits for the overlay. */
async function startBattle(page, change = {}) {
  await control("start-battle", { change });
  await waitFor("the battle seat", battleSession);
  const overlay = page.getByRole("dialog", { name: "战斗" });
  await overlay.waitFor();
  return overlay;
}

const member = (partySlotIndex, change = {}) => ({
  ...{ id: `member-${partySlotIndex}`, partySlotIndex, speciesId: 4, nickname: null, level: 5, gender: "male", isShiny: false },
  ...{ currentHp: 20, maxHp: 20, hpPercent: 100, fainted: false, active: partySlotIndex === 1, statusCondition: null },
  moves: [{ slotIndex: 1, moveId: 10, identifier: "gor-edge", currentPp: 35, maxPp: 35, disabled: false }],
  ...change,
});

const wildBattle = {
  ownParty: [member(1), member(2, { nickname: "小火", currentHp: 9, hpPercent: 45 })],
  usableBagItems: [
    { itemId: 4, quantity: 3, category: "items", sellUnitPrice: 0 },
    { itemId: 17, quantity: 2, category: "medicine", sellUnitPrice: 150 },
    { itemId: 55, quantity: 1, category: "battle_items", sellUnitPrice: 0 },
  ],
  battleHotbarSlots: [{ slotKind: "battle", slotIndex: 1, itemId: 17, quantity: 2, category: "medicine" }],
  lastTurnDamageEvents: [],
};

/** The overlay fits the 1280×720 window and no text of it spills out of its box. */
async function assertReadable(page, overlay) {
  const box = await overlay.boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 && box.y + box.height <= 720, JSON.stringify(box));
  const spilled = await overlay.evaluate((root) =>
    [...root.querySelectorAll("*")]
      .filter((el) => el.children.length === 0 && el.clientWidth > 0 && el.scrollWidth > el.clientWidth + 1)
      .map((el) => el.textContent),
  );
  assert.deepEqual(spilled, []);
}

test("every action tab sends its one action with exactly its keys; refusals show as a toast above the overlay", async () => {
  const { page, errors, close } = await enterWorld();
  const overlay = await startBattle(page, wildBattle);
  await overlay.getByText("野生草丛遭遇").waitFor();
  await overlay.getByText("第 1 回合").waitFor();
  await overlay.getByText("野生的小鸟出现了！").waitFor();
  await overlay.getByText("凯什_01 (1/1)").waitFor();
  await overlay.getByText("野生的 #016 (1/1)").waitFor();
  // No sprite can load outside the real shell: each side shows its number-and-name card.
  await overlay.getByText("#016", { exact: true }).waitFor();
  await overlay.getByText("#004", { exact: true }).waitFor();
  await assertReadable(page, overlay);
  await shot(page, "in-progress");

  const tab = (label) => overlay.getByRole("tab", { name: label }).click();
  const toast = page.getByRole("status").filter({ hasText: "本回合无法执行该指令" });
  let seen = 0;
  const expectSent = async (body) => {
    assert.deepEqual(await nextMessage("battle", seen), { type: "battle_action", message: body });
    seen += 1;
  };
  const expectRefused = async (body, label) => {
    await expectSent(body);
    await toast.waitFor();
    if (label) await shot(page, label);
    // the toast lies above the overlay: its own button takes the click
    await toast.getByRole("button", { name: "关闭" }).click();
    await toast.waitFor({ state: "detached" });
  };

  await overlay.getByRole("button", { name: new RegExp(`^${name("moves", 10)}`) }).click();
  await expectSent({ actionType: "move", moveSlotIndex: 1 });
  await overlay.getByText("第 2 回合").waitFor();

  // The own active's summary lies above the overlay; Escape closes the summary only.
  await overlay.getByRole("button", { name: "资料" }).click();
  const summary = page.getByRole("dialog", { name: `${name("species", 4)} 的资料` });
  await summary.getByText("已掌握招式").waitFor();
  await shot(page, "summary");
  await page.keyboard.press("Escape");
  await summary.waitFor({ state: "detached" });
  assert.equal(await overlay.isVisible(), true);

  await tab("切换");
  await overlay.getByRole("button", { name: /^小火 Lv\.5/ }).click();
  await expectRefused({ actionType: "switch", partySlotIndex: 2 }, "refused");

  await tab("varn_sphere (3)");
  await overlay.getByRole("button", { name: `投掷 ${name("items", 4)} (剩余 ×3)` }).click();
  await expectRefused({ actionType: "bag_item", itemId: 4 });

  await tab("背包 (3)");
  await overlay.getByRole("button", { name: `${name("items", 55)} ×1` }).click();
  await expectRefused({ actionType: "bag_item", itemId: 55 });

  await overlay.getByRole("button", { name: `${name("items", 17)} ×2` }).click();
  await overlay.getByText(`选择要使用「${name("items", 17)}」的varnok：`).waitFor();
  await shot(page, "item-target");
  await overlay.getByRole("button", { name: /^小火/ }).click();
  await expectRefused({ actionType: "bag_item", itemId: 17, targetPartySlotIndex: 2 });

  await tab("对战快捷键 (1)");
  await overlay.getByRole("button", { name: new RegExp(`${name("items", 17)}.*×2`) }).click();
  await expectRefused({ actionType: "hotbar_slot", slotIndex: 1, targetPartySlotIndex: 1 });

  // The hotbar key goes past the overlay and carries no target.
  await page.keyboard.press("1");
  await expectRefused({ actionType: "hotbar_slot", slotIndex: 1 });

  await overlay.getByRole("button", { name: "逃跑" }).click();
  await expectSent({ actionType: "run" });
  await overlay.getByRole("region", { name: "战斗结算" }).waitFor();
  assert.deepEqual(errors, []);
  await close();
});

test("a trainer battle forfeits from the second turn after confirmation", async () => {
  const { page, errors, close } = await enterWorld();
  const overlay = await startBattle(page, { kind: "trainer", p2Name: "训练家 阿岚" });
  await overlay.getByText("velmora训练家对战").waitFor();
  assert.equal(await overlay.getByRole("button", { name: "投降（需第2回合）" }).isDisabled(), true);
  assert.equal(await overlay.getByRole("tab", { name: /^varn_sphere/ }).count(), 0);
  await overlay.getByRole("button", { name: new RegExp(`^${name("moves", 10)}`) }).click();
  assert.deepEqual(await nextMessage("battle", 0), { type: "battle_action", message: { actionType: "move", moveSlotIndex: 1 } });
  await overlay.getByRole("button", { name: "投降此对战" }).click();
  const confirm = page.getByText("确认投降此对战？（词条 5039）");
  await confirm.waitFor();
  await page.getByText("训练家对战投降将按战败处理，队伍恢复满状态并送回最近varnok中心。").waitFor();
  await shot(page, "forfeit-confirm");
  await page.getByRole("button", { name: "继续战斗" }).click();
  await confirm.waitFor({ state: "detached" });
  assert.equal((await messagesOf("battle")).length, 1);
  await overlay.getByRole("button", { name: "投降此对战" }).click();
  await page.getByRole("button", { name: "确认投降" }).click();
  assert.deepEqual(await nextMessage("battle", 1), { type: "battle_action", message: { actionType: "forfeit" } });
  assert.deepEqual(errors, []);
  await close();
});

test("as p2 the own side is p2's and the actions still reach the server", async () => {
  const { page, errors, close } = await enterWorld();
  const overlay = await startBattle(page, {
    kind: "pvp_duel",
    role: "p2",
    levelMode: "flat_50",
    p1Name: "莉娜",
    p2Name: "凯什_01",
    p1Active: { speciesId: 16, displayName: "小鸟", types: ["normal", "flying"], level: 50, gender: "female", isShiny: true, hpPercent: 60, fainted: false, statusCondition: "par" },
    p2Active: { speciesId: 4, displayName: "焰崽", types: ["fire"], level: 50, gender: "male", isShiny: false, hpPercent: 100, fainted: false, statusCondition: null },
    p1RemainingCount: 2,
    p1TotalCount: 2,
    lastTurnDamageEvents: [
      { seq: 0, turn: 1, side: "p1", targetSpeciesId: 16, targetName: "小鸟", deltaPercent: -40, remainingHpPercent: 60 },
    ],
  });
  await overlay.getByText("1v1 玩家实时切磋 (平级 Lv.50)").waitFor();
  await overlay.getByText("凯什_01 (1/1)").waitFor();
  await overlay.getByText("莉娜 (2/2)").waitFor();
  await overlay.getByText("★闪光").waitFor();
  await overlay.getByText("麻痹").waitFor();
  await overlay.getByText("-40.0%").waitFor();
  // the own card, lower left, carries the own party's HP; the foe card the percentage
  const own = await overlay.getByText("HP 20 / 20").boundingBox();
  const foe = await overlay.getByText("HP 60%").boundingBox();
  assert.ok(own.x < foe.x && own.y > foe.y, JSON.stringify({ own, foe }));
  await shot(page, "p2");
  await overlay.getByRole("button", { name: new RegExp(`^${name("moves", 10)}`) }).click();
  assert.deepEqual(await nextMessage("battle", 0), { type: "battle_action", message: { actionType: "move", moveSlotIndex: 1 } });
  assert.deepEqual(errors, []);
  await close();
});

test("a spectator sees the battle read-only and leaves it: the server hears the leave and the party request", async () => {
  const { page, errors, close } = await enterWorld();
  const overlay = await startBattle(page, { role: "spectator", kind: "pvp_duel", spectatorCount: 3, ownParty: [] });
  await overlay.getByText("只读观战视角（迷雾防透视保护中）").waitFor();
  await overlay.getByText("正在实时同步双方权威回合演出…").waitFor();
  await overlay.getByText("观战 3").waitFor();
  assert.equal(await overlay.getByRole("tablist").count(), 0);
  assert.equal(await overlay.getByRole("button", { name: "逃跑" }).count(), 0);
  await overlay.getByRole("button", { name: "退出观战" }).waitFor();
  await shot(page, "spectator");
  const session = await battleSession();
  const worldSeen = (await messagesOf("world")).length;
  await overlay.getByRole("button", { name: "离开观战" }).click();
  await overlay.waitFor({ state: "detached" });
  await expectLeftForTheWorld(session, worldSeen);
  assert.deepEqual(await messagesOf("battle"), []);
  assert.deepEqual(errors, []);
  await close();
});

test("a room closing before the finish removes the overlay; closing after it keeps the settlement", async () => {
  const { page, errors, close } = await enterWorld();
  let overlay = await startBattle(page);
  await control("close", { code: 4002, reason: "battle aborted", sessionId: await battleSession() });
  await overlay.waitFor({ state: "detached" });
  assert.equal(await page.getByText("确认并返回大世界").count(), 0);

  overlay = await startBattle(page);
  await control("finish-battle");
  await waitFor("the closed battle room", async () => (await battleSession()) === undefined);
  const settlement = overlay.getByRole("region", { name: "战斗结算" });
  await settlement.getByText("捕获成功！varnok已原子落库").waitFor();
  await settlement.getByText("去向：随身队伍 第 2 槽位").waitFor();
  await new Promise((ok) => setTimeout(ok, 300));
  assert.equal(await settlement.isVisible(), true);
  const worldSeen = (await messagesOf("world")).length;
  await overlay.getByRole("button", { name: "返回大世界", exact: true }).click();
  await overlay.waitFor({ state: "detached" });
  assert.deepEqual(await nextMessage("world", worldSeen), { type: "request_rpg_state", message: {} });
  assert.deepEqual(errors, []);
  await close();
});

test("settlement, replay of the recorded frames, then the return: the server hears the leave and the party request", async () => {
  const { page, errors, close } = await enterWorld();
  const overlay = await startBattle(page, { kind: "trainer", p2Name: "训练家 阿岚" });
  const session = await battleSession();
  const move = overlay.getByRole("button", { name: new RegExp(`^${name("moves", 10)}`) });
  await move.click();
  await overlay.getByText("第 2 回合").waitFor();
  await move.click();
  await overlay.getByText("第 3 回合").waitFor();
  // settled while the room stays open: the page itself must leave it
  await control("finish-battle", { close: false });
  const settlement = overlay.getByRole("region", { name: "战斗结算" });
  await settlement.getByText("捕获成功！varnok已原子落库").waitFor();
  assert.equal(await overlay.getByRole("tablist").count(), 0);
  await assertReadable(page, overlay);
  await shot(page, "settlement");

  await settlement.getByRole("button", { name: "快速回放 (4 帧)" }).click();
  const bar = overlay.getByRole("toolbar", { name: "战斗回放" });
  await overlay.getByText("快速回放帧 1/4").waitFor();
  await overlay.getByText("第 1 回合").waitFor();
  assert.equal(await overlay.getByTestId("turn-countdown").count(), 0);
  await bar.getByRole("button", { name: "暂停回放" }).click();
  await bar.getByRole("button", { name: "下一帧" }).click();
  await overlay.getByText("快速回放帧 2/4").waitFor();
  await overlay.getByText("第 2 回合").waitFor();
  await bar.getByText("帧 2 / 4（仅内存安全脱敏帧）").waitFor();
  await assertReadable(page, overlay);
  await shot(page, "replay");
  await bar.getByRole("button", { name: "播放回放" }).click();
  await overlay.getByText("快速回放帧 4/4").waitFor({ timeout: 10_000 });
  await bar.getByRole("button", { name: "播放回放" }).waitFor();
  await bar.getByRole("button", { name: "关闭回放" }).click();
  await bar.waitFor({ state: "detached" });

  const worldSeen = (await messagesOf("world")).length;
  await settlement.getByRole("button", { name: "确认并返回大世界" }).click();
  await overlay.waitFor({ state: "detached" });
  await expectLeftForTheWorld(session, worldSeen);
  assert.deepEqual(errors, []);
  await close();
});
