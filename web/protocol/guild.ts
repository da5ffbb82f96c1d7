/** Guilds: the overview, members, invitations and the leader's requests. */
import { z } from "zod";
import { MapId } from "./enums";
import { datetime, enumeration, int, onFirstUse, record, refineRecord, text, uuid, type EnumValue, type RecordOf } from "./receipt";
import { channelIdRule } from "./world";
import { characterNameField, namesTarget, targetCharacterFields } from "./social";

export const GuildRole = enumeration(["leader", "officer", "member"]);
export type GuildRole = EnumValue<typeof GuildRole>;

export const guildRoleLabels: Readonly<Record<GuildRole, string>> = Object.freeze({
  leader: "会长",
  officer: "副会长",
  member: "成员",
});

/** Leadership moves only by transfer. */
/** Leaders and officers edit the message of the day and invite. */
export const canManageGuild = (role: GuildRole): boolean => role === "leader" || role === "officer";

export const AssignableGuildRole = enumeration(["officer", "member"]);
export type AssignableGuildRole = EnumValue<typeof AssignableGuildRole>;

export const GuildInviteAction = enumeration(["accept", "decline"]);
export type GuildInviteAction = EnumValue<typeof GuildInviteAction>;

const guildNameField = text({ min: 2, max: 24 });
const guildTagField = text({ min: 2, max: 4 });

// ---------------------------------------------------------------- records

export const guildMemberSchema = onFirstUse(() => record({
  characterId: uuid(),
  characterName: characterNameField,
  role: GuildRole.schema,
  online: z.boolean(),
  mapId: MapId.schema.nullable(),
  channelId: channelIdRule.nullable(),
  joinedAtIso: datetime(),
}));
export type GuildMember = RecordOf<typeof guildMemberSchema>;

export const guildInviteSchema = onFirstUse(() => record({
  inviteId: uuid(),
  guildId: uuid(),
  guildName: guildNameField,
  guildTag: guildTagField,
  inviterCharacterId: uuid(),
  inviterCharacterName: characterNameField,
  inviteeCharacterId: uuid(),
  inviteeCharacterName: characterNameField,
  expiresAtIso: datetime(),
  createdAtIso: datetime(),
}));
export type GuildInvite = RecordOf<typeof guildInviteSchema>;

export const guildSchema = onFirstUse(() => record({
  id: uuid(),
  name: guildNameField,
  tag: guildTagField,
  motto: text({ max: 200 }),
  leaderCharacterId: uuid(),
  maxMembers: int({ min: 2, max: 500 }),
  memberCount: int({ min: 1 }),
  /** the caller's role */
  myRole: GuildRole.schema,
  createdAtIso: datetime(),
  members: z.array(guildMemberSchema),
  outgoingInvites: z.array(guildInviteSchema),
}));
export type Guild = RecordOf<typeof guildSchema>;

export const guildOverviewSchema = onFirstUse(() => record({
  characterId: uuid(),
  /** null: not in a guild */
  guild: guildSchema.nullable(),
  incomingInvites: z.array(guildInviteSchema),
  /** the gold a new guild costs */
  createCostGold: int({ min: 0 }),
}));
export type GuildOverview = RecordOf<typeof guildOverviewSchema>;

// ---------------------------------------------------------------- request bodies

const mottoRule = text({ trim: true, max: 200 });

export const guildCreateRequestSchema = onFirstUse(() => record({
  name: text({ trim: true, min: 2, max: 24 }),
  tag: text({ trim: true, min: 2, max: 4 }),
  motto: mottoRule.default(""),
}));
export type GuildCreateRequest = z.input<typeof guildCreateRequestSchema>;

export const guildInvitationRequestSchema = onFirstUse(() => refineRecord(
  record(targetCharacterFields),
  namesTarget,
  "必须指定被邀请角色 ID 或角色名",
));
export type GuildInvitationRequest = z.input<typeof guildInvitationRequestSchema>;

export const guildInviteAnswerRequestSchema = onFirstUse(() => record({ action: GuildInviteAction.schema }));
export type GuildInviteAnswerRequest = z.input<typeof guildInviteAnswerRequestSchema>;

export const guildRoleChangeRequestSchema = onFirstUse(() => record({ role: AssignableGuildRole.schema }));
export type GuildRoleChangeRequest = z.input<typeof guildRoleChangeRequestSchema>;

export const guildLeaderTransferRequestSchema = onFirstUse(() => record({ targetCharacterId: uuid() }));
export type GuildLeaderTransferRequest = z.input<typeof guildLeaderTransferRequestSchema>;

export const guildMotdRequestSchema = onFirstUse(() => record({ motto: mottoRule }));
export type GuildMotdRequest = z.input<typeof guildMotdRequestSchema>;

// ---------------------------------------------------------------- small answers

export const guildCreatedResponseSchema = onFirstUse(() => record({
  guildId: uuid(),
  name: text(),
  tag: text(),
  remainingGold: int({ min: 0 }),
}));
export type GuildCreatedResponse = RecordOf<typeof guildCreatedResponseSchema>;

export const guildInviteResponseSchema = onFirstUse(() => record({
  inviteId: uuid(),
  guildId: uuid(),
  targetCharacterId: uuid(),
  targetCharacterName: text(),
  expiresAtIso: text(),
}));
export type GuildInviteResponse = RecordOf<typeof guildInviteResponseSchema>;

export const guildInviteAnswerSchema = onFirstUse(() => record({
  inviteId: uuid(),
  guildId: uuid(),
  action: GuildInviteAction.schema,
}));
export type GuildInviteAnswer = RecordOf<typeof guildInviteAnswerSchema>;

export const guildMotdResponseSchema = onFirstUse(() => record({ guildId: uuid(), motto: text() }));
export type GuildMotdResponse = RecordOf<typeof guildMotdResponseSchema>;

export const guildRoleResponseSchema = onFirstUse(() => record({
  guildId: uuid(),
  targetCharacterId: uuid(),
  role: GuildRole.schema,
}));
export type GuildRoleResponse = RecordOf<typeof guildRoleResponseSchema>;

export const guildLeaderResponseSchema = onFirstUse(() => record({ guildId: uuid(), newLeaderCharacterId: uuid() }));
export type GuildLeaderResponse = RecordOf<typeof guildLeaderResponseSchema>;

export const guildKickResponseSchema = onFirstUse(() => record({ guildId: uuid(), kickedCharacterId: uuid() }));
export type GuildKickResponse = RecordOf<typeof guildKickResponseSchema>;

export const guildLeaveResponseSchema = onFirstUse(() => record({ leftGuildId: uuid() }));
export type GuildLeaveResponse = RecordOf<typeof guildLeaveResponseSchema>;

export const guildDisbandResponseSchema = onFirstUse(() => record({ disbandedGuildId: uuid() }));
export type GuildDisbandResponse = RecordOf<typeof guildDisbandResponseSchema>;
