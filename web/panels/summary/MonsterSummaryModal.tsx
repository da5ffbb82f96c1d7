/** The detail dialog of one of the player's monsters, from the hub (a full record) or from a battle (a battle entry). */
import { useEffect, useState, type ReactNode } from "react";
import { fetchSpeciesDetail } from "../../net/restClient";
import type { BattlePartyMember } from "../../protocol/battle";
import type { SpeciesDetail } from "../../protocol/progress";
import type { BagItem, MonsterInstance } from "../../protocol/rpg";
import { PixelIcon } from "../../ui/PixelIcon";
import { abilityName, genderMark, itemName, moveName, speciesName, speciesNumber } from "../../data/gameNames";
import { HpBar } from "../../ui/HpBar";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { closeOnOwnEscape } from "../../ui/ownEscape";
import {
  defaultFriendship,
  friendshipBarPercent,
  giveableBagItems,
  ivBarPercent,
  metPlaceName,
  statRows,
  statSum,
  summaryHpPercent,
} from "./monsterSummary";
import { useEscapeGuard } from "../../overworld/escapeGuard";

export type SummaryTarget =
  | { readonly kind: "instance"; readonly mon: MonsterInstance }
  | { readonly kind: "battle_own"; readonly mon: BattlePartyMember };

export interface MonsterSummaryModalProps {
  target: SummaryTarget;
  accessToken?: string;
  bagItems?: readonly BagItem[];
  initialSpeciesDetail?: SpeciesDetail | null;
  onGiveHeldItem?: (monsterId: string, itemId: number) => void;
  onTakeHeldItem?: (monsterId: string) => void;
  onClose: () => void;
}

type SummaryTab = "overview" | "stats" | "moves" | "evolution";

const summaryTabs: readonly { readonly id: SummaryTab; readonly label: string }[] = [
  { id: "overview", label: "总览与携带" },
  { id: "stats", label: "六维 / IV / EV" },
  { id: "moves", label: "已掌握招式" },
  { id: "evolution", label: "进化树与百科" },
];

/** The server's page of the species: the given one when it matches, else fetched with a token; failures leave it absent. */
function useSpeciesDetail(speciesId: number, accessToken: string | undefined, initial: SpeciesDetail | null | undefined) {
  const given = initial != null && initial.speciesId === speciesId ? initial : undefined;
  const [fetched, setFetched] = useState<SpeciesDetail | undefined>(undefined);
  const [loading, setLoading] = useState(false);
  useEffect(() => {
    setFetched(undefined);
    setLoading(false);
    if (given !== undefined || !accessToken) return undefined;
    let wanted = true;
    setLoading(true);
    fetchSpeciesDetail(accessToken, speciesId)
      .then((detail) => {
        if (wanted) setFetched(detail);
      })
      .catch(() => undefined)
      .finally(() => {
        if (wanted) setLoading(false);
      });
    return () => {
      wanted = false;
    };
  }, [speciesId, accessToken, given]);
  return { detail: given ?? fetched, loading };
}

function Card({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-700 bg-slate-900/70 p-3">
      <h3 className="mb-2 text-sm font-semibold text-indigo-200">{title}</h3>
      {children}
    </section>
  );
}

function Subtitle({ target }: { target: SummaryTarget }) {
  if (target.kind === "battle_own") return <>{`Lv.${target.mon.level} · 战斗中己方资料预览`}</>;
  const mon = target.mon;
  return <>{`Lv.${mon.level} · 性格 ${mon.nature} · 特性 ${abilityName(mon.abilityId)} · 初训家 ${mon.originalTrainerName ?? "本人"}`}</>;
}

function HpBlock({ target }: { target: SummaryTarget }) {
  const { currentHp, maxHp } = target.mon;
  const percent = summaryHpPercent(currentHp, maxHp);
  return (
    <div className="rounded-xl border border-slate-700 bg-slate-900/70 p-3">
      <div className="flex items-baseline justify-between text-sm">
        <span className="text-slate-300">当前体力</span>
        <span className="font-mono text-slate-100">{`${currentHp} / ${maxHp} (${percent}%)`}</span>
      </div>
      <HpBar percent={percent} className="mt-1 h-2.5" />
      {target.kind === "instance" ? (
        <div className="mt-2 flex justify-between text-xs text-slate-400">
          <span>{`当前经验：${target.mon.exp}`}</span>
          <span>{`下一级需：${target.mon.nextLevelExp}`}</span>
        </div>
      ) : null}
    </div>
  );
}

const ivEvLine = (mon: MonsterInstance, short: boolean): string =>
  short
    ? `IV ${statSum(mon.ivs)}/186 · EV ${statSum(mon.evs)}/510`
    : `IV 合计 ${statSum(mon.ivs)}/186 · EV 合计 ${statSum(mon.evs)}/510`;

interface HeldItemProps {
  mon: MonsterInstance;
  bagItems: readonly BagItem[];
  onGiveHeldItem?: (monsterId: string, itemId: number) => void;
  onTakeHeldItem?: (monsterId: string) => void;
}

function HeldItemCard({ mon, bagItems, onGiveHeldItem, onTakeHeldItem }: HeldItemProps) {
  const [selected, setSelected] = useState("");
  const held = mon.heldItemId ?? null;
  return (
    <Card title="携带道具（实战生效）">
      <p className="text-sm text-slate-100">{held === null ? "未携带" : itemName(held)}</p>
      {onGiveHeldItem || onTakeHeldItem ? (
        <div className="mt-2 flex flex-wrap items-center gap-2">
          {onGiveHeldItem ? (
            <>
              <select
                aria-label="选择背包道具"
                className="rounded-md border border-slate-600 bg-slate-950 px-2 py-1 text-sm text-slate-100"
                value={selected}
                onChange={(event) => setSelected(event.target.value)}
              >
                <option value="">选择背包道具交给它携带...</option>
                {giveableBagItems(bagItems).map((item) => (
                  <option key={item.itemId} value={String(item.itemId)}>
                    {`${itemName(item.itemId)} (×${item.quantity})`}
                  </option>
                ))}
              </select>
              <button
                type="button"
                disabled={selected === ""}
                className="rounded-md bg-indigo-600 px-3 py-1 text-sm text-white disabled:opacity-40"
                onClick={() => {
                  onGiveHeldItem(mon.id, Number(selected));
                  setSelected("");
                }}
              >
                给予/更换
              </button>
            </>
          ) : null}
          {onTakeHeldItem && held !== null ? (
            <button
              type="button"
              className="rounded-md bg-slate-700 px-3 py-1 text-sm text-slate-100"
              onClick={() => onTakeHeldItem(mon.id)}
            >
              取下道具
            </button>
          ) : null}
        </div>
      ) : null}
    </Card>
  );
}

/** Label, value, IV and EV of one stat. */
function StatCells({ mon, row }: { mon: MonsterInstance; row: (typeof statRows)[number] }) {
  return (
    <>
      <span className="text-slate-300">{row.label}</span>
      <span className="font-mono text-slate-100">{mon.stats[row.key]}</span>
      <span className="text-sky-300">{`IV ${mon.ivs[row.key]}`}</span>
      <span className="text-amber-300">{`EV ${mon.evs[row.key]}`}</span>
    </>
  );
}

function OverviewTab({ mon, ...held }: HeldItemProps) {
  const friendship = mon.friendship ?? defaultFriendship;
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <Card title="亲密度（Friendship）">
        <p className="font-mono text-sm text-slate-100">{`${friendship} / 255`}</p>
        <div className="mt-1 h-2 overflow-hidden rounded-full bg-slate-950">
          <div className="h-full bg-pink-400" style={{ width: `${friendshipBarPercent(friendship)}%` }} />
        </div>
        <p className="mt-1 text-xs text-slate-400">出战胜场与升级自动提升亲密度，满值 255。</p>
      </Card>
      <Card title="来历">
        <ul className="space-y-0.5 text-sm text-slate-200">
          <li>{`质子特效：${mon.particleEffect ?? "无（特效槽位就绪）"}`}</li>
          <li>{`球种：${itemName(mon.varnsphereItemId)} · 初遇等级：Lv.${mon.metLevel ?? mon.level}`}</li>
          <li>{`遇见地点：${metPlaceName(mon.metMapId)}`}</li>
          {mon.createdAtIso !== undefined ? <li>{`捕获日期：${mon.createdAtIso.slice(0, 10)}`}</li> : null}
        </ul>
      </Card>
      <HeldItemCard mon={mon} {...held} />
      <Card title="六维能力 / 个体值 (IV) / 努力值 (EV)">
        <p className="mb-2 text-xs text-slate-400">{ivEvLine(mon, false)}</p>
        <div className="grid grid-cols-6 gap-1 text-center text-xs">
          {statRows.map((row) => (
            <div key={row.key} className="flex flex-col rounded-md bg-slate-950/70 px-1 py-1">
              <StatCells mon={mon} row={row} />
            </div>
          ))}
        </div>
      </Card>
    </div>
  );
}

function StatsTab({ mon }: { mon: MonsterInstance }) {
  return (
    <Card title="实数 / 个体值 (IV) / 努力值 (EV)">
      <p className="mb-2 text-xs text-slate-400">{ivEvLine(mon, true)}</p>
      <ul className="space-y-1.5">
        {statRows.map((row) => (
          <li key={row.key} className="grid grid-cols-[3rem_3rem_4rem_4rem_1fr] items-center gap-2 text-sm">
            <StatCells mon={mon} row={row} />
            <span className="h-2 overflow-hidden rounded-full bg-slate-950">
              <span className="block h-full bg-sky-400" style={{ width: `${ivBarPercent(mon.ivs[row.key])}%` }} />
            </span>
          </li>
        ))}
      </ul>
    </Card>
  );
}

function MovesTab({ target }: { target: SummaryTarget }) {
  return (
    <Card title="已掌握招式">
      <ul className="grid gap-2 sm:grid-cols-2">
        {target.mon.moves.map((move, index) => (
          <li key={`${move.moveId}-${index}`} className="flex justify-between rounded-md bg-slate-950/70 px-3 py-2 text-sm">
            <span className="text-slate-100">{moveName(move.moveId)}</span>
            <span className="font-mono text-slate-400">{`PP ${move.currentPp}/${move.maxPp}`}</span>
          </li>
        ))}
      </ul>
    </Card>
  );
}

function EvolutionTab({ speciesId, detail, loading }: { speciesId: number; detail?: SpeciesDetail; loading: boolean }) {
  let body: ReactNode;
  if (detail !== undefined) {
    body = (
      <div className="space-y-2 text-sm">
        <div className="flex flex-wrap gap-2">
          {detail.evolutionNodes.map((node) => (
            <span
              key={node.speciesId}
              className={`rounded-full px-2 py-0.5 ${
                node.speciesId === speciesId ? "bg-indigo-500 text-white" : "bg-slate-800 text-slate-200"
              }`}
            >
              {`${speciesNumber(node.speciesId)} ${node.nameZh}`}
            </span>
          ))}
        </div>
        {detail.evolutionEdges.length === 0 ? (
          <p className="text-slate-300">该物种在 Gen 1–5 无进一步进化。</p>
        ) : (
          <ul className="space-y-0.5 text-slate-200">
            {detail.evolutionEdges.map((edge) => (
              <li key={`${edge.fromSpeciesId}-${edge.toSpeciesId}`}>
                {`${edge.fromNameZh} → ${edge.toNameZh}（${edge.conditionZh}）`}
              </li>
            ))}
          </ul>
        )}
        <p className="text-slate-300">
          {`种族值总和 BST ${detail.baseStatTotal} · 蛋组：${detail.eggGroups.join(" / ")} · 捕获率 ${detail.captureRate}`}
        </p>
      </div>
    );
  } else if (loading) {
    body = <p className="text-sm text-slate-300">正在加载进化链数据...</p>;
  } else {
    body = <p className="text-sm text-slate-400">离线预览模式暂无服务端进化链详情（联网登录后自动展示）。</p>;
  }
  return <Card title="进化树与物种档案（Gen 1–5）">{body}</Card>;
}

export function MonsterSummaryModal({
  target,
  accessToken,
  bagItems = [],
  initialSpeciesDetail,
  onGiveHeldItem,
  onTakeHeldItem,
  onClose,
}: MonsterSummaryModalProps) {
  const [tab, setTab] = useState<SummaryTab>("overview");
  const mon = target.mon;
  const { detail, loading } = useSpeciesDetail(mon.speciesId, accessToken, initialSpeciesDetail);
  useEscapeGuard(onClose);
  const species = speciesName(mon.speciesId);
  const title = mon.nickname ? `${mon.nickname}（${species}）` : species;
  return (
    <ModalBackdrop className="landscape-compact-modal z-[60] p-4" onDismiss={onClose}>
      <div
        role="dialog"
        aria-modal="true"
        aria-label={`${title} 的资料`}
        onKeyDown={closeOnOwnEscape(onClose)}
        className="landscape-compact-modal-card flex max-h-[92vh] w-full max-w-3xl flex-col gap-3 overflow-y-auto rounded-2xl border border-indigo-500/40 bg-slate-900 p-5 text-slate-100 shadow-2xl"
      >
        <header className="flex items-start justify-between gap-3">
          <div>
            <h2 className="text-lg font-bold">
              {`${speciesNumber(mon.speciesId)} ${title} ${genderMark(mon.gender, "—")}`}
              {mon.isShiny ? <span className="ml-2 text-amber-300">★ 闪光</span> : null}
            </h2>
            <p className="text-sm text-slate-400">
              <Subtitle target={target} />
            </p>
          </div>
          <button
            type="button"
            className="flex shrink-0 items-center gap-1 rounded-md bg-slate-800 px-3 py-1.5 text-sm hover:bg-slate-700"
            onClick={onClose}
          >
            <PixelIcon kind="close" size={14} />
            关闭 (Esc)
          </button>
        </header>
        <HpBlock target={target} />
        <nav role="tablist" className="flex flex-wrap gap-1">
          {summaryTabs.map((entry) => (
            <button
              key={entry.id}
              type="button"
              role="tab"
              aria-selected={tab === entry.id}
              className={`rounded-md px-3 py-1.5 text-sm ${
                tab === entry.id ? "bg-indigo-600 text-white" : "bg-slate-800 text-slate-300 hover:bg-slate-700"
              }`}
              onClick={() => setTab(entry.id)}
            >
              {entry.label}
            </button>
          ))}
        </nav>
        <div role="tabpanel">
          {tab === "overview" && target.kind === "instance" ? (
            <OverviewTab mon={target.mon} bagItems={bagItems} onGiveHeldItem={onGiveHeldItem} onTakeHeldItem={onTakeHeldItem} />
          ) : null}
          {tab === "stats" && target.kind === "instance" ? <StatsTab mon={target.mon} /> : null}
          {tab === "moves" ? <MovesTab target={target} /> : null}
          {tab === "evolution" ? <EvolutionTab speciesId={mon.speciesId} detail={detail} loading={loading} /> : null}
        </div>
      </div>
    </ModalBackdrop>
  );
}
