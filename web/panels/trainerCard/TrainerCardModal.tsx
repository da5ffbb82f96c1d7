/** The character's trainer card from the server, with the motto and the favourite species editable. */
import { useEffect, useRef, useState, type FormEvent } from "react";
import { fetchTrainerCard, updateTrainerCard } from "../../net/restClient";
import type { TrainerBadge, TrainerCard } from "../../protocol/progress";
import { PixelIcon } from "../../ui/PixelIcon";
import { AssetImage } from "../../ui/AssetImage";
import { speciesNumber } from "../../data/gameNames";
import { inputClass, PanelDialog, primaryButtonClass } from "../../ui/PanelDialog";
import { failureText } from "../../ui/panelFeedback";
import { battleSpritePath, speciesRow } from "../../data/speciesLabel";
import { favoriteDraftError, formatPlayTime, readFavoriteDraft } from "./trainerCard";

export interface TrainerCardModalProps {
  accessToken: string;
  characterId: string;
  initialCard?: TrainerCard;
  onClose: () => void;
}

const badgeSlots = 8;
const mottoMax = 120;

const favoriteDraftOf = (card: TrainerCard): string =>
  card.favoriteSpeciesId === null ? "" : String(card.favoriteSpeciesId);

export function TrainerCardModal({ accessToken, characterId, initialCard, onClose }: TrainerCardModalProps) {
  const [card, setCard] = useState<TrainerCard | undefined>(initialCard);
  const [loading, setLoading] = useState(initialCard === undefined);
  const [saving, setSaving] = useState(false);
  const [mottoDraft, setMottoDraft] = useState(initialCard?.motto ?? "");
  const [favoriteDraft, setFavoriteDraft] = useState(initialCard === undefined ? "" : favoriteDraftOf(initialCard));
  const [success, setSuccess] = useState<string | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const savingRef = useRef(false);
  const mounted = useRef(true);
  const givenCard = useRef(initialCard);
  // a number field reads "1e" or "--5" as empty text; only its validity tells them from a cleared field
  const favoriteField = useRef<HTMLInputElement>(null);

  const takeCard = (next: TrainerCard): void => {
    setCard(next);
    setMottoDraft(next.motto);
    setFavoriteDraft(favoriteDraftOf(next));
  };

  useEffect(() => {
    mounted.current = true;
    if (givenCard.current === undefined) {
      fetchTrainerCard(accessToken, characterId)
        .then((loaded) => mounted.current && takeCard(loaded))
        .catch((failure: unknown) => mounted.current && setError(failureText(failure, "加载训练家名片失败")))
        .finally(() => mounted.current && setLoading(false));
    }
    return () => {
      mounted.current = false;
    };
  }, [accessToken, characterId]);

  const save = (event: FormEvent): void => {
    event.preventDefault();
    if (savingRef.current) return;
    setError(undefined);
    setSuccess(undefined);
    const favoriteSpeciesId = favoriteField.current?.validity.badInput ? undefined : readFavoriteDraft(favoriteDraft);
    if (favoriteSpeciesId === undefined) {
      setError(favoriteDraftError);
      return;
    }
    savingRef.current = true;
    setSaving(true);
    updateTrainerCard(accessToken, characterId, { motto: mottoDraft.trim(), favoriteSpeciesId })
      .then((saved) => {
        if (!mounted.current) return;
        takeCard(saved);
        setSuccess("名片签名与展示精灵已保存");
      })
      .catch((failure: unknown) => mounted.current && setError(failureText(failure, "保存名片失败")))
      .finally(() => {
        savingRef.current = false;
        if (mounted.current) setSaving(false);
      });
  };

  return (
    <PanelDialog
      label="训练家名片"
      title={
        <>
          <PixelIcon kind="trainer" size={18} />
          训练家名片（Trainer Card）
        </>
      }
      titleExtra={
        card === undefined ? null : (
          <span className="text-xs text-slate-400">{card.trainerCode} · 起始地区：velmora（Velmora）</span>
        )
      }
      widthClass="max-w-3xl"
      onClose={onClose}
    >
      {card === undefined ? (
        <p className={loading ? "text-sm text-slate-400" : "text-sm text-rose-300"}>
          {loading ? "正在加载训练家名片..." : (error ?? "无法读取训练家名片")}
        </p>
      ) : (
        <>
          <CardView card={card} />
          <form noValidate onSubmit={save} className="flex flex-col gap-2 rounded-lg border border-slate-700 bg-slate-950/60 p-3">
            <h3 className="text-sm font-semibold">自定义名片展示</h3>
            <input
              value={mottoDraft}
              maxLength={mottoMax}
              onChange={(event) => setMottoDraft(event.target.value)}
              placeholder="写下你的训练家个性签名（最多 120 字）..."
              aria-label="个性签名"
              className={inputClass}
            />
            <div className="flex flex-wrap items-center gap-2">
              <input
                ref={favoriteField}
                type="number"
                min={1}
                max={649}
                value={favoriteDraft}
                onChange={(event) => setFavoriteDraft(event.target.value)}
                placeholder="展示精灵编号 (1-649)"
                aria-label="展示精灵编号"
                className={`${inputClass} w-56`}
              />
              <button type="submit" disabled={saving} className={primaryButtonClass}>
                {saving ? "保存中..." : "保存名片"}
              </button>
            </div>
            {error === undefined ? null : (
              <p role="alert" className="text-sm text-rose-300">
                {error}
              </p>
            )}
            {success === undefined ? null : (
              <p role="status" className="text-sm text-emerald-300">
                {success}
              </p>
            )}
          </form>
        </>
      )}
    </PanelDialog>
  );
}

function favoriteName(id: number): string {
  return speciesRow(id)?.names["zh-Hans"] ?? `#${id}`;
}

function CardView({ card }: { card: TrainerCard }) {
  const earned = card.badges.filter((badge) => badge.earned).length;
  const counters: readonly (readonly [string, string, string])[] = [
    ["图鉴进度", `${card.varndexCaughtCount} / ${card.varndexSeenCount}`, "已拥 / 已遇"],
    ["1v1 PvP 战绩", `${card.pvpWins} 胜 / ${card.pvpLosses} 负`, `击败训练家 ${card.trainersDefeated}`],
    ["捕获 / 进化", `${card.varnokCaughtTotal} / ${card.varnokEvolvedTotal}`, "累计成长记录"],
    ["刷闪计数", `★ ${card.shinyCounter.totalShinyEncounters}`, `总遇 ${card.shinyCounter.totalWildEncounters}`],
  ];
  return (
    <div className="flex flex-col gap-3 text-sm">
      <div className="flex flex-wrap gap-4 rounded-lg border border-slate-700 bg-gradient-to-br from-slate-900 to-indigo-950 p-3">
        <div className="flex min-w-48 flex-1 flex-col gap-1">
          <p className="text-xl font-semibold">{card.characterName}</p>
          <p className="text-slate-300">{card.avatarPreset === "ivra_female" ? "女性训练家 (ivra)" : "男性训练家 (kesh)"}</p>
          <p className="text-slate-300">宿敌：{card.rivalName}</p>
          <p className="text-slate-300">生日（建角）：{card.createdAtIso.slice(0, 10)}</p>
          <p className="text-slate-300">游戏时长：{formatPlayTime(card.playTimeSeconds)}</p>
          <p className="text-amber-200">持有金币：{card.gold} G</p>
        </div>
        <div className="flex w-40 flex-col items-center justify-center gap-1 rounded-md bg-slate-950/50 p-2 text-center">
          {card.favoriteSpeciesId === null ? (
            <p className="text-slate-400">未设置展示精灵</p>
          ) : (
            <>
              <AssetImage path={battleSpritePath(card.favoriteSpeciesId)} alt="展示精灵" className="h-20 w-20 object-contain" />
              <p>
                展示：{speciesNumber(card.favoriteSpeciesId)} {favoriteName(card.favoriteSpeciesId)}
              </p>
            </>
          )}
        </div>
      </div>
      <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
        {counters.map(([title, value, note]) => (
          <div key={title} className="rounded-lg border border-slate-700 bg-slate-950/60 p-2">
            <p className="text-xs text-slate-400">{title}</p>
            <p className="text-base font-semibold">{value}</p>
            <p className="text-xs text-slate-500">{note}</p>
          </div>
        ))}
      </div>
      <section className="rounded-lg border border-slate-700 bg-slate-950/60 p-3">
        <h3 className="mb-2 flex justify-between text-sm font-semibold">
          velmora地区道馆徽章（8 槽）
          <span className="font-normal text-slate-400">
            已获得 {earned} / {badgeSlots}
          </span>
        </h3>
        <ul className="grid grid-cols-2 gap-2 md:grid-cols-4">
          {card.badges.map((badge) => (
            <BadgeTile key={badge.index} badge={badge} />
          ))}
        </ul>
      </section>
    </div>
  );
}

function badgeState(badge: TrainerBadge): { text: string; tileClass: string } {
  if (badge.earned) return { text: "已获得", tileClass: "border-amber-400/70 bg-amber-900/40" };
  if (badge.availableNow) return { text: "可挑战", tileClass: "border-sky-500/60 bg-sky-950/50" };
  return { text: "二期开放 (P2-03)", tileClass: "border-slate-700 bg-slate-900 opacity-70" };
}

function BadgeTile({ badge }: { badge: TrainerBadge }) {
  const { text, tileClass } = badgeState(badge);
  return (
    <li className={`flex flex-col gap-0.5 rounded-md border p-2 ${tileClass}`}>
      <span className="flex items-center gap-1 font-medium">
        <PixelIcon kind={badge.earned ? "trophy" : "lock"} size={14} />
        {badge.nameZh}
      </span>
      <span className="text-xs text-slate-400">
        {badge.gymCityZh} · {badge.leaderZh}
      </span>
      <span className="text-xs">{text}</span>
    </li>
  );
}
