import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { receiveLenient, validate, type Violation } from "./receipt";
import {
  bagDestroyRequestSchema,
  bagItemSchema,
  bagUseItemRequestSchema,
  hotbarSlotSchema,
  martBuyRequestSchema,
  monsterInstanceSchema,
  partySetFollowerRequestSchema,
  pcBatchMoveRequestSchema,
  pcRenameBoxRequestSchema,
  pcSortBoxesRequestSchema,
  pcStateSchema,
  pcTransferRequestSchema,
  resolveMoveLearnRequestSchema,
  rpgStateSchema,
} from "./rpg";
import { ids } from "../../tests/server/fixtures";
import {
  bagItemFixture,
  hotbarSlotFixture,
  monsterInstanceFixture,
  pcStateFixture,
  rpgStateFixture,
} from "../../tests/server/roomFixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

describe("rpg_state", () => {
  it("accepts the fixture", () => {
    expect(receiveLenient(rpgStateSchema, rpgStateFixture())).toEqual({
      ...rpgStateFixture(),
      bag: [{ ...bagItemFixture(), destroyable: true, tradeable: true }],
    });
  });

  it("fills an absent hotbar, follower id and follower flag", () => {
    const { hotbarSlots: _h, followerVarnokId: _f, followerEnabled: _e, ...bare } = rpgStateFixture();
    expect(receiveLenient(rpgStateSchema, bare)).toMatchObject({ hotbarSlots: [], followerVarnokId: null, followerEnabled: true });
  });

  it("gives every default list its own copy", () => {
    const { hotbarSlots: _, ...bare } = rpgStateFixture();
    const first = receiveLenient(rpgStateSchema, bare);
    first?.hotbarSlots.push(hotbarSlotFixture() as never);
    expect(receiveLenient(rpgStateSchema, bare)?.hotbarSlots).toEqual([]);
  });

  it.each([
    ["a party member of species 650", { party: [{ ...monsterInstanceFixture(), speciesId: 650 }] }],
    ["a bag item of quantity 0", { bag: [{ ...bagItemFixture(), quantity: 0 }] }],
    ["a null hotbar", { hotbarSlots: null }],
    ["a mart price of 0", { currentMartItems: [{ itemId: 4, identifier: "varn_sphere", unitPriceGold: 0 }] }],
    ["an unknown respawn map", { respawnMapId: "MAP_NOWHERE" }],
  ])("drops the whole state for %s", (_, change) => {
    expect(receiveLenient(rpgStateSchema, { ...rpgStateFixture(), ...change })).toBeUndefined();
  });
});

describe("pc_state", () => {
  it("fills an absent box capacity and box names", () => {
    const { boxCapacity: _c, boxNames: _n, ...bare } = pcStateFixture();
    expect(receiveLenient(pcStateSchema, bare)).toEqual({ ...bare, boxCapacity: 30, boxNames: {} });
  });

  it.each([[0], [33]])("drops %d unlocked boxes", (unlockedBoxes) => {
    expect(receiveLenient(pcStateSchema, { ...pcStateFixture(), unlockedBoxes })).toBeUndefined();
  });

  it("accepts 32 unlocked boxes", () => {
    expect(receiveLenient(pcStateSchema, { ...pcStateFixture(), unlockedBoxes: 32 })).toBeDefined();
  });
});

describe("monster records", () => {
  it("keeps optional keys absent and takes null where allowed", () => {
    const withOptions = { ...monsterInstanceFixture(), heldItemId: null, particleEffect: null, friendship: 255, metLevel: 1 };
    expect(validate(monsterInstanceSchema, withOptions)).toEqual({ ok: true, value: withOptions });
    const result = validate(monsterInstanceSchema, monsterInstanceFixture());
    expect(result.ok && Object.keys(result.value)).not.toContain("heldItemId");
  });

  it.each([
    [{ friendship: 256 }, "friendship"],
    [{ boxSlot: 30 }, "boxSlot"],
    [{ partySlot: 7 }, "partySlot"],
    [{ partySlot: undefined }, "partySlot"],
    [{ nature: "" }, "nature"],
    [{ maxHp: 0 }, "maxHp"],
    [{ locationType: "daycare" }, "locationType"],
    [{ moves: [{ moveId: 10, currentPp: 1, maxPp: 0 }] }, "moves.0.maxPp"],
    [{ pendingLearnMoves: [0] }, "pendingLearnMoves.0"],
    [{ stats: { ...monsterInstanceFixture().stats, spe: -1 } }, "stats.spe"],
  ])("refuses %j", (change, path) => {
    expect(firstViolation(monsterInstanceSchema, { ...monsterInstanceFixture(), ...change })?.path).toBe(path);
  });

  it("fills the bag flags and checks the pocket of a hotbar slot", () => {
    expect(validate(bagItemSchema, bagItemFixture())).toEqual({
      ok: true,
      value: { ...bagItemFixture(), destroyable: true, tradeable: true },
    });
    expect(validate(bagItemSchema, { ...bagItemFixture(), destroyable: false }).ok).toBe(true);
    expect(firstViolation(hotbarSlotSchema, { ...hotbarSlotFixture(), category: "tools" })?.path).toBe("category");
    expect(firstViolation(hotbarSlotSchema, { ...hotbarSlotFixture(), slotIndex: 10 })?.path).toBe("slotIndex");
  });
});

describe("world-room requests", () => {
  it.each([
    [pcTransferRequestSchema, { operation: "deposit_to_box", varnokId: ids.lead }, true],
    [pcTransferRequestSchema, { operation: "deposit_to_box", varnokId: ids.lead, boxIndex: 31, boxSlot: 29 }, true],
    [pcTransferRequestSchema, { operation: "deposit_to_box", varnokId: ids.lead, boxIndex: 32 }, false],
    [pcTransferRequestSchema, { operation: "swap", firstVarnokId: ids.lead }, false],
    [pcTransferRequestSchema, { operation: "release", varnokId: ids.lead }, false],
    [partySetFollowerRequestSchema, { action: "hide" }, true],
    [partySetFollowerRequestSchema, { action: "set" }, false],
    [martBuyRequestSchema, { itemId: 4, quantity: 99 }, true],
    [martBuyRequestSchema, { itemId: 4, quantity: 100 }, false],
    [bagDestroyRequestSchema, { itemId: 4, quantity: 9999 }, true],
    [bagDestroyRequestSchema, { itemId: 4, quantity: 10000 }, false],
    [bagUseItemRequestSchema, { itemId: 343, targetVarnokId: ids.lead, replaceMoveSlotIndex: 0 }, true],
    [bagUseItemRequestSchema, { itemId: 17, targetVarnokId: null }, false],
    [pcBatchMoveRequestSchema, { varnokIds: [], targetBoxIndex: 0 }, false],
    [pcBatchMoveRequestSchema, { varnokIds: Array(31).fill(ids.lead), targetBoxIndex: 0 }, false],
    [pcBatchMoveRequestSchema, { varnokIds: Array(30).fill(ids.lead), targetBoxIndex: 31 }, true],
    [pcSortBoxesRequestSchema, { scope: "single_box", criterion: "iv_total", boxIndex: 2 }, true],
    [pcSortBoxesRequestSchema, { scope: "all_boxes", criterion: "weight" }, false],
    [resolveMoveLearnRequestSchema, { varnokId: ids.lead, moveId: 52, decision: "replace", replaceSlotIndex: 3 }, true],
    [resolveMoveLearnRequestSchema, { varnokId: ids.lead, moveId: 52, decision: "forget" }, false],
  ])("%#: %j valid: %s", (schema, body, valid) => {
    expect(validate(schema, body).ok).toBe(valid);
  });

  it.each([
    ["   ", "箱子名称不能为空"],
    ["箱".repeat(21), "箱子名称最多 20 字"],
  ])("refuses the box name %j", (name, message) => {
    expect(firstViolation(pcRenameBoxRequestSchema, { boxIndex: 0, name })?.message).toBe(message);
  });

  it("keeps a box name trimmed", () => {
    expect(validate(pcRenameBoxRequestSchema, { boxIndex: 0, name: " 主力 " })).toEqual({
      ok: true,
      value: { boxIndex: 0, name: "主力" },
    });
  });
});
