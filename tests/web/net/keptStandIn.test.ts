// The stand-in started to be played by hand keeps what a client does: accounts by name, characters,
// chat delivered to the room, and a wild battle that follows the actions sent.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Client, type Room } from "@colyseus/sdk";
import { startStandInServer, type StandInServer } from "../../server/standInServer";

let server: StandInServer;

beforeAll(async () => {
  server = await startStandInServer({ keep: true });
});

afterAll(async () => {
  await server.stop();
});

type Json = Record<string, any>;

async function call(method: string, path: string, body?: unknown, token?: string): Promise<{ status: number; json: Json }> {
  const response = await fetch(`${server.httpBaseUrl}${path}`, {
    method,
    headers: { "content-type": "application/json", ...(token ? { authorization: `Bearer ${token}` } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return { status: response.status, json: text === "" ? {} : (JSON.parse(text) as Json) };
}

async function registered(username: string): Promise<string> {
  const answer = await call("POST", "/api/v1/auth/register", { username, password: "hunter2222" });
  expect(answer.status).toBe(201);
  return answer.json.accessToken as string;
}

async function seated(token: string, characterId: string): Promise<Room> {
  const entered = await call("POST", "/api/v1/world/enter", { characterId, preferredChannelId: 1 }, token);
  expect(entered.status).toBe(200);
  const room = await new Client(server.wsBaseUrl).consumeSeatReservation(entered.json.seatReservation);
  await new Promise((resolve) => room.onMessage("world_ready", resolve));
  return room;
}

/** Collects every message of a type a room sends. */
function collect(room: Room, type: string): Json[] {
  const seen: Json[] = [];
  room.onMessage(type, (message: Json) => seen.push(message));
  return seen;
}

describe("stand-in kept for trying the program by hand", () => {
  it("registers accounts by name and logs them in by their own password", async () => {
    const token = await registered("mira");
    const cases: [unknown, number][] = [
      [{ username: "mira", password: "hunter2222" }, 200],
      [{ username: "mira", password: "wrong-password" }, 401],
      [{ username: "nobody", password: "hunter2222" }, 401],
    ];
    for (const [body, status] of cases) expect((await call("POST", "/api/v1/auth/login", body)).status).toBe(status);
    const login = await call("POST", "/api/v1/auth/login", { username: "mira", password: "hunter2222" });
    expect(login.json).toMatchObject({ accessToken: token, account: { username: "mira" }, characters: [] });
    expect((await call("POST", "/api/v1/auth/register", { username: "mira", password: "other-pass" })).status).toBe(409);
    expect((await call("GET", "/api/v1/characters", undefined, "not-a-token")).status).toBe(401);
  });

  it("keeps created characters per account in free slots and deletes them by name", async () => {
    const token = await registered("tovin");
    const other = await registered("sela");
    const made = [];
    for (const name of ["tovin1", "tovin2", "tovin3"]) {
      const created = await call("POST", "/api/v1/characters", { name, avatarPreset: "kesh_female" }, token);
      expect(created.status).toBe(201);
      made.push(created.json.character as Json);
    }
    expect(made.map((c) => [c.name, c.slotIndex, c.avatarPreset])).toEqual([
      ["tovin1", 1, "kesh_female"],
      ["tovin2", 2, "kesh_female"],
      ["tovin3", 3, "kesh_female"],
    ]);
    expect((await call("POST", "/api/v1/characters", { name: "tovin4", avatarPreset: "kesh_male" }, token)).status).toBe(409);
    expect((await call("POST", "/api/v1/characters", { name: "tovin1", avatarPreset: "kesh_male" }, other)).status).toBe(409);
    expect((await call("GET", "/api/v1/characters", undefined, other)).json.characters).toEqual([]);

    const second = made[1]!;
    expect((await call("DELETE", `/api/v1/characters/${second.id}`, { confirmName: "wrong" }, token)).status).toBe(400);
    const deleted = await call("DELETE", `/api/v1/characters/${second.id}`, { confirmName: "tovin2" }, token);
    expect(deleted.json.remainingCharacters.map((c: Json) => c.name)).toEqual(["tovin1", "tovin3"]);
    const again = await call("POST", "/api/v1/characters", { name: "tovin5", avatarPreset: "kesh_male" }, token);
    expect(again.json.character.slotIndex).toBe(2);
    const listed = await call("GET", "/api/v1/characters", undefined, token);
    expect(listed.json.characters.map((c: Json) => c.name)).toEqual(["tovin1", "tovin5", "tovin3"]);
  });

  it("seats the entered character under its own name and delivers chat to the whole room", async () => {
    const token = await registered("ardo");
    const character = (await call("POST", "/api/v1/characters", { name: "ardo1", avatarPreset: "kesh_male" }, token)).json.character as Json;
    expect((await call("POST", "/api/v1/world/enter", { characterId: "8a1b2c3d-4e5f-4a6b-9c7d-8e9f0a1b2c3d" }, token)).status).toBe(404);
    const room = await seated(token, character.id);
    const lines = collect(room, "chat_message");
    try {
      const state = room.state as { players?: Map<string, { name: string }> };
      await expect.poll(() => state.players?.get(room.sessionId)?.name).toBe("ardo1");
      room.send("chat_send", { channel: "world", content: "hello velmora" });
      room.send("chat_send", { channel: "normal", content: "" });
      await expect.poll(() => lines.length).toBe(1);
      expect(lines[0]).toMatchObject({ channel: "global", senderName: "ardo1", senderCharacterId: character.id, content: "hello velmora" });
    } finally {
      await room.leave();
    }
  });

  it("plays a wild battle out by the actions sent: three moves win it, running ends it at once", async () => {
    const token = await registered("brin");
    const character = (await call("POST", "/api/v1/characters", { name: "brin1", avatarPreset: "kesh_male" }, token)).json.character as Json;
    const world = await seated(token, character.id);
    const battleOf = async () => {
      const started = new Promise<Json>((resolve) => world.onMessage("battle_started", resolve));
      await server.startBattle(world.sessionId);
      const battle = await new Client(server.wsBaseUrl).consumeSeatReservation((await started).seatReservation);
      return { battle, states: collect(battle, "battle_state"), errors: collect(battle, "battle_error") };
    };
    try {
      const won = await battleOf();
      await expect.poll(() => won.states.length).toBe(1);
      expect(won.states[0]).toMatchObject({ p1Name: "brin1", phase: "active" });
      won.battle.send("battle_action", { actionType: "switch", partySlotIndex: 2 });
      await expect.poll(() => won.errors.length).toBe(1);
      for (let k = 0; k < 3; k++) won.battle.send("battle_action", { actionType: "move", moveSlotIndex: 1 });
      await expect.poll(() => won.states.length).toBe(4);
      const rows = won.states.map((s) => [s.phase, s.p2Active.hpPercent, s.ownParty[0].currentHp, s.settlement?.outcome ?? null]);
      expect(rows).toEqual([
        ["active", 100, 20, null],
        ["active", 60, 17, null],
        ["active", 20, 14, null],
        ["finished", 0, 14, "p1_win"],
      ]);
      expect(won.states[1]!.eventsLog.slice(-3)).toEqual([
        "焰崽 发动了攻击！",
        "野生的小鸟 受到了 40% 的伤害。",
        "野生的小鸟 发起了攻击！焰崽 失去了 3 点 HP。",
      ]);
      expect(won.states[1]!.lastTurnDamageEvents.map((e: Json) => [e.side, e.remainingHpPercent])).toEqual([["p2", 60], ["p1", 85]]);
      expect(won.states[3]!.eventsLog.at(-1)).toBe("野生的小鸟 倒下了！");

      const fled = await battleOf();
      await expect.poll(() => fled.states.length).toBe(1);
      fled.battle.send("battle_action", { actionType: "bag_item", itemId: 17 });
      fled.battle.send("battle_action", { actionType: "run" });
      await expect.poll(() => fled.states.length).toBe(3);
      expect(fled.states.map((s) => [s.phase, s.settlement?.outcome ?? null])).toEqual([["active", null], ["active", null], ["finished", "escaped"]]);
      expect(fled.states[2]!.eventsLog.at(-1)).toBe("成功逃走了！");
    } finally {
      await world.leave();
    }
  });
});
