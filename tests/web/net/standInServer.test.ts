import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { Client, type Room } from "@colyseus/sdk";
import { accessToken, ids } from "../../server/fixtures";
import { startStandInServer, type StandInServer } from "../../server/standInServer";

let server: StandInServer;

beforeAll(async () => {
  server = await startStandInServer();
});

afterAll(async () => {
  await server.stop();
});

function enterWorld(body: Record<string, unknown>): Promise<Response> {
  return fetch(`${server.httpBaseUrl}/api/v1/world/enter`, {
    method: "POST",
    headers: { "content-type": "application/json", authorization: `Bearer ${accessToken}` },
    body: JSON.stringify(body),
  });
}

describe("stand-in game server", () => {
  it("listens on loopback with a WebSocket base on the same port", () => {
    expect(server.httpBaseUrl).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
    expect(server.wsBaseUrl).toBe(server.httpBaseUrl.replace("http:", "ws:"));
  });

  it("answers CORS preflights for the REST interface", async () => {
    const preflight = await fetch(`${server.httpBaseUrl}/api/v1/characters/x/guild/motd`, {
      method: "OPTIONS",
      headers: {
        origin: "http://app.local",
        "access-control-request-method": "PATCH",
        "access-control-request-headers": "authorization, content-type",
      },
    });
    expect(preflight.status).toBe(204);
    expect(preflight.headers.get("access-control-allow-origin")).toBe("http://app.local");
    expect(preflight.headers.get("access-control-allow-methods")).toContain("PATCH");
    expect(preflight.headers.get("access-control-allow-headers")?.toLowerCase()).toContain("authorization");
  });

  it("seats an entered character in the world room of its map and logs what it sends", async () => {
    const entered = await enterWorld({ characterId: ids.character, preferredChannelId: 2 });
    expect(entered.status).toBe(200);
    const answer = (await entered.json()) as { seatReservation: Parameters<Client["consumeSeatReservation"]>[0]; resolvedChannelId: number };
    expect(answer.resolvedChannelId).toBe(2);

    const room: Room = await new Client(server.wsBaseUrl).consumeSeatReservation(answer.seatReservation);
    try {
      const ready = await new Promise((resolve) => room.onMessage("world_ready", resolve));
      expect(ready).toEqual({ mapId: "MAP_CORVIN_TOWN", channelId: 2, sessionEpoch: 1, devToolsEnabled: false });
      const state = room.state as { players?: Map<string, { characterId: string; name: string }> };
      await expect.poll(() => state.players?.get(room.sessionId)).toMatchObject({ characterId: ids.character, name: "凯什_01" });

      room.send("move", { seq: 1, direction: "up", isRunning: false });
      await expect.poll(() => server.roomMessages.length).toBe(1);
      expect(server.roomMessages[0]).toMatchObject({
        sessionId: room.sessionId,
        type: "move",
        message: { seq: 1, direction: "up", isRunning: false },
      });
    } finally {
      await room.leave();
    }
  });

  it("queues world entry while full and admits a ready ticket", async () => {
    server.setServerFull(true);
    try {
      const queued = await enterWorld({ characterId: ids.character });
      expect(queued.status).toBe(202);
      const ticket = (await queued.json()) as { ticketId: string; queued: boolean; position: number };
      expect(ticket).toMatchObject({ queued: true, position: 2 });

      const poll = () =>
        fetch(`${server.httpBaseUrl}/api/v1/world/queue/${ticket.ticketId}`, {
          headers: { authorization: `Bearer ${accessToken}` },
        }).then((response) => response.json() as Promise<{ status: string }>);
      expect((await poll()).status).toBe("waiting");
      expect((await poll()).status).toBe("ready");

      const admitted = await enterWorld({ characterId: ids.character, queueTicketId: ticket.ticketId });
      expect(admitted.status).toBe(200);
    } finally {
      server.setServerFull(false);
    }
  });

  it("refuses an unknown route and a missing token with an error envelope", async () => {
    const unknown = await fetch(`${server.httpBaseUrl}/api/v1/nowhere`);
    expect(unknown.status).toBe(404);
    expect(await unknown.json()).toEqual({ error: { code: "NOT_FOUND", message: "未知接口" } });
    const anonymous = await fetch(`${server.httpBaseUrl}/api/v1/characters`);
    expect(anonymous.status).toBe(401);
  });

  it("takes control commands over loopback HTTP from another process", async () => {
    const control = (command: string, args: unknown = {}) =>
      fetch(`${server.controlUrl}${command}`, { method: "POST", body: JSON.stringify(args) }).then(async (r) => ({ status: r.status, json: await r.json() }));
    const entered = await enterWorld({ characterId: ids.character });
    const answer = (await entered.json()) as { seatReservation: Parameters<Client["consumeSeatReservation"]>[0] };
    const room: Room = await new Client(server.wsBaseUrl).consumeSeatReservation(answer.seatReservation);
    try {
      await expect.poll(async () => (await control("sessions")).json).toEqual([{ sessionId: room.sessionId, roomName: "world", roomId: room.roomId }]);
      const pushed = new Promise((resolve) => room.onMessage("rpg_error", resolve));
      expect((await control("push", { type: "rpg_error", message: { message: "远程推送" } })).status).toBe(200);
      expect(await pushed).toEqual({ message: "远程推送" });
      room.send("interact_npc", { npcLocalIndex: 2 });
      await expect.poll(async () => (await control("messages")).json).toContainEqual(
        expect.objectContaining({ roomName: "world", type: "interact_npc", message: { npcLocalIndex: 2 } }),
      );
      expect(await control("transfer", {})).toEqual({ status: 400, json: { error: "missing argument targetMapId" } });
      expect((await control("no-such-command")).status).toBe(404);
    } finally {
      await room.leave();
    }
  });

  it("puts another trainer without a client into the client's world room", async () => {
    const entered = await enterWorld({ characterId: ids.character });
    const answer = (await entered.json()) as { seatReservation: Parameters<Client["consumeSeatReservation"]>[0] };
    const room: Room = await new Client(server.wsBaseUrl).consumeSeatReservation(answer.seatReservation);
    try {
      await new Promise((resolve) => room.onMessage("world_ready", resolve));
      server.addPlayer({ characterId: ids.friend, name: "莉娜", x: 3, y: 4, battleMode: "pvp", battleRoomId: "battle-1" });
      const state = room.state as { players?: Map<string, { characterId: string; name: string; battleMode: string }> };
      await expect.poll(() => [...(state.players?.values() ?? [])].map(({ characterId, name, battleMode }) => ({ characterId, name, battleMode }))).toEqual([
        { characterId: ids.character, name: "凯什_01", battleMode: "none" },
        { characterId: ids.friend, name: "莉娜", battleMode: "pvp" },
      ]);
      expect(server.sessions()).toEqual([{ sessionId: room.sessionId, roomName: "world", roomId: room.roomId }]);
    } finally {
      await room.leave();
    }
  });
});
