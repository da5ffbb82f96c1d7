/** The ROM import wizard: one card per slot, the starting route's maps, the bake with its bar. */
import { goldenMapDescriptors } from "../../data/goldenMapDescriptors";
import { romSlotTable, type RomSlotSpec } from "../../data/romSlots";
import type { VerifiedRomSelection } from "../../shell/nativeBridge";
import type { RomBakeProgress } from "../../shell/romCacheRecords";
import { allSlotsSelected, type RomImportState } from "./romImportState";

export interface RomWizardProps {
  state: RomImportState;
  nativeRuntime: boolean;
  onSelectSlot(slot: RomSlotSpec): void;
  onBake(): void;
}

const card = "rounded-lg border border-slate-800 bg-slate-900/70 p-4";
const actionButton =
  "rounded-md bg-sky-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-sky-500 disabled:cursor-not-allowed disabled:bg-slate-700 disabled:text-slate-400";

function VerifiedBlock(props: { selection: VerifiedRomSelection }) {
  const { record } = props.selection;
  return (
    <div className="rounded-md border border-emerald-800 bg-emerald-950/50 px-3 py-2 text-xs text-emerald-200">
      <p className="font-medium">
        {record.tier === "verified_exact"
          ? "✓ Tier-1 官方标准原版 SHA-1 认证通过"
          : "✓ Tier-2 同源兼容版本图形锚点校验通过"}
      </p>
      <p className="mt-1 font-mono">
        Code={record.gameCode} rev={record.revision} · SHA1={record.sha1Hex.slice(0, 12)}…
      </p>
    </div>
  );
}

function slotButtonText(busy: boolean, selected: boolean): string {
  if (busy) return "正在流式校验 SHA-1 与图形锚点…";
  return selected ? "重新选择 ROM" : "选择本地 ROM";
}

function SlotCard(props: {
  slot: RomSlotSpec;
  state: RomImportState;
  nativeRuntime: boolean;
  onSelect(): void;
}) {
  const { slot, state } = props;
  const selection = state.selections.get(slot.slotId);
  const error = state.slotErrors.get(slot.slotId);
  const busy = state.busySlot === slot.slotId;
  return (
    <section aria-label={`Slot ${slot.slotIndex}`} className={`${card} flex flex-col gap-2`}>
      <div className="flex flex-col items-start gap-1">
        <h3 className="text-sm font-semibold text-slate-100">
          Slot {slot.slotIndex}: {slot.titleZhHans}
        </h3>
        <span className="rounded bg-slate-800 px-1.5 py-0.5 font-mono text-xs text-slate-300">
          .{slot.format} ({slot.gameCodePrefixes.join("/")}*)
        </span>
      </div>
      {selection ? (
        <VerifiedBlock selection={selection} />
      ) : (
        <p className="text-xs break-all text-slate-400">提取内容：{slot.extractedDomains.join(" / ")}</p>
      )}
      {error !== undefined && (
        <p className="rounded-md border border-rose-800 bg-rose-950/60 px-3 py-2 text-xs text-rose-200">{error}</p>
      )}
      <button
        type="button"
        className={`${actionButton} mt-auto`}
        disabled={!props.nativeRuntime || busy || state.baking}
        onClick={props.onSelect}
      >
        {slotButtonText(busy, selection !== undefined)}
      </button>
    </section>
  );
}

function GoldenMapsCard() {
  return (
    <section className={card}>
      <h3 className="text-sm font-semibold text-slate-100">
        velmora黄金动线（{goldenMapDescriptors.length} 张闭环地图）已就绪
      </h3>
      <ul className="mt-2 grid grid-cols-2 gap-x-4 gap-y-1 text-xs text-slate-300 sm:grid-cols-4">
        {goldenMapDescriptors.map((map) => (
          <li key={map.mapId} className="flex justify-between gap-2">
            <span>{map.name["zh-Hans"]}</span>
            <span className="font-mono text-slate-500">
              {map.width}x{map.height}
            </span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function BakeProgressBar(props: { progress: RomBakeProgress }) {
  const percent = Math.min(100, Math.max(0, props.progress.overallPercent));
  return (
    <div className="flex flex-col gap-1">
      <div className="flex justify-between text-xs text-slate-300">
        <span>{props.progress.phase}</span>
        <span>{props.progress.overallPercent}%</span>
      </div>
      <div
        role="progressbar"
        aria-label={props.progress.phase}
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={percent}
        className="h-2 overflow-hidden rounded-full bg-slate-800"
      >
        <div className="h-full bg-sky-500 transition-[width]" style={{ width: `${percent}%` }} />
      </div>
    </div>
  );
}

export function RomWizard(props: RomWizardProps) {
  const { state } = props;
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-1 gap-3 md:grid-cols-3 xl:grid-cols-5">
        {romSlotTable.map((slot) => (
          <SlotCard
            key={slot.slotId}
            slot={slot}
            state={state}
            nativeRuntime={props.nativeRuntime}
            onSelect={() => props.onSelectSlot(slot)}
          />
        ))}
      </div>
      <GoldenMapsCard />
      {state.progress && <BakeProgressBar progress={state.progress} />}
      <button
        type="button"
        className={`${actionButton} self-start px-5 py-2`}
        disabled={!props.nativeRuntime || !allSlotsSelected(state) || state.baking}
        onClick={props.onBake}
      >
        {state.baking ? "正在流式烘焙 5 卡带 2D 图集与叫声…" : "开始一次性流式烘焙 (Extract-on-Import)"}
      </button>
    </div>
  );
}
