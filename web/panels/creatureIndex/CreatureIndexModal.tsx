/** The creature index: every embedded species with the character's progress, and one species' page from the server. */
import { useEffect, useMemo, useRef, useState } from "react";
import type { SpeciesRecord } from "../../data/offlineGameDatabase";
import { fetchSpeciesDetail, fetchVarndexProgress } from "../../net/restClient";
import { audioManager } from "../../overworld/audioManager";
import type { SpeciesDetail, VarndexEntry, VarndexProgress } from "../../protocol/progress";
import { PixelIcon } from "../../ui/PixelIcon";
import { localAssetUrl } from "../../shell/nativeBridge";
import { AssetImage } from "../../ui/AssetImage";
import {
  baseStatBarPercent,
  baseStatRows,
  entriesBySpecies,
  entryStatus,
  filterIndexSpecies,
  formatEvYield,
  formatGenderRatio,
  generationOptions,
  growthRateLabel,
  indexFilters,
  indexListCap,
  indexSpecies,
  type IndexFilter,
} from "./creatureIndex";
import { speciesNumber } from "../../data/gameNames";
import { buttonClass, ErrorBanner, inputClass, PanelDialog, TitleChip } from "../../ui/PanelDialog";
import { failureText } from "../../ui/panelFeedback";
import { battleSpritePath } from "../../data/speciesLabel";

export interface CreatureIndexModalProps {
  accessToken: string;
  characterId: string;
  initialSpeciesId?: number;
  initialSummary?: VarndexProgress;
  initialDetail?: SpeciesDetail;
  onClose: () => void;
}

export function CreatureIndexModal(props: CreatureIndexModalProps) {
  const { accessToken, characterId, initialSpeciesId, initialSummary, initialDetail } = props;
  const [summary, setSummary] = useState<VarndexProgress | undefined>(initialSummary);
  const [selected, setSelected] = useState(initialSpeciesId ?? 1);
  const [detail, setDetail] = useState<SpeciesDetail | undefined>(initialDetail);
  const [summaryLoading, setSummaryLoading] = useState(initialSummary === undefined);
  const [detailLoading, setDetailLoading] = useState(false);
  const [error, setError] = useState<string | undefined>(undefined);
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<IndexFilter>("all");
  const [generation, setGeneration] = useState(0);
  const opening = useRef({ initialSummary, initialSpeciesId });

  useEffect(() => {
    const { initialSummary: given, initialSpeciesId: givenId } = opening.current;
    if (given !== undefined) return undefined;
    let wanted = true;
    fetchVarndexProgress(accessToken, characterId)
      .then((progress) => {
        if (!wanted) return;
        setSummary(progress);
        const first = progress.entries[0];
        if (givenId === undefined && first !== undefined) setSelected(first.speciesId);
      })
      .catch((failure: unknown) => wanted && setError(failureText(failure, "加载图鉴进度失败")))
      .finally(() => wanted && setSummaryLoading(false));
    return () => {
      wanted = false;
    };
  }, [accessToken, characterId]);

  useEffect(() => {
    if (initialDetail?.speciesId === selected) {
      setDetail(initialDetail);
      setDetailLoading(false);
      return undefined;
    }
    let wanted = true;
    setDetailLoading(true);
    fetchSpeciesDetail(accessToken, selected)
      .then((loaded) => wanted && setDetail(loaded))
      .catch((failure: unknown) => wanted && setError(failureText(failure, "加载物种详情失败")))
      .finally(() => wanted && setDetailLoading(false));
    return () => {
      wanted = false;
    };
  }, [accessToken, selected, initialDetail]);

  const entries = useMemo(() => entriesBySpecies(summary), [summary]);
  const passing = useMemo(
    () => filterIndexSpecies(indexSpecies, entries, { search, filter, generation }),
    [entries, search, filter, generation],
  );

  return (
    <PanelDialog
      label="全国图鉴"
      title={
        <>
          <PixelIcon kind="dex" size={18} />
          全国图鉴（Gen 1–5 · #001–#649）
        </>
      }
      titleExtra={
        <TitleChip>
          已遇 {summary?.seenTotal ?? 0} / {summary?.maxSpeciesId ?? 649} · 已捕获 {summary?.caughtTotal ?? 0} · 闪光{" "}
          {summary?.shinyTotal ?? 0}
        </TitleChip>
      }
      widthClass="max-w-5xl"
      onClose={props.onClose}
    >
      <ErrorBanner text={error} />
      <div className="grid gap-3 md:grid-cols-[minmax(0,20rem)_minmax(0,1fr)]">
        <section className="flex min-w-0 flex-col gap-2">
          <input
            type="search"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder="搜索编号 / 中文名 / 英文名（如 25 / zibbet）..."
            className={inputClass}
          />
          <div className="flex flex-wrap gap-1">
            {indexFilters.map(([value, label]) => (
              <button
                key={value}
                type="button"
                aria-pressed={filter === value}
                onClick={() => setFilter(value)}
                className={`${buttonClass} ${filter === value ? "border-sky-400 bg-sky-900/60" : ""}`}
              >
                {label}
              </button>
            ))}
          </div>
          <label className="flex items-center gap-2 text-sm text-slate-300">
            按世代筛选
            <select
              value={generation}
              onChange={(event) => setGeneration(Number(event.target.value))}
              className="rounded-md border border-slate-600 bg-slate-950 px-2 py-1 text-sm"
            >
              {generationOptions.map(([value, label]) => (
                <option key={value} value={value}>
                  {label}
                </option>
              ))}
            </select>
          </label>
          {/* the line keeps its height when the sync ends, so the rows stay under the cursor */}
          <p className="h-5 text-sm text-slate-400">{summaryLoading ? "正在同步图鉴记录..." : null}</p>
          <SpeciesList passing={passing} entries={entries} selected={selected} onSelect={setSelected} />
        </section>
        <section className="min-w-0">
          {detail === undefined ? (
            detailLoading ? <p className="text-sm text-slate-400">正在加载 12 维图鉴详情...</p> : null
          ) : (
            <SpeciesDetailPane detail={detail} entry={entries.get(detail.speciesId)} onSelect={setSelected} />
          )}
        </section>
      </div>
    </PanelDialog>
  );
}

interface SpeciesListProps {
  passing: readonly SpeciesRecord[];
  entries: ReadonlyMap<number, VarndexEntry>;
  selected: number;
  onSelect: (id: number) => void;
}

function SpeciesList({ passing, entries, selected, onSelect }: SpeciesListProps) {
  if (passing.length === 0) return <p className="text-sm text-slate-400">无匹配物种</p>;
  return (
    <ul aria-label="物种列表" className="flex max-h-[58vh] flex-col gap-0.5 overflow-y-auto pr-1">
      {passing.slice(0, indexListCap).map((row) => {
        const entry = entries.get(row.id);
        return (
          <li key={row.id}>
            <button
              type="button"
              aria-pressed={row.id === selected}
              onClick={() => onSelect(row.id)}
              className={`flex w-full items-center gap-2 rounded-md px-2 py-1 text-left text-sm hover:bg-slate-800 ${
                row.id === selected ? "bg-sky-900/70 ring-1 ring-sky-500" : ""
              }`}
            >
              <span className="font-mono text-slate-400">{speciesNumber(row.id)}</span>
              <span className="truncate">{row.names["zh-Hans"]}</span>
              <span className="truncate text-xs text-slate-500">{row.names.en}</span>
              <span className="ml-auto flex shrink-0 items-center gap-1 text-xs">
                {entry?.caughtShiny ? <span className="text-amber-300">★</span> : null}
                <span className={entry === undefined ? "text-slate-500" : "text-emerald-300"}>{entryStatus(entry)}</span>
              </span>
            </button>
          </li>
        );
      })}
      {passing.length > indexListCap ? (
        <li className="px-2 py-1 text-xs text-slate-400">
          共 {passing.length} 条结果，已显示前 200 条，请用搜索或世代筛选定位
        </li>
      ) : null}
    </ul>
  );
}

function genusLine(detail: SpeciesDetail): string {
  const legend = detail.isLegendary ? " · 传说varnok" : "";
  const myth = detail.isMythical ? " · 幻之varnok" : "";
  const follower = detail.hasMrtlFollowerSprite ? " · 支持merrow大世界跟随" : " · 暂不支持地面跟随";
  return `${detail.genusZh}${legend}${myth}${follower}`;
}

const cardClass = "rounded-lg border border-slate-700 bg-slate-950/60 p-3";
const cardTitleClass = "mb-2 text-sm font-semibold text-slate-200";

interface DetailPaneProps {
  detail: SpeciesDetail;
  entry: VarndexEntry | undefined;
  onSelect: (id: number) => void;
}

/** The server's lists may repeat an entry (two habitats of one map and level): they are keyed by place. */
function SpeciesDetailPane({ detail, entry, onSelect }: DetailPaneProps) {
  const id = detail.speciesId;
  return (
    <div className="flex flex-col gap-3 text-sm">
      <div className="flex flex-wrap items-start gap-3">
        <AssetImage path={battleSpritePath(id)} alt={detail.nameZh} className="h-24 w-24 object-contain" />
        <div className="flex min-w-0 flex-1 flex-col gap-1">
          <p className="flex flex-wrap items-baseline gap-2">
            <span className="font-mono text-slate-400">{speciesNumber(id)}</span>
            <span className="text-lg font-semibold">{detail.nameZh}</span>
            <span className="text-slate-400">{detail.nameEn}</span>
            <span className="text-xs text-slate-500">Gen {detail.generation}</span>
          </p>
          <p className="text-slate-300">{genusLine(detail)}</p>
          <div className="flex flex-wrap gap-1">
            {detail.types.map((type, at) => (
              <span key={at} className="rounded-full bg-indigo-900/70 px-2 py-0.5 text-xs">
                {type}
              </span>
            ))}
          </div>
          <div className="flex flex-wrap items-center gap-2">
            <button
              type="button"
              className={`${buttonClass} flex items-center gap-1`}
              onClick={() => void audioManager.playCryAudio(localAssetUrl(`audio/cries/${id}.wav`))}
            >
              <PixelIcon kind="sound" size={14} /> 试听叫声
            </button>
            {entry === undefined ? null : (
              <span className="text-xs text-slate-400">
                遇过 {entry.seenCount} 次 · 捕获 {entry.caughtCount} 次
              </span>
            )}
          </div>
        </div>
      </div>

      <section className={cardClass}>
        <h3 className={`${cardTitleClass} flex justify-between`}>
          种族值（Base Stats）<span className="font-normal text-slate-400">总和 BST {detail.baseStatTotal}</span>
        </h3>
        <ul className="flex flex-col gap-1">
          {baseStatRows.map((row) => (
            <li key={row.key} className="grid grid-cols-[3rem_2.5rem_1fr] items-center gap-2">
              <span className="text-slate-300">{row.label}</span>
              <span className="text-right font-mono">{detail.baseStats[row.key]}</span>
              <span className="h-2 rounded bg-slate-800">
                <span
                  data-stat-bar={row.key}
                  className={`block h-2 rounded ${row.barClass}`}
                  style={{ width: `${baseStatBarPercent(detail.baseStats[row.key])}%` }}
                />
              </span>
            </li>
          ))}
        </ul>
      </section>

      <section className={cardClass}>
        <h3 className={cardTitleClass}>特性（含隐藏特性）</h3>
        <div className="flex flex-wrap gap-1">
          {detail.abilities.map((ability, at) => (
            <span
              key={at}
              className={`rounded-full px-2 py-0.5 text-xs ${ability.isHidden ? "bg-fuchsia-900/70 text-fuchsia-100" : "bg-slate-800"}`}
            >
              {ability.nameZh}
              {ability.isHidden ? "（梦特）" : ""}
            </span>
          ))}
        </div>
      </section>

      <section className={`${cardClass} flex flex-col gap-1 text-slate-300`}>
        <h3 className={cardTitleClass}>培育与生态档案</h3>
        <p>蛋组：{detail.eggGroups.length === 0 ? "未发现" : detail.eggGroups.join(" / ")}</p>
        <p>
          性别比：{formatGenderRatio(detail.genderRate)} · 捕获率：{detail.captureRate}
        </p>
        <p>
          身高 {detail.heightM}m · 体重 {detail.weightKg}kg · 成长：{growthRateLabel(detail.growthRateId)}
        </p>
        <p>
          基础经验：{detail.baseExpYield} · 努力值产出：{formatEvYield(detail.evYield)}
        </p>
      </section>

      <section className={cardClass}>
        <h3 className={cardTitleClass}>进化树（Gen 1–5）</h3>
        <div className="mb-2 flex flex-wrap gap-1">
          {detail.evolutionNodes.map((node, at) => (
            <button
              key={at}
              type="button"
              aria-pressed={node.speciesId === id}
              onClick={() => onSelect(node.speciesId)}
              className={`${buttonClass} ${node.speciesId === id ? "border-sky-400 bg-sky-900/60" : ""}`}
            >
              {speciesNumber(node.speciesId)} {node.nameZh}
            </button>
          ))}
        </div>
        {detail.evolutionEdges.length === 0 ? (
          <p className="text-slate-400">该物种在 Gen 1–5 无进化链分支。</p>
        ) : (
          <ul className="text-slate-300">
            {detail.evolutionEdges.map((edge, at) => (
              <li key={at}>
                {edge.fromNameZh} → {edge.toNameZh}（{edge.conditionZh}）
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className={cardClass}>
        <h3 className={cardTitleClass}>velmora开放地图分布</h3>
        {detail.wildHabitats.length === 0 ? (
          <p className="text-slate-400">当前开放 5 图区域无野生草丛分布（可能为御三家/进化/后续地区物种）。</p>
        ) : (
          <ul className="flex flex-col gap-0.5 text-slate-300">
            {detail.wildHabitats.map((habitat, at) => (
              <li key={at} className="flex justify-between gap-2">
                <span>{habitat.mapNameZh}</span>
                <span className="font-mono text-xs">
                  Lv.{habitat.minLevel}–{habitat.maxLevel} ({habitat.ratePercent}%)
                </span>
              </li>
            ))}
          </ul>
        )}
      </section>

      <section className={cardClass}>
        <h3 className={cardTitleClass}>代表升级招式</h3>
        <ul className="flex max-h-40 flex-col gap-0.5 overflow-y-auto text-slate-300">
          {detail.levelUpMoves.map((move, at) => (
            <li key={at} className="grid grid-cols-[3.5rem_1fr_auto] gap-2">
              <span className="font-mono text-xs text-slate-400">Lv.{move.learnLevel}</span>
              <span>{move.moveNameZh}</span>
              <span className="text-xs text-slate-400">{move.moveType}</span>
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
