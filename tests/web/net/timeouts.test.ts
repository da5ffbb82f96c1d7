import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { Room } from "@colyseus/sdk";
import { endpointOverrideStorageKey } from "../../../web/net/endpoint";
import { loginAccount } from "../../../web/net/restClient";
import { mapBundleCache } from "../../../web/net/mapBundleCache";
import { joinedWithin, leaveRoom } from "../../../web/net/roomWaits";
import {
  mapBundleFetchTimeoutMs,
  restRequestTimeoutMs,
  roomJoinTimeoutMs,
  roomLeaveTimeoutMs,
  worldEntryTimeoutMs,
  worldReadyTimeoutMs,
} from "../../../web/net/timedFetch";
import { enterWorld, type WorldSession, type WorldSessionCallbacks } from "../../../web/net/worldSession";
import type { Character } from "../../../web/protocol/account";
import { accessToken, characterFixture } from "../../server/fixtures";
import { MemoryStorage } from "../support/memoryStorage";
import { stalledAnswer, startStandInServer, type StandInServer } from "../../server/standInServer";

let server: StandInServer;

beforeAll(async () => {
  server = await startStandInServer();
  const storage = new MemoryStorage();
  storage.setItem(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: "" }));
  vi.stubGlobal("localStorage", storage);
});

afterAll(async () => {
  vi.unstubAllGlobals();
  await server.stop();
});

beforeEach(() => {
  server.reset();
  mapBundleCache.clear();
});

afterEach(() => {
  vi.useRealTimers();
});

/** Only the page's own deadlines are faked; sockets and the stand-in keep running. */
const fakeDeadlines = () => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });

/** Lets real I/O run until the condition holds. */
async function until(condition: () => boolean): Promise<void> {
  const giveUpAt = performance.now() + 5000;
  while (!condition() && performance.now() < giveUpAt) await new Promise((resolve) => setImmediate(resolve));
  expect(condition()).toBe(true);
}

/** Settles to the value or the error, and tells whether it has settled yet. */
function watch<T>(promise: Promise<T>) {
  const state: { settled: boolean; outcome?: unknown } = { settled: false };
  promise.then(
    (value) => Object.assign(state, { settled: true, outcome: value }),
    (error: unknown) => Object.assign(state, { settled: true, outcome: error }),
  );
  return state;
}

const timeoutText = (ms: number) => `服务器 ${ms / 1000} 秒内没有响应，请检查网络或服务器地址后重试`;

const callbacks = (calls: unknown[][]): WorldSessionCallbacks => {
  const note = (name: string) => (...args: unknown[]) => void calls.push([name, ...args]);
  return {
    onSnapshotChange: () => undefined,
    onConnectionStatusChange: note("status"),
    onMoveRejected: note("rejected"),
    onToastMessage: note("toast"),
    onDisconnected: note("disconnected"),
    onKickedByDuplicateLogin: note("kicked"),
  };
};

const entry = (calls: unknown[][] = []) =>
  enterWorld({
    accessToken,
    character: characterFixture() as Character,
    httpBaseUrl: server.httpBaseUrl,
    wsBaseUrl: server.wsBaseUrl,
    callbacks: callbacks(calls),
  });

describe("requests to a server that does not answer", () => {
  it.each<[string, () => Promise<unknown>, number]>([
    ["a login", () => loginAccount({ username: "kesh_trainer", password: "hunter22!" }), restRequestTimeoutMs],
    ["a world entry", () => entry(), worldEntryTimeoutMs],
    ["a map fetch", () => mapBundleCache.getOrFetch("MAP_ROUTE2", accessToken, server.httpBaseUrl), mapBundleFetchTimeoutMs],
  ])("%s fails with a message once its allowance is over", async (_what, call, allowance) => {
    fakeDeadlines();
    server.script(stalledAnswer);
    const pending = watch(call());
    await until(() => server.requests.length === 1);
    await vi.advanceTimersByTimeAsync(allowance - 1);
    expect(pending.settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await until(() => pending.settled);
    expect(pending.outcome).toMatchObject({ name: "NetworkTimeoutError", message: timeoutText(allowance) });
    expect(mapBundleCache.inFlight.size).toBe(0);
  });

  it("ends a transfer whose map never arrives like a failed transfer", async () => {
    // not fetched ahead, so the transfer has to ask for it
    server.maps.refuse("MAP_ROUTE2", { status: 503, json: {} });
    const calls: unknown[][] = [];
    let session: WorldSession | undefined = await entry(calls);
    try {
      await until(() => calls.some(([name, status]) => name === "status" && status === "connected"));
      await until(() => mapBundleCache.inFlight.size === 0);
      fakeDeadlines();
      server.script(stalledAnswer);
      await server.transfer("MAP_ROUTE2", { includeBundle: false });
      await until(() => calls.some(([, status]) => status === "transferring"));
      await until(() => server.requests.some((r) => r.url === "/api/v1/maps/MAP_ROUTE2"));
      await vi.advanceTimersByTimeAsync(mapBundleFetchTimeoutMs);
      await until(() => calls.some(([name]) => name === "disconnected"));
      expect(calls.filter(([name]) => name !== "status")).toEqual([
        ["toast", `切换地图分线失败: ${timeoutText(mapBundleFetchTimeoutMs)}`, "warning"],
        ["disconnected", 4002, "MAP_TRANSFER_FAILED"],
      ]);
    } finally {
      vi.useRealTimers();
      await session?.logout();
      session = undefined;
    }
  });
});

describe("a map's room that never says it is ready", () => {
  it("ends the transfer like a failed one and leaves that room", async () => {
    const calls: unknown[][] = [];
    let session: WorldSession | undefined = await entry(calls);
    try {
      await until(() => calls.some(([name, status]) => name === "status" && status === "connected"));
      const firstRoom = session.getCurrentRoom()?.roomId;
      fakeDeadlines();
      server.withholdWorldReady(true);
      await server.transfer("MAP_ROUTE1");
      await until(() => (session?.getCurrentRoom()?.roomId ?? firstRoom) !== firstRoom);
      await vi.advanceTimersByTimeAsync(worldReadyTimeoutMs - 1);
      expect(calls.some(([name]) => name === "disconnected")).toBe(false);
      await vi.advanceTimersByTimeAsync(1);
      expect(calls.filter(([name]) => name !== "status")).toEqual([
        ["toast", `切换地图分线失败: ${timeoutText(worldReadyTimeoutMs)}`, "warning"],
        ["disconnected", 4002, "MAP_TRANSFER_FAILED"],
      ]);
      expect(calls.filter(([name]) => name === "status").map(([, status]) => status)).toEqual(["connected", "transferring"]);
      vi.useRealTimers();
      await until(() => server.sessions().length === 0);
      expect(session?.getCurrentRoom()).toBeUndefined();
    } finally {
      vi.useRealTimers();
      await session?.logout();
      session = undefined;
    }
  });
});

describe("rooms that do not answer", () => {
  /** A room whose server never confirms anything. */
  function silentRoom() {
    const room = {
      reconnection: { enabled: true },
      connection: { isOpen: true, close: vi.fn() },
      leave: vi.fn(() => new Promise<number>(() => undefined)),
      onReconnect: vi.fn(),
    };
    return room;
  }

  it("stops waiting for a leave after its allowance and closes the connection", async () => {
    fakeDeadlines();
    const room = silentRoom();
    const left = watch(leaveRoom(room as unknown as Room));
    await vi.advanceTimersByTimeAsync(roomLeaveTimeoutMs - 1);
    expect(left.settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(left.settled).toBe(true);
    expect(room.connection.close).toHaveBeenCalledOnce();
    expect(room.reconnection.enabled).toBe(false);
  });

  it("gives up a join after its allowance and leaves the room should it come later", async () => {
    fakeDeadlines();
    let arrive: (room: Room) => void = () => undefined;
    const joined = watch(joinedWithin(new Promise<Room>((resolve) => (arrive = resolve))));
    await vi.advanceTimersByTimeAsync(roomJoinTimeoutMs);
    expect(joined.outcome).toMatchObject({ name: "NetworkTimeoutError", message: timeoutText(roomJoinTimeoutMs) });
    const late = silentRoom();
    late.leave.mockResolvedValue(4000);
    arrive(late as unknown as Room);
    await vi.advanceTimersByTimeAsync(0);
    expect(late.leave).toHaveBeenCalledWith(true);
  });
});
