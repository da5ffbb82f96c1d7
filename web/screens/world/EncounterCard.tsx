/** The HUD card of the map's wild encounters: one tile per species and pool, with its rate and levels. */
import type { GoldenMapDescriptor } from "../../data/goldenMapDescriptors";
import type { StringPack } from "../../data/stringPack";
import { battleSpriteUrl } from "../../panels/battle/battleDisplay";
import { speciesName } from "../../data/gameNames";
import { encounterPoolLabels, type EncounterSummaryRow } from "./encounterSummary";
import { PixelIcon } from "../../ui/PixelIcon";

export interface EncounterCardProps {
  mapId: string;
  descriptor: GoldenMapDescriptor | undefined;
  rows: readonly EncounterSummaryRow[];
  nativeRuntime: boolean;
  cacheReady: boolean;
  customStringPack: StringPack | undefined;
}

const levelText = (row: EncounterSummaryRow): string =>
  row.maxLevel > row.minLevel ? `Lv.${row.minLevel}–${row.maxLevel}` : `Lv.${row.minLevel}`;

function EncounterTile(props: { row: EncounterSummaryRow; spriteUrl: string | undefined; name: string }) {
  const { row } = props;
  return (
    <li className="flex items-center gap-1.5 rounded bg-slate-800 p-1">
      {props.spriteUrl ? (
        <img src={props.spriteUrl} alt="" className="size-9 [image-rendering:pixelated]" />
      ) : (
        <span className="flex size-9 shrink-0 items-center justify-center rounded bg-slate-700 text-[10px] text-slate-300">{`#${row.speciesId}`}</span>
      )}
      <span className="flex min-w-0 flex-col leading-tight">
        <span className="truncate font-semibold text-slate-100">{props.name}</span>
        <span className="text-amber-300">{`${row.totalRatePercent}%`}</span>
        <span className="text-xs text-slate-400">{`${encounterPoolLabels.get(row.poolType) ?? row.poolType} · ${levelText(row)}`}</span>
      </span>
    </li>
  );
}

export function EncounterCard(props: EncounterCardProps) {
  const mapName = props.descriptor?.name["zh-Hans"] ?? props.mapId;
  return (
    <section aria-label="本图野生掉率卡" className="flex flex-col gap-2 rounded-lg border border-slate-700 bg-slate-900 p-2 text-sm">
      <header className="flex items-center gap-1">
        <PixelIcon kind="encounter" size={14} />
        <h3 className="font-semibold text-slate-100">{`${mapName} · 权威野生varnok掉率分布`}</h3>
        <span className="ml-auto text-slate-300">{`草丛基础遇敌率：${props.descriptor?.encounters.land?.encounterRate ?? 0}`}</span>
      </header>
      {props.rows.length === 0 ? (
        <p className="text-slate-400">当前城镇/室内安全区无野生varnok草丛或水面遭遇。</p>
      ) : (
        <ul className="grid max-h-48 grid-cols-[repeat(auto-fill,minmax(7.5rem,1fr))] gap-1 overflow-y-auto pr-1">
          {props.rows.map((row) => (
            <EncounterTile
              key={`${row.poolType}-${row.speciesId}`}
              row={row}
              name={speciesName(row.speciesId, props.customStringPack)}
              spriteUrl={battleSpriteUrl({ speciesId: row.speciesId, isShiny: false }, "front", props.nativeRuntime, props.cacheReady)}
            />
          ))}
        </ul>
      )}
    </section>
  );
}
