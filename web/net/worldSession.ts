/**
 * The world session: the room client, the current world room and battle room, and the scalar
 * parts of the world view. It turns room state and messages into snapshots and callbacks, follows
 * the server from map to map, and sends the player's requests.
 */
import { Client, type Room } from "@colyseus/sdk";
import { battleStateSchema, readBattleError, type BattleAction, type BattleStartedMessage, type BattleState } from "../protocol/battle";
import { duplicateLoginCloseCode } from "../protocol/constants";
import type { MapBundle } from "../protocol/map";
import { receiveLenient } from "../protocol/receipt";
import {
  duplicateLoginKickedReason,
  type MapTransferMessage,
  type SeatReservation,
  type SessionKickedMessage,
  type WorldEnterResponse,
} from "../protocol/world";
import {
  receiveWorldServerMessage,
  type WorldClientMessageBody,
  type WorldClientMessageType,
} from "../protocol/worldMessages";
import { resolveServerEndpoint } from "./endpoint";
import { mapBundleCache } from "./mapBundleCache";
import { guardMessageDispatch } from "./roomMessageGuard";
import { joinedWithin, leaveRoom } from "./roomWaits";
import { NetworkTimeoutError, worldReadyTimeoutMs } from "./timedFetch";
import { worldMessageEffects, type WorldMessageHost } from "./worldMessageEffects";
import { requestWorldEntry } from "./worldEntry";
import { buildWorldSnapshot, type WorldSnapshotScalars } from "./worldSnapshot";
import type { ConnectionStatus, EnterWorldOptions, ToastTone, WorldSessionCallbacks } from "./worldSessionTypes";

export type { ConnectionStatus, EnterWorldOptions, MoveRejection, ToastTone, WorldSessionCallbacks } from "./worldSessionTypes";
export type { WorldPlayer, WorldSnapshot } from "./worldSnapshot";
export { readRoomPlayers } from "./worldSnapshot";

type Body<T extends WorldClientMessageType> = WorldClientMessageBody<T>;
type SeatReservationOf = Parameters<Client["consumeSeatReservation"]>[0];

const mapTransferFailed = { code: 4002, reason: "MAP_TRANSFER_FAILED" } as const;
const kickNotice = "当前账号已在另一设备或新窗口登录，本会话已安全存盘并下线";

const errorText = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/** Every callback name, so that the wrapping below misses none (also methods of a class instance). */
const callbackNames: Readonly<Record<keyof WorldSessionCallbacks, true>> = {
  onSnapshotChange: true,
  onConnectionStatusChange: true,
  onMoveRejected: true,
  onToastMessage: true,
  onDisconnected: true,
  onKickedByDuplicateLogin: true,
  onRpgStateChange: true,
  onPcStateChange: true,
  onChatHistory: true,
  onChatMessage: true,
  onGmCommandResult: true,
  onNurseMirethHealed: true,
  onPvpChallengeInvite: true,
  onBattleStateChange: true,
  onBattleRefused: true,
  isFastTextEnabled: true,
};

/** Every callback of the owner, each silent while `silent` says so; absent ones stay absent. */
function silencedWhen(callbacks: WorldSessionCallbacks, silent: () => boolean): WorldSessionCallbacks {
  const gated: Partial<Record<keyof WorldSessionCallbacks, unknown>> = {};
  for (const name of Object.keys(callbackNames) as (keyof WorldSessionCallbacks)[]) {
    const callback: unknown = callbacks[name];
    if (typeof callback !== "function") continue;
    const call = callback as (...args: unknown[]) => unknown;
    gated[name] = (...args: unknown[]) => (silent() ? undefined : call.apply(callbacks, args));
  }
  return gated as WorldSessionCallbacks;
}

export class WorldSession {
  private readonly client: Client;
  private readonly callbacks: WorldSessionCallbacks;
  /** the owner's callbacks as the session calls them: silent after logout or a kick */
  private readonly out: WorldSessionCallbacks;
  private worldRoom: Room | undefined;
  private battleRoom: Room | undefined;
  /** raised by every "battle_started", so a join overtaken by a newer one gives its room back */
  private battleJoins = 0;
  private lastBattleState: BattleState | undefined;
  private scalars: WorldSnapshotScalars;
  private status: ConnectionStatus = "disconnected";
  private stepCounter = 0;
  private kicked = false;
  private transferring = false;
  private loggedOut = false;
  private readonly host: WorldMessageHost;

  private constructor(
    private readonly options: EnterWorldOptions,
    private readonly httpBaseUrl: string,
    wsBaseUrl: string,
    entry: { mapId: string; channelId: number; mapBundle: MapBundle; devToolsEnabled: boolean },
  ) {
    this.client = new Client(wsBaseUrl);
    this.callbacks = options.callbacks;
    this.out = silencedWhen(options.callbacks, () => this.loggedOut || this.kicked);
    this.scalars = {
      roomId: "",
      sessionId: "",
      sessionEpoch: 1,
      mapId: entry.mapId,
      channelId: entry.channelId,
      mapBundle: entry.mapBundle,
      devToolsEnabled: entry.devToolsEnabled,
      lastEventNote: `已进入 ${entry.mapBundle.name["zh-Hans"]} (${entry.channelId} 线)`,
    };
    this.host = this.messageHost();
  }

  /** A session joined to the world room of an entry answer. */
  static async open(options: EnterWorldOptions, httpBaseUrl: string, wsBaseUrl: string, entry: WorldEnterResponse): Promise<WorldSession> {
    const session = new WorldSession(options, httpBaseUrl, wsBaseUrl, {
      mapId: entry.mapId,
      channelId: entry.resolvedChannelId,
      mapBundle: entry.mapBundle,
      devToolsEnabled: entry.devToolsEnabled,
    });
    await session.joinWorldRoom(entry.seatReservation);
    return session;
  }

  // ------------------------------------------------------------------ requests

  getCurrentRoom(): Room | undefined {
    return this.worldRoom;
  }

  /** The counter rises first, so the first step is 1; it keeps counting across maps and without a room. */
  sendStep(direction: Body<"move">["direction"], isRunning: boolean): number {
    this.stepCounter += 1;
    this.send("move", { seq: this.stepCounter, direction, isRunning });
    return this.stepCounter;
  }

  switchChannel(targetChannelId: number): void {
    this.send("switch_channel", { targetChannelId });
  }

  claimStarter(starterSpeciesId: Body<"claim_starter">["starterSpeciesId"]): void {
    this.send("claim_starter", { starterSpeciesId });
  }

  devSetLead(speciesId: number, isShiny: boolean): void {
    this.send("dev_set_lead", { speciesId, isShiny });
  }

  requestRpgState(): void {
    this.send("request_rpg_state", {});
  }

  interactNpc(npcLocalIndex: number): void {
    this.send("interact_npc", { npcLocalIndex });
  }

  nurseMirethHeal(): void {
    this.send("nurse_mireth_heal", {});
  }

  martBuy(itemId: number, quantity: number): void {
    this.send("mart_buy", { itemId, quantity });
  }

  martSell(itemId: number, quantity: number): void {
    this.send("mart_sell", { itemId, quantity });
  }

  openPcStorage(): void {
    this.send("pc_open", {});
  }

  pcTransfer(body: Body<"pc_transfer">): void {
    this.send("pc_transfer", body);
  }

  reorderParty(firstVarnokId: string, secondVarnokId: string): void {
    this.send("party_reorder", { firstVarnokId, secondVarnokId });
  }

  releaseVarnok(varnokId: string): void {
    this.send("party_release", { varnokId });
  }

  setFollowerVarnok(varnokId: string): void {
    this.send("party_set_follower", { action: "set", varnokId });
  }

  hideFollowerVarnok(): void {
    this.send("party_set_follower", { action: "hide" });
  }

  applyBagItemOutOfBattle(itemId: number, targetVarnokId?: string, replaceMoveSlotIndex?: number): void {
    this.send("bag_use_item", {
      itemId,
      ...(targetVarnokId ? { targetVarnokId } : {}),
      ...(replaceMoveSlotIndex === undefined ? {} : { replaceMoveSlotIndex }),
    } as Body<"bag_use_item">);
  }

  destroyBagItem(itemId: number, quantity: number): void {
    this.send("bag_destroy", { itemId, quantity });
  }

  registerHotbarSlot(slotKind: Body<"hotbar_register">["slotKind"], slotIndex: number, itemId: number): void {
    this.send("hotbar_register", { slotKind, slotIndex, itemId } as Body<"hotbar_register">);
  }

  unregisterHotbarSlot(slotKind: Body<"hotbar_unregister">["slotKind"], slotIndex: number): void {
    this.send("hotbar_unregister", { slotKind, slotIndex } as Body<"hotbar_unregister">);
  }

  triggerHotbarSlot(slotKind: Body<"hotbar_trigger">["slotKind"], slotIndex: number, targetVarnokId?: string): void {
    this.send("hotbar_trigger", { slotKind, slotIndex, ...(targetVarnokId ? { targetVarnokId } : {}) } as Body<"hotbar_trigger">);
  }

  resolvePendingMoveLearn(
    varnokId: string,
    moveId: number,
    decision: Body<"resolve_move_learn">["decision"],
    replaceSlotIndex?: number,
  ): void {
    this.send("resolve_move_learn", {
      varnokId,
      moveId,
      decision,
      ...(replaceSlotIndex === undefined ? {} : { replaceSlotIndex }),
    } as Body<"resolve_move_learn">);
  }

  sendPvpChallenge(targetCharacterId: string, levelMode: Body<"pvp_challenge_send">["levelMode"]): void {
    this.send("pvp_challenge_send", { targetCharacterId, levelMode });
  }

  respondPvpChallenge(challengeId: string, accept: boolean): void {
    this.send("pvp_challenge_respond", { challengeId, accept });
  }

  spectateBattle(targetCharacterId: string): void {
    this.send("spectate_battle", { targetCharacterId });
  }

  sendChatOrGmCommand(channel: Body<"chat_send">["channel"], content: string, targetCharacterName?: string): void {
    this.send("chat_send", { channel, content, ...(targetCharacterName ? { targetCharacterName } : {}) } as Body<"chat_send">);
  }

  setChatDnd(enabled: boolean, autoReply: string): void {
    this.send("chat_set_dnd", { enabled, autoReply });
  }

  giveHeldItem(varnokId: string, itemId: number): void {
    this.send("varnok_give_item", { varnokId, itemId });
  }

  takeHeldItem(varnokId: string): void {
    this.send("varnok_take_item", { varnokId });
  }

  batchMovePcVarnok(varnokIds: readonly string[], targetBoxIndex: number): void {
    this.send("pc_batch_move", { varnokIds: [...varnokIds], targetBoxIndex } as Body<"pc_batch_move">);
  }

  sortPcBoxes(scope: Body<"pc_sort_boxes">["scope"], criterion: Body<"pc_sort_boxes">["criterion"], boxIndex?: number): void {
    this.send("pc_sort_boxes", { scope, criterion, ...(boxIndex === undefined ? {} : { boxIndex }) } as Body<"pc_sort_boxes">);
  }

  renamePcBox(boxIndex: number, name: string): void {
    this.send("pc_rename_box", { boxIndex, name });
  }

  sendBattleAction(action: BattleAction): void {
    this.battleRoom?.send("battle_action", action);
  }

  /** Forgets the battle and its state, leaves the battle room, and asks for the party anew. */
  async leaveBattleView(): Promise<void> {
    const room = this.battleRoom;
    this.battleRoom = undefined;
    this.lastBattleState = undefined;
    this.out.onBattleStateChange?.(null);
    await leaveRoom(room);
    this.send("request_rpg_state", {});
  }

  /** Closes the world connection without consent or code (1005): the room client resumes it. */
  simulateNetworkDrop(): void {
    this.worldRoom?.connection.close();
  }

  /** Silences the session at once, then leaves both rooms; the world room hears "logout" first. */
  async logout(): Promise<void> {
    this.loggedOut = true;
    const battle = this.battleRoom;
    this.battleRoom = undefined;
    this.lastBattleState = undefined;
    await leaveRoom(battle);
    const world = this.worldRoom;
    this.worldRoom = undefined;
    if (!world) return;
    world.reconnection.enabled = false;
    world.send("logout", {});
    await leaveRoom(world);
  }

  private send<T extends WorldClientMessageType>(type: T, body: Body<T>): void {
    this.worldRoom?.send(type, body);
  }

  // ------------------------------------------------------------------ world rooms

  /** Joins by seat reservation and makes the room current; a room obtained after logout or a kick is left at once. */
  private async joinWorldRoom(seatReservation: SeatReservation): Promise<void> {
    const room = await joinedWithin(this.client.consumeSeatReservation(seatReservation as unknown as SeatReservationOf));
    if (this.loggedOut || this.kicked) {
      void leaveRoom(room);
      return;
    }
    room.reconnection.minUptime = 0;
    this.worldRoom = room;
    this.scalars = { ...this.scalars, roomId: room.roomId, sessionId: room.sessionId };
    this.watchWorldRoom(room);
    this.report();
  }

  private isLive(room: Room): boolean {
    return room === this.worldRoom && !this.loggedOut;
  }

  private watchWorldRoom(room: Room): void {
    guardMessageDispatch(room);
    room.onStateChange(() => {
      if (this.isLive(room)) this.report();
    });
    room.onMessage("*", (type: string | number, raw: unknown) => this.receiveWorldMessage(room, type, raw));
    room.onDrop(() => {
      if (this.isLive(room) && !this.kicked && !this.transferring) this.setStatus("reconnecting");
    });
    room.onReconnect(() => {
      if (this.isLive(room)) this.setStatus("connected");
    });
    room.onLeave((code: number, reason?: string) => this.worldRoomEnded(room, code, reason ?? ""));
  }

  private receiveWorldMessage(room: Room, type: unknown, raw: unknown): void {
    const received = receiveWorldServerMessage(type, raw);
    const effect = received && worldMessageEffects.get(received.type);
    if (!received || !effect || (effect.live && !this.isLive(room))) return;
    effect.run(this.host, received.body as never);
  }

  private worldRoomEnded(room: Room, code: number, reason: string): void {
    if (!this.isLive(room) || this.transferring) return;
    this.worldRoom = undefined;
    this.setStatus("disconnected");
    if (code === duplicateLoginCloseCode && !this.kicked) {
      this.reportKick({
        code: duplicateLoginCloseCode,
        reason: duplicateLoginKickedReason,
        message: kickNotice,
        supersededByEpoch: this.scalars.sessionEpoch + 1,
      });
    } else {
      this.out.onDisconnected(code, reason);
    }
  }

  /** Reported once; from then on the session is silent and gives its rooms back. */
  private reportKick(message: SessionKickedMessage): void {
    if (this.kicked || this.loggedOut) return;
    this.kicked = true;
    this.callbacks.onKickedByDuplicateLogin(message);
    const rooms = [this.worldRoom, this.battleRoom];
    this.worldRoom = undefined;
    this.battleRoom = undefined;
    for (const room of rooms) void leaveRoom(room);
  }

  private async transferMap(message: MapTransferMessage): Promise<void> {
    // A second transfer while one is under way would join a room nobody leaves.
    if (this.transferring) return;
    this.transferring = true;
    this.setStatus("transferring");
    const oldRoom = this.worldRoom;
    let oldRoomLeft = false;
    try {
      const bundle = await this.transferBundle(message);
      await leaveRoom(oldRoom);
      oldRoomLeft = true;
      if (this.worldRoom === oldRoom) this.worldRoom = undefined;
      this.scalars = {
        ...this.scalars,
        mapBundle: bundle,
        mapId: message.targetMapId,
        channelId: message.resolvedChannelId,
        lastEventNote: `已无缝切换至 ${bundle.name["zh-Hans"]} (${message.resolvedChannelId} 线)`,
      };
      await this.joinWorldRoom(message.seatReservation);
      this.expectWorldReady(this.worldRoom);
    } catch (error) {
      if (!oldRoomLeft) await leaveRoom(oldRoom);
      if (this.worldRoom === oldRoom) this.worldRoom = undefined;
      this.transferFailed(error);
    } finally {
      this.transferring = false;
    }
  }

  private transferFailed(error: unknown): void {
    this.out.onToastMessage(`切换地图分线失败: ${errorText(error)}`, "warning");
    this.out.onDisconnected(mapTransferFailed.code, mapTransferFailed.reason);
  }

  /** A new room that never says "world_ready" would leave the status at "transferring" for good. */
  private expectWorldReady(room: Room | undefined): void {
    if (!room) return;
    setTimeout(() => {
      if (!this.isLive(room) || this.kicked || this.status !== "transferring") return;
      this.worldRoom = undefined;
      void leaveRoom(room);
      this.transferFailed(new NetworkTimeoutError(worldReadyTimeoutMs));
    }, worldReadyTimeoutMs);
  }

  private async transferBundle(message: MapTransferMessage): Promise<MapBundle> {
    const { accessToken } = this.options;
    const known = message.mapBundle ?? mapBundleCache.getCached(message.targetMapId);
    if (!known) return mapBundleCache.getOrFetch(message.targetMapId, accessToken, this.httpBaseUrl);
    mapBundleCache.seed(known, accessToken, this.httpBaseUrl);
    return known;
  }

  // ------------------------------------------------------------------ battle rooms

  private async openBattleRoom(message: BattleStartedMessage): Promise<void> {
    if (this.loggedOut) return;
    const join = ++this.battleJoins;
    const previous = this.battleRoom;
    this.battleRoom = undefined;
    await leaveRoom(previous);
    try {
      const room = await joinedWithin(this.client.consumeSeatReservation(message.seatReservation as unknown as SeatReservationOf));
      if (this.loggedOut || this.kicked || join !== this.battleJoins) {
        void leaveRoom(room);
        return;
      }
      this.battleRoom = room;
      this.watchBattleRoom(room);
    } catch (error) {
      this.out.onToastMessage(`连接战斗房间失败: ${errorText(error)}`, "warning");
    }
  }

  private watchBattleRoom(room: Room): void {
    guardMessageDispatch(room);
    room.onMessage("*", (type: string | number, raw: unknown) => {
      if (type === "battle_state") this.receiveBattleState(room, raw);
      else if (type === "battle_error") {
        this.out.onToastMessage(readBattleError(raw).message, "warning");
        this.out.onBattleRefused?.();
      }
    });
    room.onLeave(() => {
      if (room !== this.battleRoom) return;
      this.battleRoom = undefined;
      if (this.lastBattleState?.phase === "finished") return;
      this.lastBattleState = undefined;
      this.out.onBattleStateChange?.(null);
    });
  }

  private receiveBattleState(room: Room, raw: unknown): void {
    if (room !== this.battleRoom || this.loggedOut) return;
    const state = receiveLenient(battleStateSchema, raw);
    if (!state) return;
    this.lastBattleState = state;
    this.out.onBattleStateChange?.(state);
  }

  // ------------------------------------------------------------------ reporting

  private setStatus(status: ConnectionStatus): void {
    if (status === this.status) return;
    this.status = status;
    this.out.onConnectionStatusChange(status);
  }

  private report(): void {
    const room = this.worldRoom;
    if (!room) return;
    this.out.onSnapshotChange(buildWorldSnapshot(this.scalars, room.state, this.options.character));
  }

  private messageHost(): WorldMessageHost {
    const session = this;
    return {
      callbacks: this.out,
      get channelId() {
        return session.scalars.channelId;
      },
      get mapName() {
        return session.scalars.mapBundle.name["zh-Hans"];
      },
      onMap: (x, y) => {
        const { width, height } = this.scalars.mapBundle;
        return x !== undefined && y !== undefined && x < width && y < height;
      },
      note: (text) => void (this.scalars = { ...this.scalars, lastEventNote: text }),
      toast: (text, tone: ToastTone) => this.out.onToastMessage(text, tone),
      report: () => this.report(),
      connected: () => this.setStatus("connected"),
      adopt: (fields) => void (this.scalars = { ...this.scalars, ...fields }),
      transferMap: (message) => void this.transferMap(message),
      openBattleRoom: (message) => void this.openBattleRoom(message),
      kick: (message) => this.reportKick(message),
    };
  }
}

/** Asks for a seat (or fails with the queue ticket), joins the world room and returns the session. */
export async function enterWorld(options: EnterWorldOptions): Promise<WorldSession> {
  const endpoint = resolveServerEndpoint();
  const httpBaseUrl = options.httpBaseUrl ?? endpoint.httpBaseUrl;
  const wsBaseUrl = options.wsBaseUrl ?? endpoint.wsBaseUrl;
  const entry = await requestWorldEntry(httpBaseUrl, {
    accessToken: options.accessToken,
    characterId: options.character.id,
    ...(options.preferredChannelId === undefined ? {} : { preferredChannelId: options.preferredChannelId }),
    ...(options.queueTicketId === undefined ? {} : { queueTicketId: options.queueTicketId }),
  });
  mapBundleCache.seed(entry.mapBundle, options.accessToken, httpBaseUrl);
  return WorldSession.open(options, httpBaseUrl, wsBaseUrl, entry);
}
