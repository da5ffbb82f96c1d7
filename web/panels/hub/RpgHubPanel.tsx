/**
 * The RPG hub: party, bag, mart, nurse counter with the PC boxes, and the players of the map. It shows
 * the records the root component holds and reports every intent through a callback; nothing changes
 * here until the next record arrives. Its dialogs live beside the main modal and outlive it.
 */
import { useState } from "react";
import { useEscapeGuard } from "../../overworld/escapeGuard";
import type { PvpLevelMode } from "../../protocol/battle";
import type { BagItem, MonsterInstance } from "../../protocol/rpg";
import { PixelIcon } from "../../ui/PixelIcon";
import { firstGymBadgeFlag, firstGymBadgeNameZh } from "../../data/firstGymBadge";
import { HubBagTab, useBagView } from "./HubBagTab";
import { DestroyDialog, HubBagMenu } from "./HubBagMenu";
import { HubCenterTab, usePcView } from "./HubCenterTab";
import { HubMartTab } from "./HubMartTab";
import { HubPartyTab } from "./HubPartyTab";
import { HubPlayersTab, PlayerMenu, PvpInviteCard } from "./HubPlayersTab";
import { isCenterMap, isMartMap, isReleasable, partyFollowerId, pendingMoveLearn } from "./hubRules";
import { HubSlotMenu, ReleaseConfirm } from "./HubSlotMenu";
import { hubTabs, type HubPlayer, type HubTabId, type RpgHubPanelProps } from "./hubTypes";
import { Chip, HubButton, TabButton } from "./hubUi";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { MoveLearnDialog } from "./MoveLearnDialog";
import { useLongPressTimer, type MonsterRowActions } from "./rowGestures";

export type { HubPlayer, HubSummaryProps, HubTabId, RpgHubPanelProps } from "./hubTypes";

export function RpgHubPanel(props: RpgHubPanelProps) {
  const { openTab, onChangeTab, rpgState, pcState, mapId } = props;
  const party = rpgState?.party ?? [];
  const pcMonsters = pcState?.varnok ?? [];
  const onCenterMap = isCenterMap(mapId);
  const followerId = partyFollowerId(rpgState);

  const timer = useLongPressTimer();
  const bagView = useBagView(props);
  const pcView = usePcView();
  const [levelMode, setLevelMode] = useState<PvpLevelMode>("flat_50");
  const [selection, setSelection] = useState<readonly string[]>([]);
  const [summaryOn, setSummaryOn] = useState<MonsterInstance | null>(null);
  const [slotMenuOn, setSlotMenuOn] = useState<MonsterInstance | null>(null);
  const [releaseOn, setReleaseOn] = useState<MonsterInstance | null>(null);
  const [playerMenuOn, setPlayerMenuOn] = useState<HubPlayer | null>(null);
  const [bagMenuOn, setBagMenuOn] = useState<BagItem | null>(null);
  const [destroyOn, setDestroyOn] = useState<BagItem | null>(null);

  // a dialog opened on a record follows that record's latest version, by id, while it is open
  /** the monster's latest record: in the party, else in the PC, else the one the dialog was opened with */
  const latest = (opened: MonsterInstance): MonsterInstance =>
    party.find((member) => member.id === opened.id) ?? pcMonsters.find((monster) => monster.id === opened.id) ?? opened;
  const releasable = (monster: MonsterInstance) => isReleasable(monster, party, pcMonsters.length);
  const latestBagItem = (opened: BagItem): BagItem =>
    rpgState?.bag.find((item) => item.itemId === opened.itemId) ?? opened;

  const actions: MonsterRowActions = {
    timer,
    openSlotMenu: setSlotMenuOn,
    openSummary: setSummaryOn,
    openRelease: setReleaseOn,
    toggleSelected: (varnokId) =>
      setSelection((current) => (current.includes(varnokId) ? current.filter((id) => id !== varnokId) : [...current, varnokId])),
  };

  const changeTab = (tab: HubTabId) => {
    onChangeTab(tab);
    if (tab === "center_pc" && onCenterMap) props.onOpenPcStorage();
  };
  const closeHub = () => onChangeTab(null);
  const spectate = (player: HubPlayer) => {
    props.onSpectateBattle(player.characterId);
    closeHub();
  };
  const whisper = (player: HubPlayer) => {
    props.onStartWhisperPlayer(player.name);
    closeHub();
  };

  const tabContent = (tab: HubTabId) => {
    switch (tab) {
      case "party":
        return (
          <HubPartyTab
            {...props}
            party={party}
            followerId={followerId}
            onCenterMap={onCenterMap}
            selection={selection}
            actions={actions}
          />
        );
      case "bag":
        return <HubBagTab rpgState={rpgState} bagView={bagView} timer={timer} onOpenBagMenu={setBagMenuOn} />;
      case "mart":
        return <HubMartTab {...props} onMartMap={isMartMap(mapId)} />;
      case "center_pc":
        return (
          <HubCenterTab
            {...props}
            onCenterMap={onCenterMap}
            party={party}
            pcView={pcView}
            selection={selection}
            onClearSelection={() => setSelection([])}
            actions={actions}
          />
        );
      case "players_pvp":
        return (
          <HubPlayersTab
            {...props}
            players={props.onlinePlayers.filter((player) => player.characterId !== props.localCharacterId)}
            levelMode={levelMode}
            onChangeLevelMode={setLevelMode}
            timer={timer}
            onOpenPlayerMenu={setPlayerMenuOn}
            onSpectate={spectate}
          />
        );
    }
  };

  // the summary is drawn by the owner; Escape over it closes the summary, not the hub beneath
  useEscapeGuard(() => setSummaryOn(null), summaryOn !== null && props.renderMonsterSummary !== undefined);

  const pending = pendingMoveLearn(party);
  const slotMonster = slotMenuOn && latest(slotMenuOn);
  const releaseMonster = releaseOn && latest(releaseOn);
  const summaryMonster = summaryOn && latest(summaryOn);
  const bagMenuItem = bagMenuOn && latestBagItem(bagMenuOn);
  const destroyItem = destroyOn && latestBagItem(destroyOn);

  return (
    <>
      {openTab !== null ? (
        // one size for every tab: the tab row and the close button stay where they were clicked
        <ModalBackdrop className="z-40 p-4" onDismiss={closeHub}>
          <div
            role="dialog"
            aria-modal="true"
            aria-label="RPG 中心"
            className="flex h-[min(42rem,92vh)] w-full max-w-5xl flex-col overflow-hidden rounded-2xl border border-slate-600 bg-slate-900 text-slate-100 shadow-2xl"
          >
            <div className="flex flex-wrap items-center gap-2 border-b border-slate-700 p-3">
              <div role="tablist" aria-label="RPG 中心" className="flex flex-1 flex-wrap gap-1">
                {hubTabs.map((tab) => (
                  <TabButton key={tab.id} icon={tab.icon} label={tab.label} selected={openTab === tab.id} onSelect={() => changeTab(tab.id)} />
                ))}
              </div>
              <span className="font-semibold text-amber-200">₽ {rpgState?.gold ?? 0}</span>
              {rpgState?.badges.includes(firstGymBadgeFlag) ? (
                <Chip className="bg-amber-500/20 text-amber-200">
                  <PixelIcon kind="trophy" size={12} />
                  {firstGymBadgeNameZh}
                </Chip>
              ) : null}
              <HubButton onClick={closeHub}>关闭</HubButton>
            </div>
            <div className="overflow-y-auto p-4">{tabContent(openTab)}</div>
          </div>
        </ModalBackdrop>
      ) : null}

      {slotMonster ? (
        <HubSlotMenu
          {...props}
          monster={slotMonster}
          inParty={party.some((member) => member.id === slotMonster.id)}
          isFollower={slotMonster.id === followerId}
          firstMemberId={party[0]?.id}
          onCenterMap={onCenterMap}
          releasable={releasable(slotMonster)}
          onOpenSummary={() => setSummaryOn(slotMonster)}
          onOpenRelease={() => setReleaseOn(slotMonster)}
          onClose={() => setSlotMenuOn(null)}
        />
      ) : null}
      {releaseMonster ? (
        <ReleaseConfirm
          monster={releaseMonster}
          releasable={releasable(releaseMonster)}
          onConfirm={() => {
            props.onReleaseVarnok(releaseMonster.id);
            setReleaseOn(null);
            setSlotMenuOn(null);
          }}
          onClose={() => setReleaseOn(null)}
        />
      ) : null}
      {bagMenuItem ? (
        <HubBagMenu
          {...props}
          item={bagMenuItem}
          hotbarSlots={rpgState?.hotbarSlots ?? []}
          onUse={() => bagView.startUse(bagMenuItem.itemId)}
          onGive={() => bagView.startGive(bagMenuItem.itemId)}
          onDestroy={() => setDestroyOn(bagMenuItem)}
          onClose={() => setBagMenuOn(null)}
        />
      ) : null}
      {destroyItem ? (
        <DestroyDialog
          {...props}
          item={destroyItem}
          onDone={() => {
            setDestroyOn(null);
            setBagMenuOn(null);
          }}
          onClose={() => setDestroyOn(null)}
        />
      ) : null}
      {playerMenuOn ? (
        <PlayerMenu
          {...props}
          player={playerMenuOn}
          levelMode={levelMode}
          onSpectate={spectate}
          onWhisper={whisper}
          onClose={() => setPlayerMenuOn(null)}
        />
      ) : null}
      {summaryMonster && props.renderMonsterSummary
        ? props.renderMonsterSummary({
            target: { kind: "instance", mon: summaryMonster },
            accessToken: props.accessToken,
            bagItems: rpgState?.bag ?? [],
            onGiveHeldItem: props.onGiveHeldItem,
            onTakeHeldItem: props.onTakeHeldItem,
            onClose: () => setSummaryOn(null),
          })
        : null}
      {pending ? <MoveLearnDialog pending={pending} onResolveMoveLearn={props.onResolveMoveLearn} /> : null}
      {props.incomingInvite ? (
        <PvpInviteCard
          invite={props.incomingInvite}
          onRespondPvpChallenge={props.onRespondPvpChallenge}
          onDismissInvite={props.onDismissInvite}
        />
      ) : null}
    </>
  );
}
