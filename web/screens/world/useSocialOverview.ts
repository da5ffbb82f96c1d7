/**
 * The character's social and guild overviews, which the root keeps for the hub's player menu and
 * the settings dialog, and the player-menu actions and preference updates that change them.
 */
import { useEffect, useMemo, useRef, useState } from "react";
import {
  blockCharacter,
  fetchGuildOverview,
  fetchSocialOverview,
  inviteToGuild,
  removeFriend,
  sendFriendRequest,
  unblockCharacter,
  updateSocialPreferences,
} from "../../net/restClient";
import { failureText } from "../../ui/panelFeedback";
import { canManageGuild, type GuildOverview } from "../../protocol/guild";
import type { SocialOverview, SocialPreferences } from "../../protocol/social";
import type { FeedbackActions, Toast } from "../../ui/feedback";

export interface SocialOverviewDeps {
  readonly accessToken?: string;
  /** the local player's character id in the world */
  readonly characterId?: string;
  readonly feedback: FeedbackActions;
}

/** An action on another player, named by character id; the name is for the toast. */
export type PlayerAction = (targetCharacterId: string, name: string) => Promise<void>;

/** What the hub's player menu reads of the two overviews. */
export interface PlayerMenuRelations {
  readonly friendCharacterIds: ReadonlySet<string>;
  readonly blockedCharacterIds: ReadonlySet<string>;
  /** the own guild role is leader or officer */
  readonly canInviteToGuild: boolean;
}

export function playerMenuRelations(social: SocialOverview | undefined, guild: GuildOverview | undefined): PlayerMenuRelations {
  return {
    friendCharacterIds: new Set(social?.friends.map((friend) => friend.characterId)),
    blockedCharacterIds: new Set(social?.blocks.map((entry) => entry.blockedCharacterId)),
    canInviteToGuild: guild?.guild ? canManageGuild(guild.guild.myRole) : false,
  };
}

export interface SocialOverviewControl {
  readonly social?: SocialOverview;
  readonly guild?: GuildOverview;
  readonly playerMenu: PlayerMenuRelations;
  /** a dialog loaded a newer overview */
  setSocial(overview: SocialOverview): void;
  setGuild(overview: GuildOverview): void;
  addFriend: PlayerAction;
  removeFriend: PlayerAction;
  block: PlayerAction;
  unblock: PlayerAction;
  inviteToGuild: PlayerAction;
  updateSocialPreferences(partial: Partial<SocialPreferences>): Promise<void>;
}

interface Overviews {
  readonly social?: SocialOverview;
  readonly guild?: GuildOverview;
}

interface SignedIn {
  readonly token: string;
  readonly characterId: string;
}

interface PlayerActionRule {
  /** sends the request and answers the success toast */
  send(who: SignedIn, targetCharacterId: string, name: string): Promise<Toast>;
  /** the failure toast when the error carries no message */
  fallback: string;
}

const toastAfter = async (request: Promise<unknown>, toast: Toast): Promise<Toast> => {
  await request;
  return toast;
};

const playerActionRules = {
  addFriend: {
    send: async ({ token, characterId }, targetCharacterId, name) => {
      const answer = await sendFriendRequest(token, characterId, { targetCharacterId });
      const text = answer.status === "accepted" ? `与「${name}」互加好友成功` : `已向「${name}」发送好友申请`;
      return { text, tone: "success" };
    },
    fallback: "发送好友申请失败",
  },
  removeFriend: {
    send: ({ token, characterId }, target, name) =>
      toastAfter(removeFriend(token, characterId, target), { text: `已将「${name}」从好友列表移除`, tone: "info" }),
    fallback: "移除好友失败",
  },
  block: {
    send: ({ token, characterId }, targetCharacterId, name) =>
      toastAfter(blockCharacter(token, characterId, { targetCharacterId, reason: "来自同屏玩家菜单拉黑" }), {
        text: `已将「${name}」加入黑名单`,
        tone: "info",
      }),
    fallback: "拉黑玩家失败",
  },
  unblock: {
    send: ({ token, characterId }, target, name) =>
      toastAfter(unblockCharacter(token, characterId, target), { text: `已将「${name}」移出黑名单`, tone: "success" }),
    fallback: "解除拉黑失败",
  },
  inviteToGuild: {
    send: ({ token, characterId }, targetCharacterId, name) =>
      toastAfter(inviteToGuild(token, characterId, { targetCharacterId }), {
        text: `已向「${name}」发送公会邀请`,
        tone: "success",
      }),
    fallback: "发送公会邀请失败",
  },
} satisfies Record<string, PlayerActionRule>;

const sameSignedIn = (a: SignedIn | undefined, b: SignedIn | undefined): boolean =>
  a?.token === b?.token && a?.characterId === b?.characterId;

export function useSocialOverview({ accessToken, characterId, feedback }: SocialOverviewDeps): SocialOverviewControl {
  const [overviews, setOverviews] = useState<Overviews>({});
  // Mirrors the state at once, so a roll-back restores what was shown even before the next render.
  const latest = useRef<Overviews>({});
  const signedIn = accessToken && characterId ? { token: accessToken, characterId } : undefined;
  const current = useRef(signedIn);
  current.current = signedIn;
  const feedbackRef = useRef(feedback);
  feedbackRef.current = feedback;

  const control = useMemo(() => {
    const store = (next: Overviews): void => {
      latest.current = next;
      setOverviews(next);
    };
    // An answer for another character or a closed login is dropped.
    const stillCurrent = (who: SignedIn): boolean => sameSignedIn(who, current.current);

    const loadBoth = async (who: SignedIn): Promise<void> => {
      try {
        const [social, guild] = await Promise.all([
          fetchSocialOverview(who.token, who.characterId),
          fetchGuildOverview(who.token, who.characterId),
        ]);
        if (stillCurrent(who)) store({ social, guild });
      } catch {
        // the overviews in view stay until a later load succeeds
      }
    };

    const playerAction =
      (rule: PlayerActionRule): PlayerAction =>
      async (targetCharacterId, name) => {
        const who = current.current;
        if (who === undefined) return;
        let toast: Toast;
        try {
          toast = await rule.send(who, targetCharacterId, name);
        } catch (failure) {
          feedbackRef.current.showToast(failureText(failure, rule.fallback), "warning");
          return;
        }
        feedbackRef.current.showToast(toast.text, toast.tone);
        await loadBoth(who);
      };

    const showPreferences = (who: SignedIn, preferences: SocialPreferences | undefined): void => {
      const social = latest.current.social;
      if (!stillCurrent(who) || social === undefined || preferences === undefined) return;
      store({ ...latest.current, social: { ...social, preferences } });
    };

    const clear = (): void => {
      if (latest.current.social !== undefined || latest.current.guild !== undefined) store({});
    };

    const actions: Omit<SocialOverviewControl, keyof Overviews | "playerMenu"> = {
      setSocial: (social: SocialOverview) => store({ ...latest.current, social }),
      setGuild: (guild: GuildOverview) => store({ ...latest.current, guild }),
      addFriend: playerAction(playerActionRules.addFriend),
      removeFriend: playerAction(playerActionRules.removeFriend),
      block: playerAction(playerActionRules.block),
      unblock: playerAction(playerActionRules.unblock),
      inviteToGuild: playerAction(playerActionRules.inviteToGuild),
      updateSocialPreferences: async (partial: Partial<SocialPreferences>): Promise<void> => {
        const who = current.current;
        if (who === undefined) return;
        const remembered = latest.current.social?.preferences;
        showPreferences(who, remembered === undefined ? undefined : { ...remembered, ...partial });
        try {
          const saved = await updateSocialPreferences(who.token, who.characterId, partial);
          showPreferences(who, saved);
          feedbackRef.current.showToast("已更新角色级防打扰拦截偏好（服务端持久化生效）", "success");
        } catch (failure) {
          showPreferences(who, remembered);
          feedbackRef.current.showToast(failureText(failure, "更新防打扰偏好失败"), "warning");
        }
      },
    };
    return { loadBoth, clear, actions };
  }, []);

  const token = signedIn?.token;
  const id = signedIn?.characterId;
  useEffect(() => {
    if (token === undefined || id === undefined) control.clear();
    else void control.loadBoth({ token, characterId: id });
  }, [control, token, id]);

  const playerMenu = useMemo(() => playerMenuRelations(overviews.social, overviews.guild), [overviews]);
  return { ...overviews, playerMenu, ...control.actions };
}
