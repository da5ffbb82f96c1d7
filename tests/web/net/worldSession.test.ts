import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { enterWorld, type WorldSession, type WorldSessionCallbacks, type WorldSnapshot } from "../../../web/net/worldSession";
import { mapBundleCache } from "../../../web/net/mapBundleCache";
import { GameApiError, GameQueuePendingError } from "../../../web/net/gameApiError";
import type { Character } from "../../../web/protocol/account";
import { accessToken, characterFixture, ids } from "../../server/fixtures";
import { rpgStateFixture, sessionKickedFixture } from "../../server/roomFixtures";
import { errorEnvelope, startStandInServer, type StandInServer } from "../../server/standInServer";

let server: StandInServer;
// Room traffic over loopback is quick, but a busy machine must not turn a wait into a failure.
vi.setConfig({ expect: { poll: { timeout: 5000 } } });

beforeAll(async () => {
  server = await startStandInServer();
});

afterAll(async () => {
  await server.stop();
});

/** Every callback call in order; snapshots also kept apart. */
interface Recording {
  readonly calls: { name: string; args: unknown[] }[];
  readonly snapshots: WorldSnapshot[];
  callbacks: WorldSessionCallbacks;
  names(): string[];
  of(name: string): unknown[][];
  last(): WorldSnapshot;
}

function record(extra: Partial<WorldSessionCallbacks> = {}): Recording {
  const calls: { name: string; args: unknown[] }[] = [];
  const snapshots: WorldSnapshot[] = [];
  const note = (name: string) => (...args: unknown[]) => void calls.push({ name, args });
  const callbacks: WorldSessionCallbacks = {
    onSnapshotChange: (snapshot) => {
      snapshots.push(snapshot);
      calls.push({ name: "onSnapshotChange", args: [snapshot] });
    },
    onConnectionStatusChange: note("onConnectionStatusChange"),
    onMoveRejected: note("onMoveRejected"),
    onToastMessage: note("onToastMessage"),
    onDisconnected: note("onDisconnected"),
    onKickedByDuplicateLogin: note("onKickedByDuplicateLogin"),
    onRpgStateChange: note("onRpgStateChange"),
    onBattleStateChange: note("onBattleStateChange"),
    onBattleRefused: note("onBattleRefused"),
    ...extra,
  };
  return {
    calls,
    snapshots,
    callbacks,
    names: () => calls.map((call) => call.name),
    of: (name) => calls.filter((call) => call.name === name).map((call) => call.args),
    last: () => snapshots.at(-1)!,
  };
}

const character = (): Character => characterFixture() as Character;

let session: WorldSession | undefined;

async function enter(rec: Recording, more: { preferredChannelId?: number; queueTicketId?: string } = {}): Promise<WorldSession> {
  session = await enterWorld({
    accessToken,
    character: character(),
    httpBaseUrl: server.httpBaseUrl,
    wsBaseUrl: server.wsBaseUrl,
    callbacks: rec.callbacks,
    ...more,
  });
  return session;
}

const status = (rec: Recording) => rec.of("onConnectionStatusChange").at(-1)?.[0];

async function connected(rec: Recording): Promise<void> {
  await expect.poll(() => status(rec)).toBe("connected");
}

/** A session whose room has said "world_ready". */
async function connectedSession(extra: Partial<WorldSessionCallbacks> = {}) {
  const rec = record(extra);
  const world = await enter(rec);
  await connected(rec);
  return { rec, world };
}

const worldSessions = () => server.sessions().filter((s) => s.roomName === "world");
const moves = () => server.roomMessages.filter((m) => m.type === "move").map((m) => m.message as { seq: number });
const settle = (ms = 150) => new Promise((resolve) => setTimeout(resolve, ms));

beforeEach(() => {
  server.reset();
  mapBundleCache.clear();
});

afterEach(async () => {
  await session?.logout();
  session = undefined;
  await expect.poll(() => server.sessions(), { timeout: 5000 }).toEqual([]);
});

describe("world entry", () => {
  it("joins the room of the entry answer, reports its players and becomes connected", async () => {
    const rec = record();
    await enter(rec, { preferredChannelId: 2 });
    await connected(rec);
    const entry = server.requests.find((r) => r.url === "/api/v1/world/enter")!;
    expect(JSON.parse(entry.bodyText)).toEqual({ characterId: ids.character, preferredChannelId: 2 });
    expect(entry.headers).toMatchObject({ authorization: `Bearer ${accessToken}`, "content-type": "application/json" });

    expect(rec.snapshots[0]).toMatchObject({ mapId: "MAP_CORVIN_TOWN", channelId: 2, sessionEpoch: 1, lastEventNote: "已进入 corvin镇 (2 线)" });
    await expect.poll(() => rec.last().lastEventNote).toBe("corvin镇 · 2 线在线同步中");
    await expect.poll(() => rec.last().players.length).toBe(1);
    const snapshot = rec.last();
    expect(snapshot.roomId).toBe(session!.getCurrentRoom()!.roomId);
    expect(snapshot.localPlayer).toMatchObject({
      sessionId: snapshot.sessionId,
      characterId: ids.character,
      name: "凯什_01",
      x: 5,
      y: 7,
      leadSpeciesId: 4,
      followerVisible: true,
      battleMode: "none",
    });
    expect(snapshot.mapBundle).toMatchObject({ mapId: "MAP_CORVIN_TOWN", width: 24, height: 20 });
    expect(rec.of("onConnectionStatusChange")).toEqual([["connected"]]);
  });

  it.each([
    ["queue", GameQueuePendingError, "服务器满载排队中（第 2 位）"],
    [errorEnvelope(409, "CHARACTER_ONLINE", "角色已在线"), GameApiError, "角色已在线"],
    [{ status: 500 }, GameApiError, "进图失败 (HTTP 500)"],
  ] as const)("fails entry answered %j", async (answer, kind, message) => {
    server.scriptWorldEntry(answer);
    const failure = await enter(record(), { queueTicketId: "ticket-00000001" }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(kind);
    expect((failure as Error).message).toBe(message);
    const body = JSON.parse(server.requests.at(-1)!.bodyText);
    expect(body.queueTicketId).toBe("ticket-00000001");
  });
});

describe("steps", () => {
  it("numbers steps from 1, notes the authoritative tile and reports a refused step", async () => {
    const { rec, world } = await connectedSession();
    expect(world.sendStep("down", false)).toBe(1);
    await expect.poll(() => rec.last().lastEventNote).toBe("权威坐标 (5, 8)");
    await expect.poll(() => rec.last().localPlayer?.y).toBe(8);
    expect(world.sendStep("up", true)).toBe(2);
    await expect.poll(() => rec.of("onMoveRejected")).toEqual([
      [{ seq: 2, reason: "collision_blocked", messageKey: undefined, authoritativeX: 5, authoritativeY: 8, authoritativeFacing: "up" }],
    ]);
    expect(rec.last().lastEventNote).toBe("移动拦截 (collision_blocked) → 拉回 (5, 8)");
    expect(moves()).toEqual([
      { seq: 1, direction: "down", isRunning: false },
      { seq: 2, direction: "up", isRunning: true },
    ]);
  });
});

describe("dropped connections", () => {
  it("resumes after a drop and delivers the steps sent meanwhile, in order", async () => {
    const { rec, world } = await connectedSession();
    world.simulateNetworkDrop();
    await expect.poll(() => status(rec)).toBe("reconnecting");
    world.sendStep("down", false);
    world.sendStep("right", false);
    await connected(rec);
    await expect.poll(() => moves().map((m) => m.seq)).toEqual([1, 2]);
    const notes = () => rec.snapshots.map((snapshot) => snapshot.lastEventNote);
    await expect.poll(notes).toContain("20s 闪断重连恢复成功，分线房间与跟随状态无损续接");
    await expect.poll(() => rec.last().localPlayer).toMatchObject({ x: 6, y: 8, stepSeq: 2 });
    expect(rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "reconnecting", "connected"]);
  });

  it("resumes after the server cuts the connection", async () => {
    const { rec } = await connectedSession();
    server.drop();
    await expect.poll(() => rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "reconnecting", "connected"]);
    expect(rec.of("onDisconnected")).toEqual([]);
  });

  it("reports the end of the room with its close code", async () => {
    const { rec } = await connectedSession();
    server.close(4005, "maintenance");
    await expect.poll(() => rec.of("onDisconnected")).toEqual([[4005, "maintenance"]]);
    expect(rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "disconnected"]);
  });
});

describe("map transfer", () => {
  it("walks through a door into the next map's room and keeps counting steps", async () => {
    const { rec, world } = await connectedSession();
    const firstRoom = world.getCurrentRoom()!.roomId;
    world.sendStep("down", false);
    world.sendStep("right", false);
    world.sendStep("up", false);
    await expect.poll(() => rec.last().mapId).toBe("MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F");
    await connected(rec);
    expect(rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "transferring", "connected"]);
    const snapshot = rec.last();
    expect(snapshot.roomId).not.toBe(firstRoom);
    expect(snapshot.mapBundle).toMatchObject({ mapId: "MAP_CORVIN_TOWN_PLAYERS_HOUSE_1F", width: 11, height: 9 });
    expect(rec.snapshots.map((s) => s.lastEventNote)).toContain("已无缝切换至 corvin镇 主角家 1F (1 线)");
    await expect.poll(() => rec.last().localPlayer).toMatchObject({ x: 5, y: 8 });
    expect(worldSessions()).toHaveLength(1);

    expect(world.sendStep("up", false)).toBe(4);
    await expect.poll(() => moves().map((m) => m.seq)).toEqual([1, 2, 3, 4]);
    expect(new Set(server.roomMessages.map((m) => m.roomId)).size).toBe(2);
  });

  it("takes a changed content hash from the transfer into the cache", async () => {
    const { rec } = await connectedSession();
    await expect.poll(() => mapBundleCache.getCached("MAP_ROUTE1")).toBeDefined();
    server.maps.setContentHash("MAP_ROUTE1", "feedface00000002");
    await server.transfer("MAP_ROUTE1");
    await expect.poll(() => rec.last().mapId).toBe("MAP_ROUTE1");
    expect(mapBundleCache.getCached("MAP_ROUTE1")?.contentHash).toBe("feedface00000002");
  });

  it("ends with the transfer failure when the bundle can be neither found nor fetched", async () => {
    server.maps.refuse("MAP_ROUTE2", { status: 503, json: { error: { code: "MAPS_DOWN", message: "地图服务不可用" } } });
    const { rec } = await connectedSession();
    await expect.poll(() => mapBundleCache.inFlight.size, { timeout: 5000 }).toBe(0);
    expect(mapBundleCache.getCached("MAP_ROUTE2")).toBeUndefined();
    await server.transfer("MAP_ROUTE2", { includeBundle: false });
    await expect.poll(() => rec.of("onDisconnected")).toEqual([[4002, "MAP_TRANSFER_FAILED"]]);
    expect(rec.of("onToastMessage")).toEqual([["切换地图分线失败: 地图服务不可用", "warning"]]);
    expect(rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "transferring"]);
    await expect.poll(() => worldSessions()).toEqual([]);
  });

  it("ignores a second transfer while the first is under way", async () => {
    const { rec } = await connectedSession();
    await Promise.all([server.transfer("MAP_ROUTE1"), server.transfer("MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB")]);
    await expect.poll(() => rec.last().mapId).toBe("MAP_ROUTE1");
    await connected(rec);
    await settle(300);
    expect(rec.last().mapId).toBe("MAP_ROUTE1");
    expect(worldSessions()).toHaveLength(1);
    expect(rec.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "transferring", "connected"]);
  });
});

describe("battle rooms", () => {
  const battleSession = () => server.sessions().find((s) => s.roomName === "battle")?.sessionId;
  const battleStates = (rec: Recording) => rec.of("onBattleStateChange").map(([state]) => state as { phase: string; turn: number } | null);

  it("follows the battle's snapshots and keeps the finished state when the room closes", async () => {
    const { rec, world } = await connectedSession();
    await server.startBattle();
    await expect.poll(() => battleStates(rec)).toMatchObject([{ phase: "active", turn: 1 }]);
    world.sendBattleAction({ actionType: "move", moveSlotIndex: 1 });
    await expect.poll(() => battleStates(rec).at(-1)).toMatchObject({ turn: 2 });
    world.sendBattleAction({ actionType: "forfeit" });
    await expect.poll(() => rec.of("onToastMessage")).toEqual([["本回合无法执行该指令", "warning"]]);
    expect(rec.of("onBattleRefused")).toEqual([[]]);
    expect(server.roomMessages.filter((m) => m.roomName === "battle").map((m) => m.message)).toEqual([
      { actionType: "move", moveSlotIndex: 1 },
      { actionType: "forfeit" },
    ]);

    await server.finishBattle();
    await expect.poll(() => battleSession()).toBeUndefined();
    await settle();
    const states = battleStates(rec);
    expect(states.at(-1)).toMatchObject({ phase: "finished", settlement: { outcome: "wild_captured" } });
    expect(states).not.toContain(null);

    await world.leaveBattleView();
    expect(battleStates(rec).at(-1)).toBeNull();
    await expect.poll(() => server.roomMessages.at(-1)).toMatchObject({ roomName: "world", type: "request_rpg_state", message: {} });
  });

  it("clears the state when the battle room closes before the battle is finished", async () => {
    const { rec } = await connectedSession();
    await server.startBattle();
    await expect.poll(() => battleSession()).toBeDefined();
    await expect.poll(() => battleStates(rec)).toHaveLength(1);
    server.close(4002, "battle aborted", battleSession());
    await expect.poll(() => battleStates(rec).at(-1)).toBeNull();
    expect(rec.of("onDisconnected")).toEqual([]);
  });
});

describe("duplicate login", () => {
  it("reports a kick announced by message once, then stays silent and leaves its rooms", async () => {
    const { rec } = await connectedSession();
    await server.startBattle();
    await expect.poll(() => server.sessions()).toHaveLength(2);
    const kicked = sessionKickedFixture();
    server.push("session_kicked", kicked);
    await expect.poll(() => rec.of("onKickedByDuplicateLogin")).toEqual([[kicked]]);
    const seen = rec.calls.length;
    // This server announces the kick but keeps the room open and goes on talking.
    await expect.poll(() => server.sessions(), { timeout: 5000 }).toEqual([]);
    expect(rec.calls.length).toBe(seen);
  });

  it("keeps talking servers out once kicked: later messages reach no callback", async () => {
    const { rec } = await connectedSession();
    server.push("session_kicked", sessionKickedFixture());
    server.push("world_ready", { mapId: "MAP_ROUTE1", channelId: 3 });
    server.push("rpg_error", { message: "迟到的通知" });
    await expect.poll(() => rec.of("onKickedByDuplicateLogin")).toHaveLength(1);
    await settle();
    expect(rec.names().slice(rec.names().indexOf("onKickedByDuplicateLogin"))).toEqual(["onKickedByDuplicateLogin"]);
  });

  it("turns a close with 4001 into disconnected and a kick for the next epoch, and nothing after", async () => {
    const { rec } = await connectedSession();
    server.kick();
    await expect.poll(() => rec.of("onKickedByDuplicateLogin")).toHaveLength(1);
    const names = rec.names();
    expect(names.at(-1)).toBe("onKickedByDuplicateLogin");
    expect(rec.of("onDisconnected")).toEqual([]);

    const { rec: byClose } = await connectedSession();
    server.close(4001, "DUPLICATE_LOGIN_KICKED");
    await expect.poll(() => byClose.of("onKickedByDuplicateLogin")).toEqual([
      [{ code: 4001, reason: "DUPLICATE_LOGIN_KICKED", message: "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线", supersededByEpoch: 2 }],
    ]);
    expect(byClose.of("onConnectionStatusChange").map(([s]) => s)).toEqual(["connected", "disconnected"]);
    expect(byClose.of("onDisconnected")).toEqual([]);
  });
});

describe("logout", () => {
  it("sends logout, leaves both rooms and reports nothing afterwards", async () => {
    const { rec, world } = await connectedSession();
    await server.startBattle();
    await expect.poll(() => server.sessions()).toHaveLength(2);
    const seen = rec.calls.length;
    await world.logout();
    expect(server.roomMessages.at(-1)).toMatchObject({ roomName: "world", type: "logout", message: {} });
    await expect.poll(() => server.sessions()).toEqual([]);
    world.sendStep("down", false);
    world.simulateNetworkDrop();
    await world.leaveBattleView();
    await settle();
    expect(rec.calls.length).toBe(seen);
    expect(world.getCurrentRoom()).toBeUndefined();
    expect(world.sendStep("down", false)).toBe(2);
  });

  it("still says logout and leaves when it logs out while the connection is resuming", async () => {
    const { rec, world } = await connectedSession();
    world.simulateNetworkDrop();
    await expect.poll(() => status(rec)).toBe("reconnecting");
    const seen = rec.calls.length;
    await world.logout();
    await expect.poll(() => server.roomMessages.map((m) => m.type)).toEqual(["logout"]);
    await expect.poll(() => server.sessions(), { timeout: 5000 }).toEqual([]);
    expect(rec.calls.length).toBe(seen);
  });

  it("leaves at once a room that a transfer or a battle obtains after logout", async () => {
    const { rec, world } = await connectedSession();
    const seen = rec.calls.length;
    await Promise.all([server.transfer("MAP_ROUTE1"), server.startBattle()]);
    await expect.poll(() => rec.calls.length).toBeGreaterThan(seen);
    await world.logout();
    const afterLogout = rec.calls.length;
    await settle(400);
    await expect.poll(() => server.sessions(), { timeout: 5000 }).toEqual([]);
    expect(rec.calls.length).toBe(afterLogout);
  });
});

describe("server messages", () => {
  it.each([
    ["channel_switch_error", {}, "切换分线失败", "warning"],
    ["channel_switch_noop", undefined, "当前已在 1 线", "info"],
    ["rpg_error", { message: "背包已满" }, "背包已满", "warning"],
    ["npc_dialogue", { speaker: "村民", text: "你好" }, "村民：你好", "info"],
    ["mart_tx_ok", { mode: "sell", quantity: 2, remainingGold: 120 }, "出售完成（×2），当前金币 ₽120", "success"],
    ["bag_item_used", { shunnetStepsRemaining: 100 }, "已喷洒shunnet（有效步数 100 步）", "success"],
    ["bag_item_destroyed", {}, "已销毁道具 ×1（剩余 0）", "info"],
    ["hotbar_updated", { notice: "已登记", unboundBattleNotice: "战斗栏已解绑" }, "已登记 ｜ 战斗栏已解绑", "warning"],
    ["nurse_mireth_healed", { healedCount: 3 }, "mireth护士已为全部 3 只随身varnok恢复满状态！", "success"],
    ["pvp_challenge_declined", {}, "对方 婉拒了你的切磋邀请", "warning"],
    ["dev_set_lead_ok", { speciesId: 25, isShiny: true, followerVisible: true }, "[DEV] 队首已切换为 #25 ★闪光（merrow地面跟随中）", "info"],
  ])("%s %j toasts %s", async (type, body, text, tone) => {
    const { rec } = await connectedSession();
    server.push(type, body);
    await expect.poll(() => rec.of("onToastMessage")).toEqual([[text, tone]]);
  });

  it.each([
    ["move_ack", { x: 3, y: 5, jumpedLedge: true }, "跨越单向跳台 → (3, 5)"],
    ["world_ready", { kickedPreviousSession: true }, "已原子顶下异地旧窗口并继承最新落盘坐标"],
    ["starter_claimed", { speciesId: 4 }, "已从hollin博士处领到初始搭档 #4，merrow跟随已激活！"],
  ])("%s %j notes %s", async (type, body, note) => {
    const { rec } = await connectedSession();
    server.push(type, body);
    await expect.poll(() => rec.last().lastEventNote).toBe(note);
  });

  it.each([
    ["move_ack", {}],
    ["move_ack", { x: Number.NaN, y: 3 }],
    ["move_ack", { x: 1e9, y: 3 }],
    ["move_ack", { x: 2.5, y: 3 }],
    ["move_rejected", { seq: 1, reason: "far", authoritativeX: -1e9, authoritativeY: 1e9 }],
    ["move_rejected", { seq: 1, reason: "none" }],
    ["move_rejected", { seq: 1, reason: "edge", authoritativeX: 24, authoritativeY: 0 }],
  ])("keeps the last good tile when %s %j names none on the map", async (type, body) => {
    const { rec } = await connectedSession();
    const note = rec.last().lastEventNote;
    server.push(type, body);
    server.push("rpg_error", { message: "之后" });
    await expect.poll(() => rec.of("onToastMessage")).toHaveLength(1);
    expect(rec.last().lastEventNote).toBe(note);
    for (const [rejection] of rec.of("onMoveRejected")) {
      expect(rejection).toMatchObject({ authoritativeX: undefined, authoritativeY: undefined });
    }
  });

  it.each([
    { channelId: 1e308, sessionEpoch: 1e308 },
    { channelId: -5, sessionEpoch: -5 },
    { channelId: 0, sessionEpoch: 0 },
    { channelId: 2.5, sessionEpoch: 2.5 },
    { channelId: 100 },
  ])("keeps channel 1 and epoch 1 when world_ready names %j", async (body) => {
    const { rec } = await connectedSession();
    server.push("world_ready", body);
    server.push("channel_switch_noop");
    await expect.poll(() => rec.of("onToastMessage")).toEqual([["当前已在 1 线", "info"]]);
    expect(rec.last()).toMatchObject({ channelId: 1, sessionEpoch: 1, lastEventNote: "corvin镇 · 1 线在线同步中" });
  });

  it("adopts what world_ready names and kicks on 4001 for the epoch after it", async () => {
    const { rec } = await connectedSession();
    server.push("world_ready", { mapId: "", channelId: 5, sessionEpoch: 3, devToolsEnabled: true });
    await expect.poll(() => rec.last()).toMatchObject({ mapId: "MAP_CORVIN_TOWN", channelId: 5, sessionEpoch: 3, devToolsEnabled: true });
    expect(rec.last().lastEventNote).toBe("corvin镇 · 5 线在线同步中");
    server.close(4001, "DUPLICATE_LOGIN_KICKED");
    await expect.poll(() => rec.of("onKickedByDuplicateLogin")).toMatchObject([[{ supersededByEpoch: 4 }]]);
  });

  it("hides the nurse's words under fast text, and hands valid records to their callbacks", async () => {
    const { rec } = await connectedSession({ isFastTextEnabled: () => true });
    server.push("npc_dialogue", { speaker: "mireth", text: "欢迎", roleKind: "nurse_mireth" });
    server.push("rpg_state", rpgStateFixture());
    await expect.poll(() => rec.of("onRpgStateChange")).toHaveLength(1);
    expect(rec.of("onToastMessage")).toEqual([]);
  });

  it.each(["hasOwnProperty", "constructor", "isPrototypeOf", "__defineGetter__", "valueOf"])(
    "drops a message of type %s without an exception, in the world room and the battle room",
    async (type) => {
      const { rec } = await connectedSession();
      await server.startBattle();
      await expect.poll(() => server.sessions()).toHaveLength(2);
      const errors: unknown[] = [];
      const onError = (error: unknown) => void errors.push(error);
      process.on("uncaughtException", onError);
      try {
        const battle = server.sessions().find((s) => s.roomName === "battle")!.sessionId;
        server.push(type, { x: 1 });
        server.push(type, { x: 1 }, battle);
        server.push("rpg_error", { message: "之后的通知" });
        await expect.poll(() => rec.of("onToastMessage")).toEqual([["之后的通知", "warning"]]);
        await settle();
        expect(errors).toEqual([]);
      } finally {
        process.off("uncaughtException", onError);
      }
    },
  );

  it("drops unknown types and malformed bodies without an exception", async () => {
    const { rec } = await connectedSession();
    const errors: unknown[] = [];
    const onError = (error: unknown) => void errors.push(error);
    process.on("uncaughtException", onError);
    try {
      const seen = rec.calls.length;
      server.push("no_such_message", { x: 1 });
      server.push("toString", {});
      server.push("__proto__", {});
      server.push("rpg_state", { ...rpgStateFixture(), gold: -5 });
      server.push("map_transfer", { targetMapId: "MAP_NOWHERE" });
      server.push("session_kicked", { ...sessionKickedFixture(), code: 4000 });
      server.push("battle_started", { battleRoomId: "" });
      server.push("world_ready", "not an object");
      await expect.poll(() => rec.calls.length).toBeGreaterThan(seen);
      await settle();
      expect(errors).toEqual([]);
      expect(rec.names().slice(seen)).toEqual(["onSnapshotChange"]);
      expect(rec.last().mapId).toBe("MAP_CORVIN_TOWN");
    } finally {
      process.off("uncaughtException", onError);
    }
  });
});
