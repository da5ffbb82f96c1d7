/** The professor's starter choice: three species, claimed once on the server. */
import { battleSpriteUrl } from "../../panels/battle/battleDisplay";
import { speciesName, speciesNumber } from "../../data/gameNames";

export interface StarterPickerProps {
  nativeRuntime: boolean;
  cacheReady: boolean;
  onClaimStarter(speciesId: 1 | 4 | 7): void;
  onClose(): void;
}

const starters: readonly { species: 1 | 4 | 7; types: string }[] = [
  { species: 1, types: "（草/毒）" },
  { species: 4, types: "（火）" },
  { species: 7, types: "（水）" },
];

export function StarterPicker(props: StarterPickerProps) {
  return (
    <section role="dialog" aria-label="选择初始搭档" className="flex flex-col gap-2 rounded-lg border border-emerald-700 bg-slate-900 p-3 text-sm text-slate-100">
      <header className="flex items-center justify-between gap-2">
        <h3 className="font-semibold">hollin博士：选择你的第一只velmora搭档varnok（唯一幂等事务保护）</h3>
        <button type="button" className="rounded bg-slate-700 px-2 py-0.5" onClick={props.onClose}>
          关闭
        </button>
      </header>
      <div className="flex flex-wrap gap-2">
        {starters.map(({ species, types }) => {
          const sprite = battleSpriteUrl({ speciesId: species, isShiny: false }, "front", props.nativeRuntime, props.cacheReady);
          return (
            <button
              key={species}
              type="button"
              className="flex items-center gap-2 rounded bg-emerald-900/60 px-3 py-2 hover:bg-emerald-800"
              onClick={() => {
                props.onClaimStarter(species);
                props.onClose();
              }}
            >
              {sprite && <img src={sprite} alt="" className="size-12 [image-rendering:pixelated]" />}
              {`${speciesNumber(species)} ${speciesName(species)}${types}`}
            </button>
          );
        })}
      </div>
    </section>
  );
}
