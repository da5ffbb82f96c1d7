/**
 * The one world session of the page and the records it delivers. The session is a model object:
 * it lives in a ref, and React renders the latest records it reported.
 */
import { useEffect, useMemo, useRef, useState } from "react";
import { lookupDisplayName } from "../../data/displayName";
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import type { StringPack } from "../../data/stringPack";
import {
  enterWorld,
  type ConnectionStatus,
  type EnterWorldOptions,
  type MoveRejection,
  type WorldSession,
  type WorldSessionCallbacks,
  type WorldSnapshot,
} from "../../net/worldSession";
import type { BattleState, PvpChallengeInvite } from "../../protocol/battle";
import type { PcState, RpgState } from "../../protocol/rpg";
import type { SessionKickedMessage } from "../../protocol/world";
import type { FeedbackActions } from "../../ui/feedback";
import type { ChatSink } from "../chat/useChatFeed";

export interface WorldRecords {
  readonly snapshot?: WorldSnapshot;
  readonly connectionStatus: ConnectionStatus;
  /** a fresh object for every rejection, so the canvas hears each one */
  readonly moveRejection?: MoveRejection;
  readonly kick?: SessionKickedMessage;
  readonly rpgState?: RpgState;
  readonly pcState?: PcState;
  readonly battleState?: BattleState;
  /** counts the battle room's refusals: after each, the overlay offers its choices again */
  readonly battleRefusals?: number;
  readonly pvpInvite?: PvpChallengeInvite;
}

/** The ways out of the world; the owner clears by the way taken. */
export type WorldExit =
  | { readonly kind: "leave" }
  | { readonly kind: "logout" }
  | { readonly kind: "kick"; readonly kick: SessionKickedMessage }
  | { readonly kind: "disconnection"; readonly code: number; readonly reason: string };

export interface WorldSessionDeps {
  readonly feedback: FeedbackActions;
  isFastText(): boolean;
  stringPack(): StringPack | undefined;
  readonly chat?: ChatSink;
  /** the world closed and its records are cleared; the rest of the page follows `exit` */
  onWorldClosed(exit: WorldExit): void;
  /** a battle state arrived: the hub and the starter picker close */
  onBattleStarted(): void;
}

export type WorldEntry = Omit<EnterWorldOptions, "callbacks">;

export interface WorldControl {
  readonly world: WorldRecords;
  /** the latest session handle, for intents */
  current(): WorldSession | undefined;
  /** logs the previous session out first; rejects when the entry fails */
  enter(entry: WorldEntry): Promise<void>;
  /** logs out (failures ignored) and clears every world record; "logout" also ends the account */
  leave(kind?: "leave" | "logout"): Promise<void>;
  clearKick(): void;
  clearInvite(): void;
}

const closedWorld: WorldRecords = { connectionStatus: "disconnected" };

/** The nurse's heal text: the system message in fast-text mode, else the count. */
export function nurseHealedText(healedCount: number, fastText: boolean, pack: StringPack | undefined): string {
  return fastText
    ? lookupDisplayName(offlineGameDatabase, "systemMessages", "NURSE_MIRETH_FAST_HEAL", "zh-Hans", pack)
    : `mireth护士已为全部 ${healedCount} 只随身varnok恢复满状态！`;
}

export function useWorldSession(deps: WorldSessionDeps): WorldControl {
  const [world, setWorld] = useState<WorldRecords>(closedWorld);
  const session = useRef<WorldSession | undefined>(undefined);
  /** raised by every entry and leave, so only the latest entry's session is kept and heard */
  const generation = useRef(0);
  const depsRef = useRef(deps);
  depsRef.current = deps;

  const control = useMemo<WorldControl>(() => {
    const update = (change: Partial<WorldRecords>) => setWorld((previous) => ({ ...previous, ...change }));
    // a dropped session is heard no more: a close after its kick must not report again
    const drop = () => {
      generation.current += 1;
      const handle = session.current;
      session.current = undefined;
      return handle;
    };
    /** The one way out of the world, whichever way it was left. */
    const close = (exit: WorldExit) => {
      drop();
      setWorld({ ...closedWorld, ...(exit.kind === "kick" ? { kick: exit.kick } : {}) });
      depsRef.current.onWorldClosed(exit);
    };
    const callbacksFor = (owner: () => boolean): WorldSessionCallbacks => {
      // a session that was replaced may still report on its way out: only the latest entry is heard
      const live =
        <A extends unknown[]>(effect: (...args: A) => void) =>
        (...args: A) => {
          if (owner()) effect(...args);
        };
      return {
        onSnapshotChange: live((snapshot) => update({ snapshot })),
        onConnectionStatusChange: live((connectionStatus) => update({ connectionStatus })),
        onMoveRejected: live((rejection) => update({ moveRejection: { ...rejection } })),
        onToastMessage: live((text, tone) => depsRef.current.feedback.showToast(text, tone)),
        onDisconnected: live((code, reason) => close({ kind: "disconnection", code, reason })),
        onKickedByDuplicateLogin: live((kick) => close({ kind: "kick", kick })),
        onRpgStateChange: live((rpgState) => update({ rpgState })),
        onPcStateChange: live((pcState) => update({ pcState })),
        onPvpChallengeInvite: live((pvpInvite) => update({ pvpInvite })),
        onBattleStateChange: live((battleState) => {
          update({ battleState: battleState ?? undefined });
          if (battleState) depsRef.current.onBattleStarted();
        }),
        onBattleRefused: live(() => setWorld((previous) => ({ ...previous, battleRefusals: (previous.battleRefusals ?? 0) + 1 }))),
        onChatHistory: live((messages) => depsRef.current.chat?.onChatHistory(messages)),
        onChatMessage: live((message) => depsRef.current.chat?.onChatMessage(message)),
        onGmCommandResult: live((result) => depsRef.current.chat?.onGmCommandResult(result)),
        onNurseMirethHealed: live((count) => {
          const { isFastText, stringPack, feedback } = depsRef.current;
          feedback.showToast(nurseHealedText(count, isFastText(), stringPack()), "success");
        }),
        isFastTextEnabled: () => depsRef.current.isFastText(),
      };
    };
    const logoutQuietly = async (handle: WorldSession | undefined) => {
      await handle?.logout().catch(() => undefined);
    };
    return {
      world: closedWorld,
      current: () => session.current,
      async enter(entry) {
        const mine = ++generation.current;
        const previous = session.current;
        session.current = undefined;
        await logoutQuietly(previous);
        const owner = () => generation.current === mine;
        const opened = await enterWorld({ ...entry, callbacks: callbacksFor(owner) });
        if (!owner()) {
          // left or entered again meanwhile: this session is not wanted
          await logoutQuietly(opened);
          return;
        }
        session.current = opened;
        update({ kick: undefined });
      },
      async leave(kind = "leave") {
        await logoutQuietly(drop());
        close({ kind });
      },
      clearKick: () => update({ kick: undefined }),
      clearInvite: () => update({ pvpInvite: undefined }),
    };
  }, []);

  useEffect(
    () => () => {
      generation.current += 1;
      void session.current?.logout().catch(() => undefined);
      session.current = undefined;
    },
    [],
  );

  return { ...control, world };
}
