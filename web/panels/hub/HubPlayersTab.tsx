/** The players tab (the others on this map and channel), the player menu and the PvP invitation card. */
import type { PvpChallengeInvite, PvpLevelMode } from "../../protocol/battle";
import { PixelIcon } from "../../ui/PixelIcon";
import { useAwaitedAnswer } from "../../ui/useAwaitedAnswer";
import { speciesName } from "../../data/gameNames";
import type { HubPlayer, RpgHubPanelProps } from "./hubTypes";
import { Chip, HubButton, HubDialog, hintClass, rowClass } from "./hubUi";
import { menuRowProps, type LongPressTimer } from "./rowGestures";

const levelModes: readonly { readonly id: PvpLevelMode; readonly label: string }[] = [
  { id: "flat_50", label: "平级 Lv.50 锦标赛（推荐）" },
  { id: "unscaled", label: "当前真实等级" },
];

const inBattle = (player: HubPlayer): boolean => player.battleMode !== "none";
const canSpectate = (player: HubPlayer): boolean => inBattle(player) && player.battleRoomId !== "";

export interface HubPlayersTabProps extends Pick<RpgHubPanelProps, "onSendPvpChallenge"> {
  players: readonly HubPlayer[];
  levelMode: PvpLevelMode;
  onChangeLevelMode: (mode: PvpLevelMode) => void;
  timer: LongPressTimer;
  onOpenPlayerMenu: (player: HubPlayer) => void;
  /** spectating closes the hub as well */
  onSpectate: (player: HubPlayer) => void;
}

export function HubPlayersTab(props: HubPlayersTabProps) {
  const { players, levelMode, onChangeLevelMode, timer, onOpenPlayerMenu, onSpectate, onSendPvpChallenge } = props;
  return (
    <div className="space-y-3">
      <div role="group" aria-label="切磋等级规则" className="flex flex-wrap items-center gap-2">
        <span className="text-sm text-slate-300">发起 1v1 切磋等级规则（右键或长按玩家打开玩家菜单）：</span>
        {levelModes.map((mode) => (
          <HubButton key={mode.id} active={levelMode === mode.id} aria-pressed={levelMode === mode.id} onClick={() => onChangeLevelMode(mode.id)}>
            {mode.label}
          </HubButton>
        ))}
      </div>
      {players.length === 0 ? (
        <p className={hintClass}>当前地图分线暂无其他同屏在线玩家。</p>
      ) : (
        <ul className="space-y-2">
          {players.map((player) => (
            <li
              key={player.characterId}
              aria-label={player.name}
              className={rowClass(false)}
              {...menuRowProps(timer, () => onOpenPlayerMenu(player))}
            >
              <div className="min-w-0 flex-1 space-y-1">
                <div className="flex flex-wrap items-center gap-2">
                  <span className="font-semibold">{player.name}</span>
                  {inBattle(player) ? (
                    <Chip className="bg-rose-700/50 text-rose-100">
                      <PixelIcon kind="battle" size={12} />
                      {player.battleMode === "pvp" ? "PvP 切磋中" : "PvE 对战中"}
                    </Chip>
                  ) : null}
                </div>
                <div className="text-xs text-slate-300">
                  坐标 ({player.x}, {player.y})
                  {player.leadSpeciesId > 0 ? ` · 跟随 #${player.leadSpeciesId} ${speciesName(player.leadSpeciesId)}` : null}
                </div>
              </div>
              <HubButton onClick={() => onOpenPlayerMenu(player)}>玩家菜单</HubButton>
              {canSpectate(player) ? (
                <HubButton onClick={() => onSpectate(player)}>观战</HubButton>
              ) : (
                <HubButton tone="accent" onClick={() => onSendPvpChallenge(player.characterId, levelMode)}>
                  切磋
                </HubButton>
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

export interface PlayerMenuProps
  extends Pick<
    RpgHubPanelProps,
    | "onSendPvpChallenge"
    | "onCopyPlayerName"
    | "friendCharacterIds"
    | "blockedCharacterIds"
    | "canInviteToGuild"
    | "onAddFriendPlayer"
    | "onRemoveFriendPlayer"
    | "onBlockPlayer"
    | "onUnblockPlayer"
    | "onInviteGuildPlayer"
  > {
  player: HubPlayer;
  levelMode: PvpLevelMode;
  /** spectating and whispering close the hub as well */
  onSpectate: (player: HubPlayer) => void;
  onWhisper: (player: HubPlayer) => void;
  onClose: () => void;
}

export function PlayerMenu(props: PlayerMenuProps) {
  const { player, onClose } = props;
  const { characterId, name } = player;
  const choose = (action: () => void) => () => {
    action();
    onClose();
  };
  const friend = props.friendCharacterIds.has(characterId);
  const blocked = props.blockedCharacterIds.has(characterId);
  return (
    <HubDialog label="玩家菜单" title={`玩家菜单 · ${name}`} onClose={onClose}>
      <div className="flex flex-col gap-2">
        <HubButton tone="accent" disabled={inBattle(player)} onClick={choose(() => props.onSendPvpChallenge(characterId, props.levelMode))}>
          挑战（1v1 PvP）
        </HubButton>
        <HubButton disabled={!canSpectate(player)} onClick={choose(() => props.onSpectate(player))}>
          观战
        </HubButton>
        <HubButton onClick={choose(() => props.onWhisper(player))}>私聊 / 私聊窗口</HubButton>
        <HubButton onClick={choose(() => props.onCopyPlayerName(name))}>复制名字</HubButton>
        {friend ? (
          <HubButton onClick={choose(() => props.onRemoveFriendPlayer(characterId, name))}>移除好友</HubButton>
        ) : (
          <HubButton onClick={choose(() => props.onAddFriendPlayer(characterId, name))}>添加好友</HubButton>
        )}
        {blocked ? (
          <HubButton onClick={choose(() => props.onUnblockPlayer(characterId, name))}>解除拉黑</HubButton>
        ) : (
          <HubButton tone="danger" onClick={choose(() => props.onBlockPlayer(characterId, name))}>
            拉黑
          </HubButton>
        )}
        <HubButton disabled={!props.canInviteToGuild} onClick={choose(() => props.onInviteGuildPlayer(characterId, name))}>
          邀请加入公会{props.canInviteToGuild ? null : <span className="ml-2 text-xs text-slate-400">需会长/副会长</span>}
        </HubButton>
        <HubButton disabled>
          交易 <span className="ml-2 text-xs text-slate-400">二期 2B-2 开放</span>
        </HubButton>
        <HubButton disabled>
          邀请组队 <span className="ml-2 text-xs text-slate-400">三期开放</span>
        </HubButton>
        <HubButton onClick={onClose}>取消</HubButton>
      </div>
    </HubDialog>
  );
}

export interface PvpInviteCardProps extends Pick<RpgHubPanelProps, "onRespondPvpChallenge" | "onDismissInvite"> {
  invite: PvpChallengeInvite;
}

export function PvpInviteCard({ invite, onRespondPvpChallenge, onDismissInvite }: PvpInviteCardProps) {
  // an invitation is answered once
  const { awaiting: answered, sendOnce } = useAwaitedAnswer([invite.challengeId]);
  const answer = (accept: boolean) => () =>
    sendOnce(() => {
      onRespondPvpChallenge(invite.challengeId, accept);
      onDismissInvite();
    });
  const rule = invite.levelMode === "flat_50" ? "平级 Lv.50 标准赛" : "当前真实等级赛";
  return (
    <div
      role="alertdialog"
      aria-label="收到同屏 1v1 切磋挑战！"
      className="fixed bottom-6 right-6 z-[80] w-96 max-w-[calc(100vw-3rem)] rounded-2xl border border-rose-400 bg-slate-900 p-4 text-slate-100 shadow-2xl"
    >
      <h3 className="mb-2 flex items-center gap-2 font-semibold text-rose-200">
        <PixelIcon kind="pvp" />
        收到同屏 1v1 切磋挑战！
      </h3>
      <p className="text-sm">
        玩家 {invite.challengerName} 邀请你进行实时对战（赛制：{rule}，无损沙盒模式）。
      </p>
      <div className="mt-3 flex justify-end gap-2">
        <HubButton tone="accent" disabled={answered} onClick={answer(true)}>
          接受对战
        </HubButton>
        <HubButton disabled={answered} onClick={answer(false)}>
          婉拒
        </HubButton>
      </div>
    </div>
  );
}
