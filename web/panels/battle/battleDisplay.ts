/** What the battle overlay draws from a battle state: sides, chips, clocks, sprites and the header. */
import type {
  BattleActiveSummary,
  BattleDamageEvent,
  BattleKind,
  BattlePartyMember,
  BattleSide,
  BattleState,
  PvpLevelMode,
} from "../../protocol/battle";
import { localAssetUrl } from "../../shell/nativeBridge";
import type { HudIconKind } from "../../ui/PixelIcon";

export interface StatusChip {
  readonly code: string;
  readonly text: string;
  readonly icon: HudIconKind;
  readonly bg: string;
}

const statusChips: ReadonlyMap<string, StatusChip> = new Map([
  ["slp", { code: "slp", text: "沉睡", icon: "clock", bg: "bg-slate-600 text-slate-50" }],
  ["psn", { code: "psn", text: "中毒", icon: "shunnet", bg: "bg-purple-600 text-purple-50" }],
  ["tox", { code: "tox", text: "中剧毒", icon: "shunnet", bg: "bg-purple-900 text-purple-100" }],
  ["brn", { code: "brn", text: "灼伤", icon: "bolt", bg: "bg-orange-600 text-orange-50" }],
  ["frz", { code: "frz", text: "冰冻", icon: "shield", bg: "bg-cyan-600 text-cyan-50" }],
  ["par", { code: "par", text: "麻痹", icon: "bolt", bg: "bg-amber-500 text-amber-950" }],
]);

type StatusBearer = Pick<BattleActiveSummary | BattlePartyMember, "fainted" | "statusCondition">;

/** The chip of an active monster or party member; undefined without one. A fainted monster always shows 濒死. */
export function statusChip(summary: StatusBearer | null | undefined): StatusChip | undefined {
  if (summary == null) return undefined;
  if (summary.fainted) return { code: "fnt", text: "濒死", icon: "close", bg: "bg-rose-900 text-rose-100" };
  const status = summary.statusCondition;
  if (status == null || status === "") return { code: "alive", text: "存活", icon: "check", bg: "bg-emerald-800 text-emerald-50" };
  return statusChips.get(status) ?? { code: "alive", text: status.toUpperCase(), icon: "info", bg: "bg-slate-800 text-slate-100" };
}

/** Level 0 never, 2 always, otherwise only in player-versus-player duels. */
export function showsDamagePercent(level: number, kind: BattleKind): boolean {
  if (level === 0) return false;
  if (level === 2) return true;
  return kind === "pvp_duel";
}

const twoDigits = (value: number): string => String(value).padStart(2, "0");

/** Whole minutes and seconds, "mm:ss" (minutes may grow past two digits). */
export function formatElapsed(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${twoDigits(Math.floor(whole / 60))}:${twoDigits(whole % 60)}`;
}

export type SpriteOrientation = "front" | "back";

export interface SpriteMonster {
  readonly speciesId: number;
  readonly isShiny: boolean;
}

/** The cached battle sprite, only inside the host with a ready cache. */
export function battleSpriteUrl(
  monster: SpriteMonster,
  orientation: SpriteOrientation,
  nativeRuntime: boolean,
  cacheReady: boolean,
): string | undefined {
  if (!nativeRuntime || !cacheReady) return undefined;
  const shiny = monster.isShiny ? "_shiny" : "";
  return localAssetUrl(`sprites/battle/${monster.speciesId}_${orientation}${shiny}.webp`);
}

export const cryUrl = (speciesId: number): string => localAssetUrl(`audio/cries/${speciesId}.wav`);

export interface SideView {
  readonly side: BattleSide;
  readonly active: BattleActiveSummary | null;
  readonly name: string;
  readonly remaining: number;
  readonly total: number;
}

function sideView(state: BattleState, side: BattleSide): SideView {
  return side === "p1"
    ? { side, active: state.p1Active, name: state.p1Name, remaining: state.p1RemainingCount, total: state.p1TotalCount }
    : { side, active: state.p2Active, name: state.p2Name, remaining: state.p2RemainingCount, total: state.p2TotalCount };
}

/** The player's own side (p2 for role p2, else p1) and the foe's. */
export function battleSides(state: BattleState): { readonly own: SideView; readonly foe: SideView } {
  const ownSide: BattleSide = state.role === "p2" ? "p2" : "p1";
  return { own: sideView(state, ownSide), foe: sideView(state, ownSide === "p1" ? "p2" : "p1") };
}

export const ownActiveMember = (state: BattleState): BattlePartyMember | undefined =>
  state.ownParty?.find((member) => member.active);

export interface DamageChip {
  readonly text: string;
  readonly tone: "rose" | "jade";
}

/** The chip of the last hit on a side, searching from the end. */
export function damageChip(events: readonly BattleDamageEvent[], side: BattleSide): DamageChip | undefined {
  const event = events.findLast((candidate) => candidate.side === side);
  if (event === undefined) return undefined;
  const sign = event.deltaPercent > 0 ? "+" : "";
  return { text: `${sign}${event.deltaPercent.toFixed(1)}%`, tone: event.deltaPercent < 0 ? "rose" : "jade" };
}

export interface KindLabel {
  readonly icon: HudIconKind;
  readonly text: string;
}

export function battleKindLabel(kind: BattleKind, levelMode: PvpLevelMode | undefined): KindLabel {
  if (kind === "wild") return { icon: "encounter", text: "野生草丛遭遇" };
  if (kind === "trainer") return { icon: "trophy", text: "velmora训练家对战" };
  return { icon: "pvp", text: `1v1 玩家实时切磋 (${levelMode === "unscaled" ? "真实等级" : "平级 Lv.50"})` };
}

/** The key of the foe's cry: one cry per foe species and battle room. */
export function cryKey(state: BattleState, foeSpeciesId: number): string {
  return `${state.battleRoomId}:${foeSpeciesId}`;
}
