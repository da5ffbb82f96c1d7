import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { validate, type Violation } from "./receipt";
import {
  blockCreateRequestSchema,
  friendEntrySchema,
  respondActionRequestSchema,
  socialOverviewSchema,
  socialPreferencesSchema,
  socialPreferencesUpdateRequestSchema,
  targetCharacterRequestSchema,
} from "./social";
import { ids, socialOverviewFixture } from "../../tests/server/fixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

const friend = socialOverviewFixture().friends[0]!;

describe("records", () => {
  it("accepts the overview", () => {
    expect(validate(socialOverviewSchema, socialOverviewFixture())).toEqual({ ok: true, value: socialOverviewFixture() });
  });

  it("fills absent preferences with false", () => {
    expect(validate(socialPreferencesSchema, {})).toEqual({
      ok: true,
      value: { autoRejectFriendRequests: false, autoRejectGuildInvites: false, autoRejectDuelRequests: false },
    });
  });

  it.each([
    ["2025-01-02T03:04:05+08:00", false],
    ["2025-01-02T03:04:05", false],
    ["2025-01-02T03:04Z", false],
    ["2025-01-02T03:04:05Z", true],
    ["2025-01-02T03:04:05.123456Z", true],
  ])("takes %s as the friendship time: %s", (sinceIso, valid) => {
    expect(validate(friendEntrySchema, { ...friend, sinceIso }).ok).toBe(valid);
  });

  it.each([
    [{ characterName: "" }, "characterName"],
    [{ characterName: "n".repeat(17) }, "characterName"],
    [{ channelId: 100 }, "channelId"],
    [{ mapId: undefined }, "mapId"],
  ])("refuses a friend with %j", (change, path) => {
    expect(firstViolation(friendEntrySchema, { ...friend, ...change })?.path).toBe(path);
  });

  it("takes null map and channel for an offline friend", () => {
    expect(validate(friendEntrySchema, { ...friend, online: false, mapId: null, channelId: null }).ok).toBe(true);
  });
});

describe("request bodies", () => {
  it("needs at least one preference flag", () => {
    expect(firstViolation(socialPreferencesUpdateRequestSchema, {})?.message).toBe("至少需要提供一项防打扰偏好设置");
    expect(validate(socialPreferencesUpdateRequestSchema, { autoRejectDuelRequests: true })).toEqual({
      ok: true,
      value: { autoRejectDuelRequests: true },
    });
    expect(validate(socialPreferencesUpdateRequestSchema, { autoRejectGuildInvites: false }).ok).toBe(true);
  });

  it("needs a target id or name", () => {
    expect(firstViolation(targetCharacterRequestSchema, {})?.message).toBe("必须指定目标角色 ID 或角色名");
    expect(validate(targetCharacterRequestSchema, { targetCharacterName: " 莉娜 " })).toEqual({
      ok: true,
      value: { targetCharacterName: "莉娜" },
    });
    expect(validate(targetCharacterRequestSchema, { targetCharacterId: ids.friend }).ok).toBe(true);
  });

  it("trims a blank target name to empty, which fails its length rule rather than the target rule", () => {
    const violation = firstViolation(targetCharacterRequestSchema, { targetCharacterName: "   " });
    expect(violation?.path).toBe("targetCharacterName");
    expect(violation?.message).not.toBe("必须指定目标角色 ID 或角色名");
  });

  it("refuses a target id that is not a uuid", () => {
    expect(firstViolation(targetCharacterRequestSchema, { targetCharacterId: "莉娜" })?.path).toBe("targetCharacterId");
  });

  it("needs a block target and fills an empty reason", () => {
    expect(firstViolation(blockCreateRequestSchema, { reason: "刷屏" })?.message).toBe("必须指定待拉黑的目标角色 ID 或角色名");
    expect(validate(blockCreateRequestSchema, { targetCharacterId: ids.blocked })).toEqual({
      ok: true,
      value: { targetCharacterId: ids.blocked, reason: "" },
    });
    expect(firstViolation(blockCreateRequestSchema, { targetCharacterId: ids.blocked, reason: "r".repeat(121) })?.path).toBe("reason");
  });

  it.each([["accept"], ["decline"], ["cancel"]])("accepts the answer %s", (action) => {
    expect(validate(respondActionRequestSchema, { action }).ok).toBe(true);
  });

  it("refuses another answer", () => {
    expect(validate(respondActionRequestSchema, { action: "ignore" }).ok).toBe(false);
  });
});

