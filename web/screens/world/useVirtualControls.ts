/** The on-screen controls' state: the held virtual direction and the run toggle, read by the canvas. */
import { useMemo, useState } from "react";
import type { Direction } from "../../overworld/inputManager";

export interface VirtualControls {
  direction: Direction | null;
  runHeld: boolean;
  setDirection(direction: Direction | null): void;
  toggleRun(): void;
}

export function useVirtualControls(): VirtualControls {
  const [direction, setDirection] = useState<Direction | null>(null);
  const [runHeld, setRunHeld] = useState(false);
  const actions = useMemo(() => ({ setDirection, toggleRun: () => setRunHeld((held) => !held) }), []);
  return { direction, runHeld, ...actions };
}
