/**
 * The lobby's state and actions: server status, character creation and deletion, the preferred
 * channel, world entry and the login queue. The account comes from `useAccount`, the world
 * session from the root's world control.
 */
import { useCallback, useEffect, useRef, useState } from "react";
import { GameQueuePendingError } from "../../net/gameApiError";
import {
  cancelLoginQueue,
  createCharacter as requestCreateCharacter,
  deleteCharacter as requestDeleteCharacter,
  fetchServerStatus,
  pollLoginQueue,
} from "../../net/restClient";
import type { EnterWorldOptions, WorldSession } from "../../net/worldSession";
import { defaultRivalName, startingRegions } from "../../protocol/constants";
import type { Character } from "../../protocol/account";
import type { AvatarPreset } from "../../protocol/enums";
import type { LoginQueueTicket, ServerStatus } from "../../protocol/world";
import type { FeedbackActions } from "../../ui/feedback";
import { clampPreferredChannel, deletionConfirmed, errorMessage } from "./lobbyRules";
import { startLoginQueuePolling } from "./loginQueue";
import type { AccountControl } from "./useAccount";
import type { EndpointInForce } from "./useEndpointInForce";

/** What the lobby needs of the root's world control. */
export interface LobbyWorld {
  /** logs the previous session out first; rejects on failure */
  enter(options: Omit<EnterWorldOptions, "callbacks">): Promise<void>;
  current(): WorldSession | undefined;
  /** logs out and clears the world records; "logout" also ends the account */
  leave(kind?: "leave" | "logout"): Promise<void>;
  clearKick(): void;
}

export interface LobbyDeps {
  account: AccountControl;
  world: LobbyWorld;
  endpoint: EndpointInForce;
  feedback: FeedbackActions;
  /** the lobby shows (screen "online_lobby" without a snapshot): the server status is fetched then */
  inView: boolean;
  /** the chat's do-not-disturb setting in force, given to each new session */
  chatDnd(): { dndEnabled: boolean; dndAutoReply: string };
}

export interface LoginQueueWait {
  character: Character;
  /** the ticket that started the wait, with the latest position, length and estimate */
  queued: LoginQueueTicket;
}

export interface LobbyState {
  newCharacterName: string;
  avatar: AvatarPreset;
  rivalName: string;
  creating: boolean;
  deletionTarget: Character | undefined;
  confirmationText: string;
  deleting: boolean;
  preferredChannel: number;
  enteringCharacterId: string | undefined;
  queueWait: LoginQueueWait | undefined;
  serverStatus: ServerStatus | undefined;
  statusLoading: boolean;
}

export interface LobbyActions {
  submitAuth(): void;
  saveEndpoint(): void;
  resetEndpoint(): void;
  refreshStatus(): void;
  setNewCharacterName(text: string): void;
  setAvatar(avatar: AvatarPreset): void;
  setRivalName(text: string): void;
  createCharacter(): void;
  openDeletion(character: Character): void;
  closeDeletion(): void;
  setConfirmationText(text: string): void;
  confirmDeletion(): void;
  /** a typed value, clamped */
  setPreferredChannel(typed: string): void;
  choosePreferredChannel(channelId: number): void;
  enterCharacter(character: Character, queueTicketId?: string): void;
  cancelQueue(): void;
  /** "退出账号": leave the world, then forget the account */
  logout(): void;
}

export type LobbyControl = LobbyState & LobbyActions;

const initialLobby: LobbyState = {
  newCharacterName: "",
  avatar: "kesh_male",
  rivalName: defaultRivalName,
  creating: false,
  deletionTarget: undefined,
  confirmationText: "",
  deleting: false,
  preferredChannel: 1,
  enteringCharacterId: undefined,
  queueWait: undefined,
  serverStatus: undefined,
  statusLoading: false,
};

export const queueExpiredMessage = "登录排队票据已过期，请重新进入。";
export const characterDeletedMessage = "角色已永久删除并释放槽位与昵称。";

export function useLobby(deps: LobbyDeps): LobbyControl {
  const [state, setState] = useState<LobbyState>(initialLobby);
  const patch = (fields: Partial<LobbyState>) => setState((s) => ({ ...s, ...fields }));
  const { account, world, endpoint, feedback } = deps;
  const latest = useRef({ deps, state });
  latest.current = { deps, state };

  // Fetches overlap (a refresh, a change of server): only the newest answer is shown.
  const newestStatusFetch = useRef(0);
  const refreshStatus = useCallback(async () => {
    const mine = ++newestStatusFetch.current;
    setState((s) => ({ ...s, statusLoading: true }));
    let serverStatus: ServerStatus | undefined;
    try {
      serverStatus = await fetchServerStatus();
    } catch {
      serverStatus = undefined;
    }
    if (mine === newestStatusFetch.current) setState((s) => ({ ...s, serverStatus, statusLoading: false }));
  }, []);

  const enterCharacter = useCallback(async (character: Character, queueTicketId?: string) => {
    const { deps: now, state: lobby } = latest.current;
    const token = now.account.latestToken();
    if (token === undefined) return;
    now.feedback.clearError();
    now.world.clearKick();
    now.feedback.clearToast();
    setState((s) => ({ ...s, enteringCharacterId: character.id }));
    try {
      await now.world.enter({
        accessToken: token,
        character,
        preferredChannelId: lobby.preferredChannel,
        ...(queueTicketId === undefined ? {} : { queueTicketId }),
      });
      setState((s) => ({ ...s, queueWait: undefined }));
      const chat = latest.current.deps.chatDnd();
      if (chat.dndEnabled) latest.current.deps.world.current()?.setChatDnd(true, chat.dndAutoReply);
    } catch (error) {
      if (error instanceof GameQueuePendingError) {
        setState((s) => ({ ...s, queueWait: { character, queued: error.queued } }));
      } else {
        now.feedback.showError(errorMessage(error));
      }
    } finally {
      setState((s) => ({ ...s, enteringCharacterId: undefined }));
    }
  }, []);

  useEffect(() => {
    if (deps.inView) void refreshStatus();
  }, [deps.inView, refreshStatus]);

  const waitingTicket = state.queueWait?.queued;
  const waitingCharacter = state.queueWait?.character;
  const token = account.token;
  useEffect(() => {
    if (waitingTicket === undefined || waitingCharacter === undefined || token === undefined) return undefined;
    return startLoginQueuePolling(waitingTicket, {
      poll: (ticketId) => pollLoginQueue(token, ticketId),
      onWaiting: ({ position, queueLength, estimatedWaitSeconds }) =>
        setState((s) =>
          s.queueWait === undefined
            ? s
            : { ...s, queueWait: { ...s.queueWait, queued: { ...s.queueWait.queued, position, queueLength, estimatedWaitSeconds } } },
        ),
      onReady: () => {
        setState((s) => ({ ...s, queueWait: undefined }));
        void enterCharacter(waitingCharacter, waitingTicket.ticketId);
      },
      onExpired: () => {
        setState((s) => ({ ...s, queueWait: undefined }));
        latest.current.deps.feedback.showError(queueExpiredMessage);
      },
    });
    // The wait is keyed by its ticket: answers that move the position must not restart the timer.
  }, [waitingTicket?.ticketId, token]);

  const createCharacter = async () => {
    const held = account.latestToken();
    if (held === undefined) return;
    feedback.clearError();
    patch({ creating: true });
    try {
      const rivalName = state.rivalName.trim();
      await requestCreateCharacter(held, {
        name: state.newCharacterName,
        avatarPreset: state.avatar,
        rivalName: rivalName === "" ? defaultRivalName : rivalName,
        startingRegion: startingRegions[0],
      });
      patch({ newCharacterName: "", rivalName: defaultRivalName });
      await account.reload();
    } catch (error) {
      feedback.showError(errorMessage(error));
    } finally {
      patch({ creating: false });
    }
  };

  const confirmDeletion = async () => {
    const held = account.latestToken();
    const target = state.deletionTarget;
    if (held === undefined || target === undefined || !deletionConfirmed(state.confirmationText, target)) return;
    feedback.clearError();
    patch({ deleting: true });
    try {
      const answer = await requestDeleteCharacter(held, target.id, state.confirmationText.trim());
      account.setCharacters(answer.remainingCharacters);
      patch({ deletionTarget: undefined, confirmationText: "" });
      feedback.showToast(characterDeletedMessage, "info");
    } catch (error) {
      feedback.showError(errorMessage(error));
    } finally {
      patch({ deleting: false });
    }
  };

  /** The status shown belongs to the old server: it goes, and the new server's is fetched. */
  const runEndpointChange = (change: () => void) => {
    feedback.clearError();
    try {
      change();
    } catch (error) {
      feedback.showError(errorMessage(error));
      return;
    }
    patch({ serverStatus: undefined });
    void refreshStatus();
  };

  return {
    ...state,
    submitAuth: () => {
      world.clearKick();
      void account.submit();
    },
    saveEndpoint: () => runEndpointChange(endpoint.saveDrafts),
    resetEndpoint: () => runEndpointChange(endpoint.resetToDefault),
    refreshStatus: () => void refreshStatus(),
    setNewCharacterName: (newCharacterName) => patch({ newCharacterName }),
    setAvatar: (avatar) => patch({ avatar }),
    setRivalName: (rivalName) => patch({ rivalName }),
    createCharacter: () => void createCharacter(),
    openDeletion: (deletionTarget) => patch({ deletionTarget, confirmationText: "" }),
    closeDeletion: () => patch({ deletionTarget: undefined, confirmationText: "" }),
    setConfirmationText: (confirmationText) => patch({ confirmationText }),
    confirmDeletion: () => void confirmDeletion(),
    setPreferredChannel: (typed) => patch({ preferredChannel: clampPreferredChannel(typed) }),
    choosePreferredChannel: (preferredChannel) => patch({ preferredChannel }),
    enterCharacter: (character, queueTicketId) => void enterCharacter(character, queueTicketId),
    cancelQueue: () => {
      const wait = state.queueWait;
      const held = account.latestToken();
      if (wait !== undefined && held !== undefined) void cancelLoginQueue(held, wait.queued.ticketId);
      patch({ queueWait: undefined });
    },
    logout: () => {
      void (async () => {
        await world.leave("logout").catch(() => undefined);
        patch({ queueWait: undefined });
      })();
    },
  };
}
