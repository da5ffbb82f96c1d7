/** The slot menu of a party or PC monster and the release confirmation. */
import type { MonsterInstance } from "../../protocol/rpg";
import { monsterName } from "../../data/gameNames";
import { HubButton, HubDialog } from "./hubUi";
import type { RpgHubPanelProps } from "./hubTypes";

const withLevel = (monster: MonsterInstance): string => `${monsterName(monster)} (Lv.${monster.level})`;

export interface HubSlotMenuProps
  extends Pick<RpgHubPanelProps, "onSetFollowerVarnok" | "onHideFollowerVarnok" | "onReorderParty" | "onPcTransfer"> {
  monster: MonsterInstance;
  inParty: boolean;
  isFollower: boolean;
  firstMemberId: string | undefined;
  onCenterMap: boolean;
  releasable: boolean;
  onOpenSummary: () => void;
  onOpenRelease: () => void;
  onClose: () => void;
}

export function HubSlotMenu(props: HubSlotMenuProps) {
  const { monster, inParty, onCenterMap, onClose } = props;
  /** every choice but the release closes the menu; the release confirmation closes it when confirmed */
  const choose = (action: () => void) => () => {
    action();
    onClose();
  };
  const varnokId = monster.id;
  const first = props.firstMemberId;
  return (
    <HubDialog label="varnok格子菜单" title={`varnok格子菜单 · ${withLevel(monster)}`} onClose={onClose}>
      <div className="flex flex-col gap-2">
        <HubButton onClick={choose(props.onOpenSummary)}>资料（Ctrl+右键）</HubButton>
        {inParty && props.isFollower ? <HubButton onClick={choose(props.onHideFollowerVarnok)}>收回跟随</HubButton> : null}
        {inParty && !props.isFollower ? (
          <HubButton onClick={choose(() => props.onSetFollowerVarnok(varnokId))}>选为跟随</HubButton>
        ) : null}
        {inParty && first !== undefined && first !== varnokId ? (
          <HubButton onClick={choose(() => props.onReorderParty(varnokId, first))}>移前（设为队首）</HubButton>
        ) : null}
        {inParty && onCenterMap ? (
          <HubButton onClick={choose(() => props.onPcTransfer({ operation: "deposit_to_box", varnokId }))}>
            移至 PC 首个空格（Ctrl+左键）
          </HubButton>
        ) : null}
        {!inParty && onCenterMap ? (
          <HubButton onClick={choose(() => props.onPcTransfer({ operation: "withdraw_to_party", varnokId }))}>
            取出至队伍首个空格（Ctrl+左键）
          </HubButton>
        ) : null}
        <HubButton tone="danger" disabled={!props.releasable} onClick={props.onOpenRelease}>
          放生（Shift+Ctrl+左键）
        </HubButton>
        <HubButton onClick={onClose}>取消</HubButton>
      </div>
    </HubDialog>
  );
}

export interface ReleaseConfirmProps {
  monster: MonsterInstance;
  releasable: boolean;
  onConfirm: () => void;
  onClose: () => void;
}

export function ReleaseConfirm({ monster, releasable, onConfirm, onClose }: ReleaseConfirmProps) {
  return (
    <HubDialog label="确认放生varnok？" title="确认放生varnok？" onClose={onClose} layer="confirm">
      <p className="text-sm">确定要放生 {withLevel(monster)} 吗？放生后将无法找回。</p>
      {releasable ? null : (
        <p className="mt-2 text-sm text-rose-300">无法放生唯一剩余的可战斗varnok（服务端同样会硬拦截）。</p>
      )}
      <div className="mt-4 flex justify-end gap-2">
        <HubButton tone="danger" disabled={!releasable} onClick={onConfirm}>
          确认放生
        </HubButton>
        <HubButton onClick={onClose}>取消</HubButton>
      </div>
    </HubDialog>
  );
}
