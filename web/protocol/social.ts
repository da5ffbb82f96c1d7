/** Friends, friend requests, blocks and do-not-disturb preferences. */
import { z } from "zod";
import { MapId } from "./enums";
import { datetime, enumeration, onFirstUse, record, refineRecord, text, uuid, type EnumValue, type RecordOf } from "./receipt";
import { channelIdRule } from "./world";

export const characterNameField = text({ min: 1, max: 16 });

export const FriendRequestDirection = enumeration(["incoming", "outgoing"]);
export type FriendRequestDirection = EnumValue<typeof FriendRequestDirection>;

/** "cancel" withdraws one's own outgoing request. */
export const FriendRequestAction = enumeration(["accept", "decline", "cancel"]);
export type FriendRequestAction = EnumValue<typeof FriendRequestAction>;

export const FriendRequestStatus = enumeration(["pending", "accepted"]);
export type FriendRequestStatus = EnumValue<typeof FriendRequestStatus>;

// ---------------------------------------------------------------- records

export const socialPreferencesSchema = onFirstUse(() => record({
  autoRejectFriendRequests: z.boolean().default(false),
  autoRejectGuildInvites: z.boolean().default(false),
  autoRejectDuelRequests: z.boolean().default(false),
}));
export type SocialPreferences = RecordOf<typeof socialPreferencesSchema>;

export const friendEntrySchema = onFirstUse(() => record({
  characterId: uuid(),
  characterName: characterNameField,
  online: z.boolean(),
  mapId: MapId.schema.nullable(),
  channelId: channelIdRule.nullable(),
  sinceIso: datetime(),
}));
export type FriendEntry = RecordOf<typeof friendEntrySchema>;

export const friendRequestSchema = onFirstUse(() => record({
  requestId: uuid(),
  direction: FriendRequestDirection.schema,
  /** the other character */
  characterId: uuid(),
  characterName: characterNameField,
  createdAtIso: datetime(),
}));
export type FriendRequest = RecordOf<typeof friendRequestSchema>;

export const blockEntrySchema = onFirstUse(() => record({
  blockedCharacterId: uuid(),
  blockedCharacterName: characterNameField,
  reason: text({ max: 120 }),
  createdAtIso: datetime(),
}));
export type BlockEntry = RecordOf<typeof blockEntrySchema>;

export const socialOverviewSchema = onFirstUse(() => record({
  characterId: uuid(),
  friends: z.array(friendEntrySchema),
  incomingRequests: z.array(friendRequestSchema),
  outgoingRequests: z.array(friendRequestSchema),
  blocks: z.array(blockEntrySchema),
  preferences: socialPreferencesSchema,
}));
export type SocialOverview = RecordOf<typeof socialOverviewSchema>;

// ---------------------------------------------------------------- request bodies

export const socialPreferencesUpdateRequestSchema = onFirstUse(() => refineRecord(
  record({
    autoRejectFriendRequests: z.boolean().optional(),
    autoRejectGuildInvites: z.boolean().optional(),
    autoRejectDuelRequests: z.boolean().optional(),
  }),
  (body) =>
    body.autoRejectFriendRequests !== undefined ||
    body.autoRejectGuildInvites !== undefined ||
    body.autoRejectDuelRequests !== undefined,
  "至少需要提供一项防打扰偏好设置",
));
export type SocialPreferencesUpdateRequest = z.input<typeof socialPreferencesUpdateRequestSchema>;

/** A character named by id or by name; bodies that use it require one of the two. */
export const targetCharacterFields = {
  targetCharacterId: uuid().optional(),
  targetCharacterName: text({ trim: true, min: 1, max: 16 }).optional(),
};

export function namesTarget(body: { targetCharacterId?: string; targetCharacterName?: string }): boolean {
  return body.targetCharacterId !== undefined || body.targetCharacterName !== undefined;
}

export const targetCharacterRequestSchema = onFirstUse(() => refineRecord(
  record(targetCharacterFields),
  namesTarget,
  "必须指定目标角色 ID 或角色名",
));
export type TargetCharacterRequest = z.input<typeof targetCharacterRequestSchema>;

export const respondActionRequestSchema = onFirstUse(() => record({ action: FriendRequestAction.schema }));
export type RespondActionRequest = z.input<typeof respondActionRequestSchema>;

export const blockCreateRequestSchema = onFirstUse(() => refineRecord(
  record({ ...targetCharacterFields, reason: text({ trim: true, max: 120 }).default("") }),
  namesTarget,
  "必须指定待拉黑的目标角色 ID 或角色名",
));
export type BlockCreateRequest = z.input<typeof blockCreateRequestSchema>;

// ---------------------------------------------------------------- small answers

/** The client keeps the inner record. */
export const socialPreferencesResponseSchema = onFirstUse(() => record({ preferences: socialPreferencesSchema }));
export type SocialPreferencesResponse = RecordOf<typeof socialPreferencesResponseSchema>;

export const friendRequestResultSchema = onFirstUse(() => record({
  requestId: uuid(),
  status: FriendRequestStatus.schema,
  targetCharacterId: uuid(),
  targetCharacterName: text(),
}));
export type FriendRequestResult = RecordOf<typeof friendRequestResultSchema>;

export const friendRequestAnswerSchema = onFirstUse(() => record({
  requestId: uuid(),
  action: FriendRequestAction.schema,
}));
export type FriendRequestAnswer = RecordOf<typeof friendRequestAnswerSchema>;

export const friendRemovedResponseSchema = onFirstUse(() => record({ removedCharacterId: uuid() }));
export type FriendRemovedResponse = RecordOf<typeof friendRemovedResponseSchema>;

export const blockResponseSchema = onFirstUse(() => record({
  blockedCharacterId: uuid(),
  blockedCharacterName: text(),
  reason: text(),
}));
export type BlockResponse = RecordOf<typeof blockResponseSchema>;

export const unblockResponseSchema = onFirstUse(() => record({ unblockedCharacterId: uuid() }));
export type UnblockResponse = RecordOf<typeof unblockResponseSchema>;
