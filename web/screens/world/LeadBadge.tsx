/** The toolbar's lead monster: its sprite, number and name, and whether it can follow on the ground. */
import { battleSpriteUrl } from "../../panels/battle/battleDisplay";
import { speciesName } from "../../data/gameNames";
import { isFollowerSpecies } from "../../protocol/world";

export interface LeadBadgeProps {
  /** 0 when there is no lead */
  leadSpeciesId: number;
  leadIsShiny: boolean;
  nativeRuntime: boolean;
  cacheReady: boolean;
}

export function LeadBadge(props: LeadBadgeProps) {
  const id = props.leadSpeciesId;
  const hasLead = id > 0;
  const sprite = hasLead
    ? battleSpriteUrl({ speciesId: id, isShiny: props.leadIsShiny }, "front", props.nativeRuntime, props.cacheReady)
    : undefined;
  return (
    <span className="flex items-center gap-1 rounded bg-slate-800 px-2 py-0.5">
      {sprite && <img src={sprite} alt="" className="size-8 [image-rendering:pixelated]" />}
      <span>{`队首：${hasLead ? `#${id} ${speciesName(id)}` : "暂无varnok"}`}</span>
      {hasLead && props.leadIsShiny && <span className="text-amber-300">★</span>}
      {hasLead && (
        <span className={`rounded px-1 text-xs ${isFollowerSpecies(id) ? "bg-emerald-800 text-emerald-50" : "bg-slate-700 text-slate-200"}`}>
          {isFollowerSpecies(id) ? "merrow地面跟随" : "saskel HUD 降级"}
        </span>
      )}
    </span>
  );
}
