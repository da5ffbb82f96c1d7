import { describe, expect, it } from "vitest";
import { receiveLenient, validate } from "./receipt";
import {
  battleActionSchema,
  battleActiveSummarySchema,
  battleServerMessageReceipt,
  battleSettlementSchema,
  battleStartedMessageSchema,
  battleStateSchema,
  BattleServerMessageType,
  pvpChallengeInviteSchema,
  pvpChallengeSendRequestSchema,
  readBattleError,
} from "./battle";
import { ids } from "../../tests/server/fixtures";
import {
  battleActiveSummaryFixture,
  battleSettlementFixture,
  battleStartedFixture,
  battleStateFixture,
  damageEventFixture,
  pvpChallengeInviteFixture,
} from "../../tests/server/roomFixtures";

describe("battle_state", () => {
  it("fills the forfeit rule and the damage events when absent", () => {
    expect(receiveLenient(battleStateSchema, battleStateFixture())).toMatchObject({
      canForfeit: false,
      minForfeitTurn: 2,
      lastTurnDamageEvents: [],
    });
  });

  it("keeps given values and a finished settlement", () => {
    const finished = {
      ...battleStateFixture(),
      phase: "finished",
      requestState: "finished",
      canForfeit: true,
      minForfeitTurn: 5,
      lastTurnDamageEvents: [damageEventFixture()],
      turnDeadlineAtMs: null,
      settlement: battleSettlementFixture(),
    };
    expect(receiveLenient(battleStateSchema, finished)).toEqual({
      ...finished,
      usableBagItems: [{ ...battleStateFixture().usableBagItems[0], destroyable: true, tradeable: true }],
    });
  });

  it("leaves the party, bag and hotbar out for a spectator", () => {
    const { ownParty: _p, usableBagItems: _b, battleHotbarSlots: _h, ...spectator } = { ...battleStateFixture(), role: "spectator" };
    const received = receiveLenient(battleStateSchema, spectator);
    expect(received).toBeDefined();
    expect(received && "ownParty" in received).toBe(false);
  });

  it.each([
    ["an active summary at 100.5 %", { p2Active: { ...battleActiveSummaryFixture(), hpPercent: 100.5 } }],
    ["a phase other than active and finished", { phase: "paused" }],
    ["a request state of its own", { requestState: "item" }],
    ["a missing deadline key", { turnDeadlineAtMs: undefined }],
    ["a zero deadline", { turnDeadlineAtMs: 0 }],
    ["a minimum forfeit turn of 0", { minForfeitTurn: 0 }],
    ["a total count of 0", { p1TotalCount: 0 }],
    ["a null forfeit flag", { canForfeit: null }],
  ])("drops a snapshot with %s", (_, change) => {
    expect(receiveLenient(battleStateSchema, { ...battleStateFixture(), ...change })).toBeUndefined();
  });

  it("reads an active summary without types as an empty list, with fractional percentages", () => {
    const { types: _, ...summary } = { ...battleActiveSummaryFixture(), hpPercent: 33.3 };
    expect(validate(battleActiveSummarySchema, summary)).toEqual({ ok: true, value: { ...summary, types: [] } });
  });

  it.each([
    [{ outcome: "draw" }],
    [{ winnerRole: "spectator" }],
    [{ rewardItemAwarded: 0 }],
    [{ blackoutRespawnMapId: "MAP_NOWHERE" }],
  ])("refuses a settlement with %j", (change) => {
    expect(validate(battleSettlementSchema, { ...battleSettlementFixture(), ...change }).ok).toBe(false);
  });
});

describe("battle announcements and challenges", () => {
  it("accepts a wild battle without a level mode", () => {
    expect(receiveLenient(battleStartedMessageSchema, battleStartedFixture())).toEqual(battleStartedFixture());
  });

  it.each([
    [{ battleTicket: "1234567" }],
    [{ kind: "raid" }],
    [{ opponentName: "" }],
    [{ seatReservation: "seat" }],
  ])("drops a battle announcement with %j", (change) => {
    expect(receiveLenient(battleStartedMessageSchema, { ...battleStartedFixture(), ...change })).toBeUndefined();
  });

  it("checks a challenge invitation", () => {
    expect(receiveLenient(pvpChallengeInviteSchema, pvpChallengeInviteFixture())).toEqual(pvpChallengeInviteFixture());
    expect(receiveLenient(pvpChallengeInviteSchema, { ...pvpChallengeInviteFixture(), challengeId: "short" })).toBeUndefined();
    expect(receiveLenient(pvpChallengeInviteSchema, { ...pvpChallengeInviteFixture(), levelMode: "flat_100" })).toBeUndefined();
  });

  it("means flat_50 when a challenge names no level mode", () => {
    expect(validate(pvpChallengeSendRequestSchema, { targetCharacterId: ids.friend })).toEqual({
      ok: true,
      value: { targetCharacterId: ids.friend, levelMode: "flat_50" },
    });
  });
});

describe("battle_action", () => {
  it.each([
    [{ actionType: "run", moveSlotIndex: 1 }, { actionType: "run" }],
    [{ actionType: "forfeit" }, { actionType: "forfeit" }],
    [{ actionType: "move", moveSlotIndex: 4 }, { actionType: "move", moveSlotIndex: 4 }],
    [{ actionType: "bag_item", itemId: 17 }, { actionType: "bag_item", itemId: 17 }],
    [{ actionType: "hotbar_slot", slotIndex: 9, targetPartySlotIndex: 6 }, { actionType: "hotbar_slot", slotIndex: 9, targetPartySlotIndex: 6 }],
  ])("shape %j reads as %j", (body, expected) => {
    expect(validate(battleActionSchema, body)).toEqual({ ok: true, value: expected });
  });

  it.each([
    [{ actionType: "move", moveSlotIndex: 5 }],
    [{ actionType: "switch", partySlotIndex: 0 }],
    [{ actionType: "catch" }],
    [{}],
  ])("refuses %j", (body) => {
    expect(validate(battleActionSchema, body).ok).toBe(false);
  });
});

describe("battle-room messages", () => {
  it("lists the server's messages with their receipt", () => {
    expect(BattleServerMessageType.values).toEqual(["battle_state", "battle_error"]);
    expect(battleServerMessageReceipt).toEqual({ battle_state: "lenient", battle_error: "fields" });
  });

  it.each([
    [{ message: "现在不能逃跑" }, "现在不能逃跑"],
    [{ message: 7 }, "战斗指令无效"],
    [{}, "战斗指令无效"],
    [null, "战斗指令无效"],
  ])("reads battle_error %j", (raw, message) => {
    expect(readBattleError(raw)).toEqual({ message });
  });
});
