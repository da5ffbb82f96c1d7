/** The RPG hub's intents, each forwarded unchanged to one world-session method. */
import type { WorldSession } from "../../net/worldSession";

const hubSessionMethods = {
  onReorderParty: "reorderParty",
  onReleaseVarnok: "releaseVarnok",
  onSetFollowerVarnok: "setFollowerVarnok",
  onHideFollowerVarnok: "hideFollowerVarnok",
  onUseBagItem: "applyBagItemOutOfBattle",
  onDestroyBagItem: "destroyBagItem",
  onRegisterHotbarSlot: "registerHotbarSlot",
  onUnregisterHotbarSlot: "unregisterHotbarSlot",
  onMartBuy: "martBuy",
  onMartSell: "martSell",
  onNurseMirethHeal: "nurseMirethHeal",
  onOpenPcStorage: "openPcStorage",
  onPcTransfer: "pcTransfer",
  onResolveMoveLearn: "resolvePendingMoveLearn",
  onSendPvpChallenge: "sendPvpChallenge",
  onRespondPvpChallenge: "respondPvpChallenge",
  onSpectateBattle: "spectateBattle",
  onGiveHeldItem: "giveHeldItem",
  onTakeHeldItem: "takeHeldItem",
  onBatchMovePcVarnok: "batchMovePcVarnok",
  onSortPcBoxes: "sortPcBoxes",
  onRenamePcBox: "renamePcBox",
} as const satisfies Record<string, keyof WorldSession>;

type HubSessionMethods = typeof hubSessionMethods;
type SessionMethod<K extends keyof HubSessionMethods> = WorldSession[HubSessionMethods[K]];

export type HubIntents = {
  readonly [K in keyof HubSessionMethods]: SessionMethod<K> extends (...args: infer A) => unknown ? (...args: A) => void : never;
};

/** A call while no session exists does nothing. */
export function hubIntents(session: () => WorldSession | undefined): HubIntents {
  const entries = Object.entries(hubSessionMethods).map(([callback, method]) => [
    callback,
    (...args: unknown[]) => {
      const current = session();
      if (current) (current[method] as (...a: unknown[]) => unknown).apply(current, args);
    },
  ]);
  return Object.fromEntries(entries) as HubIntents;
}
