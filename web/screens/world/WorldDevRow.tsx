/** The developer row: set the lead to a few test species, or to any species number. */
import { useState } from "react";
import { speciesName } from "../../data/gameNames";
import { NumberField, type NumberRange } from "../../ui/NumberField";

export interface WorldDevRowProps {
  onDevSetLead(speciesId: number, isShiny: boolean): void;
}

const presets: readonly { species: number; shiny: boolean; label: () => string }[] = [
  { species: 25, shiny: false, label: () => "#025 zibbet (32×32)" },
  { species: 6, shiny: true, label: () => `#006 ★闪光${speciesName(6)}` },
  { species: 95, shiny: false, label: () => `#095 ${speciesName(95)} (64×64 大体型)` },
  { species: 495, shiny: false, label: () => `#495 ${speciesName(495)} (Gen 5 优雅降级)` },
  { species: 643, shiny: true, label: () => `#643 ★${speciesName(643)} (Gen 5 降级)` },
];

const speciesRange: NumberRange = { min: 1, max: 649, fallback: 25 };

const devButton = "rounded bg-fuchsia-900 px-2 py-0.5 text-fuchsia-50";

export function WorldDevRow({ onDevSetLead }: WorldDevRowProps) {
  const [species, setSpecies] = useState(25);
  return (
    <div className="flex flex-wrap items-center gap-2 rounded border border-dashed border-fuchsia-600 bg-fuchsia-950/40 p-2 text-sm text-fuchsia-100">
      <span>[DEV 仅开发环境] 一键切换队首验收跟随/降级：</span>
      {presets.map((preset) => (
        <button key={preset.species} type="button" className={devButton} onClick={() => onDevSetLead(preset.species, preset.shiny)}>
          {preset.label()}
        </button>
      ))}
      <NumberField label="自定义 #" value={species} range={speciesRange} onChange={setSpecies} />
      <button type="button" className={devButton} onClick={() => onDevSetLead(species, false)}>
        应用
      </button>
    </div>
  );
}
