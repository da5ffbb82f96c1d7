/** The RPG hub's inputs: the records it shows and the intents it reports. */
import type { ReactNode } from "react";
import type { PvpChallengeInvite, PvpLevelMode } from "../../protocol/battle";
import type { HotbarSlotKind } from "../../protocol/items";
import type {
  BagItem,
  MonsterInstance,
  MoveLearnDecision,
  PcSortCriterion,
  PcSortScope,
  PcState,
  PcTransferRequest,
  RpgState,
} from "../../protocol/rpg";
import type { BattleMode } from "../../protocol/world";
import type { HudIconKind } from "../../ui/PixelIcon";

export type HubTabId = "party" | "bag" | "mart" | "center_pc" | "players_pvp";

export const hubTabs: readonly { readonly id: HubTabId; readonly icon: HudIconKind; readonly label: string }[] = [
  { id: "party", icon: "party", label: "随身队伍" },
  { id: "bag", icon: "bag", label: "背包" },
  { id: "mart", icon: "coin", label: "友好商店" },
  { id: "center_pc", icon: "pc", label: "mireth / PC箱" },
  { id: "players_pvp", icon: "pvp", label: "同屏切磋 / 观战" },
];

/** The fields of a world snapshot's player that the hub reads. */
export interface HubPlayer {
  readonly characterId: string;
  readonly name: string;
  readonly x: number;
  readonly y: number;
  readonly leadSpeciesId: number;
  readonly battleMode: BattleMode;
  readonly battleRoomId: string;
}

/** What the monster summary dialog is given; the owner renders the dialog itself. */
export interface HubSummaryProps {
  readonly target: { readonly kind: "instance"; readonly mon: MonsterInstance };
  readonly accessToken?: string;
  readonly bagItems: readonly BagItem[];
  readonly onGiveHeldItem: (varnokId: string, itemId: number) => void;
  readonly onTakeHeldItem: (varnokId: string) => void;
  readonly onClose: () => void;
}

/** A social action on a player of the map, carried out by the owner with the REST client. */
export type PlayerSocialAction = (characterId: string, name: string) => void;

export interface RpgHubPanelProps {
  /** none hides the main modal, not the dialogs that live beside it */
  openTab: HubTabId | null;
  onChangeTab: (tab: HubTabId | null) => void;
  mapId: string;
  localCharacterId: string;
  onlinePlayers: readonly HubPlayer[];
  rpgState: RpgState | null;
  pcState: PcState | null;
  incomingInvite: PvpChallengeInvite | null;
  onDismissInvite: () => void;
  onReorderParty: (movedVarnokId: string, otherVarnokId: string) => void;
  onReleaseVarnok: (varnokId: string) => void;
  onSetFollowerVarnok: (varnokId: string) => void;
  onHideFollowerVarnok: () => void;
  /** target and move slot are left out, not passed as undefined, when the use names none */
  onUseBagItem: (itemId: number, targetVarnokId?: string, replaceMoveSlotIndex?: number) => void;
  onDestroyBagItem: (itemId: number, quantity: number) => void;
  onRegisterHotbarSlot: (slotKind: HotbarSlotKind, slotIndex: number, itemId: number) => void;
  onUnregisterHotbarSlot: (slotKind: HotbarSlotKind, slotIndex: number) => void;
  onMartBuy: (itemId: number, quantity: number) => void;
  onMartSell: (itemId: number, quantity: number) => void;
  onNurseMirethHeal: () => void;
  onOpenPcStorage: () => void;
  onPcTransfer: (body: PcTransferRequest) => void;
  onResolveMoveLearn: (varnokId: string, moveId: number, decision: MoveLearnDecision, replaceSlotIndex?: number) => void;
  onSendPvpChallenge: (targetCharacterId: string, levelMode: PvpLevelMode) => void;
  onRespondPvpChallenge: (challengeId: string, accept: boolean) => void;
  onSpectateBattle: (targetCharacterId: string) => void;
  onStartWhisperPlayer: (name: string) => void;
  /** the owner writes the name to the clipboard and reports the outcome (see copyPlayerName) */
  onCopyPlayerName: (name: string) => void;
  friendCharacterIds: ReadonlySet<string>;
  blockedCharacterIds: ReadonlySet<string>;
  canInviteToGuild: boolean;
  onAddFriendPlayer: PlayerSocialAction;
  onRemoveFriendPlayer: PlayerSocialAction;
  onBlockPlayer: PlayerSocialAction;
  onUnblockPlayer: PlayerSocialAction;
  onInviteGuildPlayer: PlayerSocialAction;
  accessToken?: string;
  onGiveHeldItem: (varnokId: string, itemId: number) => void;
  onTakeHeldItem: (varnokId: string) => void;
  onBatchMovePcVarnok: (varnokIds: string[], targetBoxIndex: number) => void;
  /** the box is left out for "all_boxes" */
  onSortPcBoxes: (scope: PcSortScope, criterion: PcSortCriterion, boxIndex?: number) => void;
  onRenamePcBox: (boxIndex: number, name: string) => void;
  /** draws the monster summary while one is open; without it the summary entries do nothing visible */
  renderMonsterSummary?: (props: HubSummaryProps) => ReactNode;
}
