/** The sprite of one side: the cached image, else a number-and-name card, or an empty spot before a monster is sent out. */
import { useState } from "react";
import type { BattleActiveSummary } from "../../protocol/battle";
import { battleSpriteUrl, type SpriteOrientation } from "./battleDisplay";
import { speciesNumber } from "../../data/gameNames";

export interface BattleSpriteSlotProps {
  monster: BattleActiveSummary | null;
  orientation: SpriteOrientation;
  nativeRuntime: boolean;
  cacheReady: boolean;
}

const spriteKey = (monster: BattleActiveSummary, orientation: SpriteOrientation): string =>
  [monster.speciesId, monster.isShiny, orientation].join(":");

export function BattleSpriteSlot({ monster, orientation, nativeRuntime, cacheReady }: BattleSpriteSlotProps) {
  // Only the key that failed last is remembered: a new key tries its image again.
  const [failedKey, setFailedKey] = useState<string | undefined>(undefined);
  if (monster === null) {
    return (
      <div className="flex size-28 items-center justify-center rounded-full border-2 border-dashed border-slate-500/70 text-xs text-slate-400">
        等待派宠
      </div>
    );
  }
  const key = spriteKey(monster, orientation);
  const url = battleSpriteUrl(monster, orientation, nativeRuntime, cacheReady);
  const motion = monster.fainted
    ? "translate-y-4 scale-75 opacity-40 grayscale"
    : "animate-[pulse_2.4s_ease-in-out_infinite]";
  if (url !== undefined && failedKey !== key) {
    return (
      <img
        key={key}
        src={url}
        alt={monster.displayName}
        data-sprite-key={key}
        className={`size-32 object-contain transition-all duration-500 [image-rendering:pixelated] ${motion}`}
        onError={() => setFailedKey(key)}
      />
    );
  }
  return (
    <div
      data-sprite-key={key}
      className={`flex size-28 flex-col items-center justify-center gap-1 rounded-xl border-2 bg-slate-900/70 transition-all duration-500 ${
        monster.isShiny ? "border-amber-400" : "border-slate-600"
      } ${motion}`}
    >
      <span className="font-mono text-sm text-slate-300">{speciesNumber(monster.speciesId)}</span>
      <span className="max-w-24 truncate text-sm font-semibold text-slate-100">{monster.displayName}</span>
    </div>
  );
}
