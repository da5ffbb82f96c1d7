import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { receiveLenient, validate, type Violation } from "./receipt";
import {
  channelOccupancySchema,
  claimStarterRequestSchema,
  devSetLeadRequestSchema,
  isFollowerSpecies,
  loginQueueStatusSchema,
  loginQueueTicketSchema,
  mapChannelListSchema,
  mapTransferMessageSchema,
  moveRequestSchema,
  serverStatusSchema,
  sessionKickedMessageSchema,
  switchChannelRequestSchema,
  worldEnterRequestSchema,
  worldEnterResponseSchema,
  worldJoinOptionsSchema,
} from "./world";
import {
  accessToken,
  ids,
  mapBundleFixture,
  mapChannelsFixture,
  queueStatusFixture,
  queueTicketFixture,
  serverStatusFixture,
} from "../../tests/server/fixtures";
import { mapTransferFixture, sessionKickedFixture } from "../../tests/server/roomFixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

const seatReservation = { name: "world", sessionId: "s1", roomId: "r1", custom: { deep: [1, { x: null }] } };

function worldEnterAnswer() {
  return { seatReservation, mapId: "MAP_CORVIN_TOWN", resolvedChannelId: 1, mapBundle: mapBundleFixture(), devToolsEnabled: true };
}

describe("world entry", () => {
  it("fills the preferred channel and leaves an absent ticket absent", () => {
    expect(validate(worldEnterRequestSchema, { characterId: ids.character })).toEqual({
      ok: true,
      value: { characterId: ids.character, preferredChannelId: 1 },
    });
  });

  it.each([
    [{ queueTicketId: "1234567" }, "queueTicketId"],
    [{ queueTicketId: "t".repeat(65) }, "queueTicketId"],
    [{ preferredChannelId: 0 }, "preferredChannelId"],
    [{ preferredChannelId: 100 }, "preferredChannelId"],
    [{ preferredChannelId: null }, "preferredChannelId"],
  ])("refuses an entry request with %j", (change, path) => {
    expect(firstViolation(worldEnterRequestSchema, { characterId: ids.character, ...change })?.path).toBe(path);
  });

  it("fills the room's own join options", () => {
    expect(validate(worldJoinOptionsSchema, { accessToken, characterId: ids.character })).toEqual({
      ok: true,
      value: { accessToken, characterId: ids.character, channelId: 1 },
    });
  });

  it("passes the seat reservation through with every key and value", () => {
    const result = validate(worldEnterResponseSchema, worldEnterAnswer());
    expect(result).toEqual({ ok: true, value: worldEnterAnswer() });
    expect(result.ok && result.value.seatReservation).toEqual(seatReservation);
  });

  it.each([
    ["a list as reservation", { seatReservation: [] }, "seatReservation"],
    ["a null reservation", { seatReservation: null }, "seatReservation"],
    ["channel 100", { resolvedChannelId: 100 }, "resolvedChannelId"],
    ["a short content hash", { mapBundle: { ...mapBundleFixture(), contentHash: "1234567" } }, "mapBundle.contentHash"],
    ["no developer flag", { devToolsEnabled: undefined }, "devToolsEnabled"],
  ])("refuses an entry answer with %s", (_, change, path) => {
    expect(firstViolation(worldEnterResponseSchema, { ...worldEnterAnswer(), ...change })?.path).toBe(path);
  });
});

describe("login queue", () => {
  it("accepts a ticket and a status", () => {
    expect(validate(loginQueueTicketSchema, queueTicketFixture("ticket-0001", 3)).ok).toBe(true);
    expect(validate(loginQueueStatusSchema, queueStatusFixture("ticket-0001", "ready", 0)).ok).toBe(true);
  });

  it.each([
    [{ queued: false }, "queued"],
    [{ ticketId: "short" }, "ticketId"],
    [{ position: 0 }, "position"],
    [{ queueLength: 0 }, "queueLength"],
    [{ pollAfterMs: 0 }, "pollAfterMs"],
  ])("refuses a ticket with %j", (change, path) => {
    expect(firstViolation(loginQueueTicketSchema, { ...queueTicketFixture("ticket-0001", 3), ...change })?.path).toBe(path);
  });

  it("refuses a status outside waiting, ready and expired", () => {
    expect(firstViolation(loginQueueStatusSchema, queueStatusFixture("ticket-0001", "done" as "ready", 0))?.path).toBe("status");
  });
});

describe("channels and server status", () => {
  it("reads an absent channel capacity as 60", () => {
    expect(validate(channelOccupancySchema, { channelId: 2, onlineCount: 0 })).toEqual({
      ok: true,
      value: { channelId: 2, onlineCount: 0, maxClients: 60 },
    });
    expect(firstViolation(channelOccupancySchema, { channelId: 2, onlineCount: 0, maxClients: 0 })?.path).toBe("maxClients");
    expect(validate(mapChannelListSchema, mapChannelsFixture("MAP_ROUTE1")).ok).toBe(true);
  });

  it.each([
    [{ status: "offline" }, "status"],
    [{ serverName: "" }, "serverName"],
    [{ maxConcurrentSessions: 0 }, "maxConcurrentSessions"],
    [{ channels: [{ ...serverStatusFixture().channels[0], loadLevel: "extreme" }] }, "channels.0.loadLevel"],
  ])("refuses a server status with %j", (change, path) => {
    expect(firstViolation(serverStatusSchema, { ...serverStatusFixture(), ...change })?.path).toBe(path);
  });
});

describe("world-room records", () => {
  it("accepts a map transfer with or without a bundle", () => {
    const { mapBundle: _, ...bare } = mapTransferFixture();
    expect(receiveLenient(mapTransferMessageSchema, mapTransferFixture())).toEqual(mapTransferFixture());
    expect(receiveLenient(mapTransferMessageSchema, bare)).toEqual(bare);
  });

  it("drops a map transfer with a seven-character ticket", () => {
    expect(receiveLenient(mapTransferMessageSchema, { ...mapTransferFixture(), transferTicket: "1234567" })).toBeUndefined();
  });

  it.each([
    [{ code: 4000 }],
    [{ reason: "KICKED" }],
    [{ supersededByEpoch: 0 }],
  ])("drops a session kick with %j", (change) => {
    expect(receiveLenient(sessionKickedMessageSchema, { ...sessionKickedFixture(), ...change })).toBeUndefined();
  });

  it("accepts a session kick", () => {
    expect(receiveLenient(sessionKickedMessageSchema, sessionKickedFixture())).toEqual(sessionKickedFixture());
  });
});

describe("world-room requests", () => {
  it("fills the flags of a step and of a developer lead change", () => {
    expect(validate(moveRequestSchema, { seq: 1, direction: "left" })).toEqual({
      ok: true,
      value: { seq: 1, direction: "left", isRunning: false },
    });
    expect(validate(devSetLeadRequestSchema, { speciesId: 649 })).toEqual({ ok: true, value: { speciesId: 649, isShiny: false } });
  });

  it.each([
    [claimStarterRequestSchema, { starterSpeciesId: 4 }, true],
    [claimStarterRequestSchema, { starterSpeciesId: 2 }, false],
    [switchChannelRequestSchema, { targetChannelId: 99 }, true],
    [switchChannelRequestSchema, { targetChannelId: 100 }, false],
    [devSetLeadRequestSchema, { speciesId: 650 }, false],
    [moveRequestSchema, { seq: -1, direction: "up" }, false],
  ])("%#: %j valid: %s", (schema, body, valid) => {
    expect(validate(schema, body).ok).toBe(valid);
  });
});

describe("follower species", () => {
  it.each([
    [1, true],
    [493, true],
    [494, false],
    [0, false],
    [12.5, false],
  ])("lead %d has a ground follower: %s", (lead, visible) => {
    expect(isFollowerSpecies(lead)).toBe(visible);
  });
});
