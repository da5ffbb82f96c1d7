/** A hit-point bar coloured by how much is left. */
import { hpBarColor } from "../data/gameNames";

export function HpBar({ percent, className = "h-2" }: { percent: number; className?: string }) {
  return (
    <div className={`w-full overflow-hidden rounded-full bg-slate-950/80 ring-1 ring-slate-700 ${className}`}>
      <div
        data-testid="hp-bar-fill"
        className={`h-full rounded-full transition-[width] duration-500 ${hpBarColor(percent)}`}
        style={{ width: `${percent}%` }}
      />
    </div>
  );
}
