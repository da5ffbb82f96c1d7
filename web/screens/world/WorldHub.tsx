/**
 * The RPG hub over the world: the root's records given to the panel, its session intents through
 * the root's table, and the intents the root carries out itself (whisper, copy, the social actions).
 */
import { useMemo } from "react";
import { copyPlayerName } from "../../panels/hub/copyPlayerName";
import { MonsterSummaryModal } from "../../panels/summary/MonsterSummaryModal";
import { RpgHubPanel } from "../../panels/hub/RpgHubPanel";
import type { FeedbackActions } from "../../ui/feedback";
import { hubIntents } from "./hubIntents";
import type { PanelFlags } from "./usePanelFlags";
import type { SocialOverviewControl } from "./useSocialOverview";
import type { WorldControl } from "./useWorldSession";

export interface WorldHubProps {
  readonly world: Pick<WorldControl, "world" | "current" | "clearInvite">;
  readonly panels: Pick<PanelFlags, "hubTab" | "setHubTab">;
  readonly social: Pick<SocialOverviewControl, "playerMenu" | "addFriend" | "removeFriend" | "block" | "unblock" | "inviteToGuild">;
  readonly accessToken?: string;
  readonly feedback: FeedbackActions;
  /** a new whisper target request for the chat */
  onStartWhisperPlayer(name: string): void;
}

export function WorldHub({ world, panels, social, accessToken, feedback, onStartWhisperPlayer }: WorldHubProps) {
  const { current } = world;
  const intents = useMemo(() => hubIntents(current), [current]);
  const { snapshot, rpgState, pcState, pvpInvite } = world.world;
  return (
    <RpgHubPanel
      {...intents}
      {...social.playerMenu}
      openTab={panels.hubTab ?? null}
      onChangeTab={(tab) => panels.setHubTab(tab ?? undefined)}
      mapId={snapshot?.mapId ?? ""}
      localCharacterId={snapshot?.localPlayer?.characterId ?? ""}
      onlinePlayers={snapshot?.players ?? []}
      rpgState={rpgState ?? null}
      pcState={pcState ?? null}
      incomingInvite={pvpInvite ?? null}
      onDismissInvite={world.clearInvite}
      onStartWhisperPlayer={onStartWhisperPlayer}
      onCopyPlayerName={(name) => void copyPlayerName(name, { toast: feedback.showToast })}
      onAddFriendPlayer={social.addFriend}
      onRemoveFriendPlayer={social.removeFriend}
      onBlockPlayer={social.block}
      onUnblockPlayer={social.unblock}
      onInviteGuildPlayer={social.inviteToGuild}
      accessToken={accessToken}
      renderMonsterSummary={(summary) => <MonsterSummaryModal {...summary} />}
    />
  );
}
