/** The cache panel: the manifest's counts, clearing, and sample sprites and a cry read from the cache. */
import { useState } from "react";
import { lookupDisplayName } from "../../data/displayName";
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import { localAssetUrl } from "../../shell/nativeBridge";
import type { CacheLockManifest } from "../../shell/romCacheRecords";

export interface CachePanelProps {
  manifest: CacheLockManifest;
  cacheRootText: string;
  previewSpecies: number;
  previewShiny: boolean;
  onChangePreview(change: { species?: number; shiny?: boolean }): void;
  onPlayCry(speciesId: number): void;
  onClear(): void;
}

const firstSpecies = 1;
const lastSpecies = 649;
const lastFollowerSpecies = 493;
const defaultPreviewSpecies = 25;

const card = "rounded-lg border border-slate-800 bg-slate-900/70 p-4";
const button = "rounded-md bg-slate-800 px-3 py-1.5 text-sm font-medium text-slate-100 hover:bg-slate-700";

/** The field's text as a species id: decimal, 25 when empty. */
export function previewSpeciesOf(fieldText: string): number {
  const trimmed = fieldText.trim();
  if (trimmed === "") return defaultPreviewSpecies;
  const parsed = Number.parseInt(trimmed, 10);
  return Number.isNaN(parsed) ? defaultPreviewSpecies : parsed;
}

export function clampSpecies(id: number): number {
  return Math.min(lastSpecies, Math.max(firstSpecies, id));
}

function CachedImage(props: { path: string; label: string; className: string }) {
  return (
    <figure className="flex flex-col items-center gap-1">
      <img
        src={localAssetUrl(props.path)}
        alt={props.label}
        className={`${props.className} [image-rendering:pixelated]`}
      />
      <figcaption className="text-xs text-slate-400">{props.label}</figcaption>
    </figure>
  );
}

function Summary(props: { manifest: CacheLockManifest; cacheRootText: string; onClear(): void }) {
  const counts = props.manifest.assetCounts;
  return (
    <section className={`${card} flex flex-wrap items-start justify-between gap-3`}>
      <div className="flex flex-col gap-1 text-sm">
        <p className="font-semibold text-emerald-300">
          5 卡带 2D 视觉与叫声缓存已就绪（协议 v{props.manifest.extractorVersion} · {props.cacheRootText}）
        </p>
        <p className="text-xs text-slate-300">
          velmora双层图块集：{counts.velmoraTilesets} 组 · velmora NPC：{counts.velmoraOverworldSprites} 套 ·
          道具图标：{counts.velmoraItemIcons} 个 · durn_sellor战斗精灵：{counts.battleSpritesSpecies} 只 ·
          merrow跟随行走图：{counts.followerSpritesSpecies} 只 · 叫声音频：{counts.criesWavCount} 条
        </p>
      </div>
      <button type="button" className={button} onClick={props.onClear}>
        清理缓存并重新导入
      </button>
    </section>
  );
}

function SelfCheck(props: CachePanelProps) {
  const [fieldText, setFieldText] = useState(String(props.previewSpecies));
  const speciesId = clampSpecies(props.previewSpecies);
  const shiny = props.previewShiny;
  const name = lookupDisplayName(offlineGameDatabase, "species", speciesId);
  return (
    <section className={card}>
      <h3 className="text-sm font-semibold text-slate-100">local-asset:// 精灵、跟随与叫声直读自检</h3>
      <div className="mt-3 flex flex-wrap items-center gap-2 text-sm">
        <label className="flex items-center gap-1">
          #
          <input
            type="number"
            min={firstSpecies}
            max={lastSpecies}
            value={fieldText}
            className="w-24 rounded-md border border-slate-700 bg-slate-950 px-2 py-1 text-slate-100"
            onChange={(event) => {
              setFieldText(event.target.value);
              props.onChangePreview({ species: previewSpeciesOf(event.target.value) });
            }}
          />
        </label>
        <button
          type="button"
          aria-pressed={shiny}
          className={button}
          onClick={() => props.onChangePreview({ shiny: !shiny })}
        >
          {shiny ? "★ 闪光态" : "普通色"}
        </button>
        <button type="button" className={button} onClick={() => props.onPlayCry(speciesId)}>
          试听叫声
        </button>
      </div>
      <p className="mt-3 text-sm text-slate-200">
        当前检视：#{String(speciesId).padStart(3, "0")} {name}
      </p>
      <div className="mt-3 flex flex-wrap items-end gap-6">
        <CachedImage
          path={`sprites/battle/${speciesId}${shiny ? "_front_shiny" : "_front"}.webp`}
          label="durn_sellor正面 96x96"
          className="h-48 w-48"
        />
        <CachedImage
          path={`sprites/battle/${speciesId}${shiny ? "_back_shiny" : "_back"}.webp`}
          label="durn_sellor背面 96x96"
          className="h-48 w-48"
        />
        {speciesId <= lastFollowerSpecies ? (
          <CachedImage
            path={`sprites/follower/${speciesId}${shiny ? "_shiny" : "_normal"}.webp`}
            label="merrow_tallis 4 方向 8 帧大世界跟随图 (BTX0)"
            className="h-16 w-auto"
          />
        ) : (
          <p className="max-w-xs text-xs text-amber-300">
            #494～#649 saskel世代在原版merrow无地面跟随图，已触发优雅降级（仅渲染 HUD 队首图标）
          </p>
        )}
      </div>
    </section>
  );
}

function SampleAssets() {
  return (
    <section className={card}>
      <h3 className="text-sm font-semibold text-slate-100">
        velmora黄金动线双层瓦片（底图 + 顶遮挡层）、主角与道具直读
      </h3>
      <div className="mt-3 flex flex-wrap items-end gap-6">
        <CachedImage path="sprites/overworld/velmora/player_kesh.webp" label="主角行走帧" className="h-24 w-auto" />
        <CachedImage path="icons/items/varn_sphere.webp" label="varn_sphere图标" className="h-12 w-12" />
        <CachedImage
          path="maps/velmora/general__corvin_town_bottom.webp"
          label="corvin镇 Bottom 层"
          className="h-40 w-auto max-w-full"
        />
        <CachedImage
          path="maps/velmora/general__corvin_town_top.webp"
          label="corvin镇 Top 遮挡层"
          className="h-40 w-auto max-w-full"
        />
      </div>
    </section>
  );
}

export function CachePanel(props: CachePanelProps) {
  return (
    <div className="flex flex-col gap-4">
      <Summary manifest={props.manifest} cacheRootText={props.cacheRootText} onClear={props.onClear} />
      <SelfCheck {...props} />
      <SampleAssets />
    </div>
  );
}
