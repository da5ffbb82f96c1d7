// The production build against a server that sends too much: a chat history and a battle log of
// 100,000 lines, and a map bundle of 100,000 × 100,000 tiles. The page stays usable, shows the
// newest lines whole, and says why a map it refuses to draw stays empty while the session goes on.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync } from "node:fs";
import { resolve } from "node:path";
import { servedBrowser } from "./browser.mjs";
import { enterWorldInFakeShell, pointAtStandIn, standInServer, waitFor } from "./standIn.mjs";

const artefacts = resolve(import.meta.dirname, "../../test-artefacts/e2e");
mkdirSync(artefacts, { recursive: true });

const suite = servedBrowser();
const standIn = standInServer();
const control = (command, args) => standIn.server.control(command, args);
const shot = (page, label) => page.screenshot({ path: `${artefacts}/hostile-${label}.png` });

const huge = 100_000;

/** A page in the world of the stand-in, with its page errors collected. */
async function enterWorld() {
  await control("reset");
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 900 } });
  await pointAtStandIn(context, standIn.server);
  const earlier = new Set((await control("sessions")).map((s) => s.sessionId));
  const { page, errors } = await enterWorldInFakeShell(context, suite.server.url);
  await page.getByRole("region", { name: "聊天" }).waitFor();
  // pushes go to the newest seat: wait until it is this page's
  await waitFor("the world seat", async () => (await control("sessions")).some((s) => s.roomName === "world" && !earlier.has(s.sessionId)));
  return { page, errors, close: () => context.close() };
}

/** Whether each line is drawn whole inside the list's box, for the lines in view. */
const linesInView = (list) =>
  list.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    const top = box.top + parseFloat(style.borderTopWidth);
    const bottom = box.bottom - parseFloat(style.borderBottomWidth);
    return [...element.children]
      .map((line) => ({ text: line.textContent, rect: line.getBoundingClientRect() }))
      .filter(({ rect }) => rect.bottom > top && rect.top < bottom)
      .map(({ text, rect }) => ({ text, whole: rect.top >= top - 0.5 && rect.bottom <= bottom + 0.5 }));
  });

/** The page answers at once: a key typed into the chat field shows there. */
async function assertResponsive(page) {
  const field = page.getByPlaceholder("输入聊天消息（1-120字，GM 可直接输入 // 指令）…");
  const started = Date.now();
  await field.fill("还在");
  assert.equal(await field.inputValue(), "还在");
  assert.ok(Date.now() - started < 5000, "the page took too long to answer");
  await field.fill("");
}

const chatMessage = (i) => ({
  id: `m-${i}`,
  channel: "global",
  senderCharacterId: "other",
  senderName: "路人",
  senderRole: "player",
  mapId: "MAP_CORVIN_TOWN",
  channelId: 1,
  content: `第 ${i} 条`,
  sentAtEpochMs: 1_700_000_000_000,
});

test("a chat history of 100,000 messages draws a bounded list that shows the newest, and the page stays usable", async () => {
  const { page, errors, close } = await enterWorld();
  await control("push", { type: "chat_history", message: { messages: Array.from({ length: huge }, (_, i) => chatMessage(i + 1)) } });
  const list = page.getByRole("list", { name: "聊天消息" });
  await list.getByText(`第 ${huge} 条`, { exact: true }).waitFor();
  const drawn = await list.getByRole("listitem").count();
  assert.ok(drawn <= 1000, `${drawn} lines drawn`);
  await waitFor("the newest line in view", async () => {
    const inView = await linesInView(list);
    return inView.at(-1)?.text.endsWith(`第 ${huge} 条`) ? inView : undefined;
  });
  await assertResponsive(page);
  await shot(page, "chat-history");
  assert.deepEqual(errors, []);
  await close();
});

test("a battle log of 100,000 lines shows its newest lines whole and follows new ones", async () => {
  const { page, errors, close } = await enterWorld();
  const eventsLog = Array.from({ length: huge }, (_, i) => `第 ${i + 1} 行：野生的小鸟使出了撞击！`);
  await control("start-battle", { change: { eventsLog } });
  const overlay = page.getByRole("dialog", { name: "战斗" });
  const log = overlay.getByRole("list", { name: "战斗记录" });
  await log.getByText(`第 ${huge} 行：野生的小鸟使出了撞击！`, { exact: true }).waitFor();
  assert.ok((await log.getByRole("listitem").count()) <= 1000);
  // the log scrolls smoothly: once it comes to rest the newest line is the last in view
  let inView = [];
  await waitFor("the log at rest on its newest line", async () => {
    const lines = await linesInView(log);
    const atRest = JSON.stringify(lines) === JSON.stringify(inView);
    inView = lines;
    return atRest && lines.at(-1)?.text.startsWith(`第 ${huge} 行`);
  }).catch(() => undefined);
  await shot(page, "battle-log");
  assert.ok(inView.length >= 2, JSON.stringify(inView));
  assert.ok(inView.at(-1).text.startsWith(`第 ${huge} 行`), JSON.stringify(inView));
  assert.deepEqual(inView.filter((line) => !line.whole), [], `a line of the log is cut: ${JSON.stringify(inView)}`);
  await shot(page, "battle-log");
  assert.deepEqual(errors, []);
  await close();
});

test("a map bundle of 100,000 × 100,000 tiles is refused with a notice; the session goes on and the next map draws", async () => {
  const { page, errors, close } = await enterWorld();
  const notice = page.getByRole("alert").filter({ hasText: "地图数据无效" });
  await control("resize-map", { mapId: "MAP_ROUTE1", width: huge, height: huge });
  await control("transfer", { targetMapId: "MAP_ROUTE1" });
  await notice.getByText(`地图数据无效：MAP_ROUTE1 的尺寸 ${huge} × ${huge} 超出上限 128 × 128，无法绘制。`).waitFor();
  // the new map's room is joined and says so in the footer
  await page.getByText(/1号道路 · 1 线在线同步中/).waitFor();
  await control("push", { type: "chat_message", message: chatMessage("still-here") });
  await page.getByRole("list", { name: "聊天消息" }).getByText("第 still-here 条").waitFor();
  await assertResponsive(page);
  await shot(page, "map-refused");

  await control("transfer", { targetMapId: "MAP_CORVIN_TOWN" });
  await notice.waitFor({ state: "detached" });
  await page.waitForTimeout(1000);
  await shot(page, "map-after");
  assert.deepEqual(errors, []);
  await close();
});
