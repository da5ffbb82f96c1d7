/**
 * What each world-room message does to the session, one row per message type of the receipt
 * table. Rows marked live act only while their room is the session's current world room.
 */
import type { BattleStartedMessage } from "../protocol/battle";
import type { MapTransferMessage, SessionKickedMessage } from "../protocol/world";
import type { WorldServerMessageBody, WorldServerMessageType } from "../protocol/worldMessages";
import type { ToastTone, WorldSessionCallbacks } from "./worldSessionTypes";

/** The session as the rows see it. */
export interface WorldMessageHost {
  /** the owner's callbacks, silent once the session logged out or was kicked */
  readonly callbacks: WorldSessionCallbacks;
  readonly channelId: number;
  /** the current bundle's zh-Hans name */
  readonly mapName: string;
  /** the tile lies on the current map */
  onMap(x: number | undefined, y: number | undefined): boolean;
  note(text: string): void;
  toast(text: string, tone: ToastTone): void;
  /** a snapshot of the current world room */
  report(): void;
  connected(): void;
  adopt(fields: { mapId?: string; channelId?: number; sessionEpoch?: number; devToolsEnabled?: boolean }): void;
  transferMap(message: MapTransferMessage): void;
  openBattleRoom(message: BattleStartedMessage): void;
  kick(message: SessionKickedMessage): void;
}

export interface WorldMessageEffect<Body> {
  readonly live: boolean;
  run(host: WorldMessageHost, body: Body): void;
}

type EffectTable = { readonly [T in WorldServerMessageType]: WorldMessageEffect<WorldServerMessageBody<T>> };

const live = <Body>(run: WorldMessageEffect<Body>["run"]): WorldMessageEffect<Body> => ({ live: true, run });
const always = <Body>(run: WorldMessageEffect<Body>["run"]): WorldMessageEffect<Body> => ({ live: false, run });

/** A notice shown as a toast of one tone. */
const noticeOf = (tone: ToastTone) => always<{ message: string }>((host, body) => host.toast(body.message, tone));

/** Sets the note, shows it as a toast and reports. */
function announce(host: WorldMessageHost, note: string, tone: ToastTone): void {
  host.note(note);
  host.toast(note, tone);
  host.report();
}

function hotbarNotice(host: WorldMessageHost, body: WorldServerMessageBody<"hotbar_updated">): void {
  const unbound = body.unboundBattleNotice ?? "";
  const text = [body.notice ?? "", unbound].filter((part) => part !== "").join(" ｜ ");
  if (text !== "") host.toast(text, unbound !== "" ? "warning" : "success");
}

const effects: EffectTable = {
  world_ready: live((host, body) => {
    host.adopt({
      ...(body.mapId ? { mapId: body.mapId } : {}),
      ...(body.channelId === undefined ? {} : { channelId: body.channelId }),
      ...(body.sessionEpoch === undefined ? {} : { sessionEpoch: body.sessionEpoch }),
      ...(body.devToolsEnabled === undefined ? {} : { devToolsEnabled: body.devToolsEnabled }),
    });
    host.note(
      body.kickedPreviousSession
        ? "已原子顶下异地旧窗口并继承最新落盘坐标"
        : `${host.mapName} · ${host.channelId} 线在线同步中`,
    );
    host.connected();
    host.report();
  }),
  move_ack: live((host, body) => {
    if (host.onMap(body.x, body.y)) {
      host.note(body.jumpedLedge ? `跨越单向跳台 → (${body.x}, ${body.y})` : `权威坐标 (${body.x}, ${body.y})`);
    }
    host.report();
  }),
  move_rejected: live((host, body) => {
    // a tile off the map never reaches the camera: the rejection then names none and the prediction stays
    if (host.onMap(body.authoritativeX, body.authoritativeY)) {
      host.note(`移动拦截 (${body.reason}) → 拉回 (${body.authoritativeX}, ${body.authoritativeY})`);
      host.callbacks.onMoveRejected(body);
    } else {
      host.callbacks.onMoveRejected({ ...body, authoritativeX: undefined, authoritativeY: undefined });
    }
    host.report();
  }),
  map_transfer: live((host, body) => host.transferMap(body)),
  channel_switch_error: noticeOf("warning"),
  channel_switch_noop: always((host) => host.toast(`当前已在 ${host.channelId} 线`, "info")),
  starter_claimed: always((host, body) =>
    announce(host, `已从hollin博士处领到初始搭档 #${body.speciesId ?? 0}，merrow跟随已激活！`, "success"),
  ),
  starter_claim_error: noticeOf("warning"),
  dev_set_lead_ok: always((host, body) => {
    const species = body.speciesId ?? 0;
    const note = body.followerVisible
      ? `[DEV] 队首已切换为 #${species}${body.isShiny ? " ★闪光" : ""}（merrow地面跟随中）`
      : `[DEV] 队首已切换为saskel #${species}（触发优雅降级：仅 HUD 图标展示）`;
    announce(host, note, "info");
  }),
  dev_set_lead_error: noticeOf("warning"),
  rpg_state: always((host, body) => host.callbacks.onRpgStateChange?.(body)),
  pc_state: always((host, body) => host.callbacks.onPcStateChange?.(body)),
  rpg_error: noticeOf("warning"),
  npc_dialogue: always((host, body) => {
    if (body.roleKind === "nurse_mireth" && host.callbacks.isFastTextEnabled?.() === true) return;
    host.toast(`${body.speaker === undefined ? "" : `${body.speaker}：`}${body.text}`, "info");
  }),
  chat_history: always((host, body) => host.callbacks.onChatHistory?.(body.messages)),
  chat_message: always((host, body) => host.callbacks.onChatMessage?.(body)),
  chat_error: noticeOf("warning"),
  gm_command_result: always((host, body) => {
    host.callbacks.onGmCommandResult?.(body);
    host.toast(`[GM ${body.verb}] ${body.message}`, body.ok ? "success" : "warning");
  }),
  nurse_mireth_healed: always((host, body) => {
    const note = `mireth护士已为全部 ${body.healedCount} 只随身varnok恢复满状态！`;
    host.note(note);
    if (host.callbacks.onNurseMirethHealed) host.callbacks.onNurseMirethHealed(body.healedCount);
    else host.toast(note, "success");
  }),
  mart_opened: always((host) => host.toast("欢迎光临友好商店！请选择购买或出售道具。", "info")),
  mart_tx_ok: always((host, body) =>
    host.toast(`${body.isSale ? "出售完成" : "购买成功"}（×${body.quantity}），当前金币 ₽${body.remainingGold}`, "success"),
  ),
  bag_item_used: always((host, body) => {
    const steps = body.shunnetStepsRemaining ?? 0;
    host.toast(steps > 0 ? `已喷洒shunnet（有效步数 ${steps} 步）` : "道具已生效！", "success");
  }),
  bag_item_destroyed: always((host, body) =>
    host.toast(`已销毁道具 ×${body.destroyedQuantity}（剩余 ${body.remainingQuantity}）`, "info"),
  ),
  hotbar_updated: always(hotbarNotice),
  party_varnok_released: noticeOf("info"),
  follower_updated: always((host, body) =>
    host.toast(body.followerEnabled ? "已更新大世界跟随varnok！" : "已收回跟随varnok。", "success"),
  ),
  chat_dnd_state: always((host, body) =>
    host.toast(body.enabled ? "已开启勿扰模式（私聊将自动回复）" : "已关闭勿扰模式", "info"),
  ),
  move_learn_resolved: always((host, body) =>
    host.toast(body.decision === "replace" ? "已成功替换学习新招式！" : "已跳过学习该招式", "info"),
  ),
  pvp_challenge_sent: always((host, body) =>
    host.toast(`已向 ${body.targetName} 发出 1v1 切磋邀请，等待对方响应…`, "info"),
  ),
  pvp_challenge_invite: always((host, body) => host.callbacks.onPvpChallengeInvite?.(body)),
  pvp_challenge_declined: always((host, body) => host.toast(`${body.targetName} 婉拒了你的切磋邀请`, "warning")),
  battle_started: always((host, body) => host.openBattleRoom(body)),
  session_kicked: always((host, body) => host.kick(body)),
  session_reconnected: live((host) => {
    host.note("20s 闪断重连恢复成功，分线房间与跟随状态无损续接");
    host.connected();
    host.report();
  }),
};

/** The rows by message type; types come from the server and are looked up here, never as property names. */
export const worldMessageEffects: ReadonlyMap<string, WorldMessageEffect<never>> = new Map(Object.entries(effects));
