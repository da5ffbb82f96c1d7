import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { validate, type Violation } from "./receipt";
import {
  guildCreateRequestSchema,
  guildInvitationRequestSchema,
  guildMotdRequestSchema,
  guildOverviewSchema,
  guildRoleChangeRequestSchema,
  guildRoleLabels,
  guildSchema,
  GuildRole,
} from "./guild";
import { guildFixture, guildInviteFixture, guildOverviewFixture, ids } from "../../tests/server/fixtures";

function firstViolation(schema: z.ZodType, value: unknown): Violation | undefined {
  const result = validate(schema, value);
  return result.ok ? undefined : result.violations[0];
}

describe("records", () => {
  it("accepts an overview with a guild and one without", () => {
    expect(validate(guildOverviewSchema, guildOverviewFixture())).toEqual({ ok: true, value: guildOverviewFixture() });
    expect(validate(guildOverviewSchema, { ...guildOverviewFixture(), guild: null, incomingInvites: [guildInviteFixture()] }).ok).toBe(true);
  });

  it.each([
    [{ tag: "A" }, "tag"],
    [{ tag: "ABCDE" }, "tag"],
    [{ name: "晨" }, "name"],
    [{ motto: "m".repeat(201) }, "motto"],
    [{ maxMembers: 501 }, "maxMembers"],
    [{ memberCount: 0 }, "memberCount"],
    [{ myRole: "founder" }, "myRole"],
    [{ createdAtIso: "2025-01-02" }, "createdAtIso"],
  ])("refuses a guild with %j", (change, path) => {
    expect(firstViolation(guildSchema, { ...guildFixture(), ...change })?.path).toBe(path);
  });

  it("labels the roles in Chinese", () => {
    expect(GuildRole.values.map((role) => guildRoleLabels[role])).toEqual(["会长", "副会长", "成员"]);
  });
});

describe("request bodies", () => {
  it("trims the new guild's texts and fills an empty motto", () => {
    expect(validate(guildCreateRequestSchema, { name: " 晨星会 ", tag: " MS " })).toEqual({
      ok: true,
      value: { name: "晨星会", tag: "MS", motto: "" },
    });
    expect(firstViolation(guildCreateRequestSchema, { name: "晨星会", tag: " M " })?.path).toBe("tag");
  });

  it("needs an invitee", () => {
    expect(firstViolation(guildInvitationRequestSchema, {})?.message).toBe("必须指定被邀请角色 ID 或角色名");
    expect(validate(guildInvitationRequestSchema, { targetCharacterId: ids.friend }).ok).toBe(true);
  });

  it("moves leadership only by transfer", () => {
    expect(validate(guildRoleChangeRequestSchema, { role: "officer" }).ok).toBe(true);
    expect(validate(guildRoleChangeRequestSchema, { role: "leader" }).ok).toBe(false);
  });

  it("limits the message of the day to 200 characters after trimming", () => {
    expect(validate(guildMotdRequestSchema, { motto: ` ${"m".repeat(200)} ` }).ok).toBe(true);
    expect(validate(guildMotdRequestSchema, { motto: "m".repeat(201) }).ok).toBe(false);
  });
});
