/** The overworld scene in the page: one game per mount, fed by props. */
import Phaser from "phaser";
import { useEffect, useRef, useState, type RefObject } from "react";
import type { WorldSnapshot } from "../net/worldSnapshot";
import type { Direction } from "../protocol/enums";
import type { HeldMovement } from "./inputManager";
import type { ServerRejection } from "./localPrediction";
import { undrawableMapText } from "./mapCompositing";
import { OverworldScene, type OverworldSceneCallbacks } from "./overworldScene";
import { capturePngBlob } from "./sceneCapture";

export interface OverworldCaptureHandle {
  /** nothing (undefined or null) when the renderer gave no image */
  capturePngBlob: () => Promise<Blob | null | undefined>;
}

export interface NearbyBubble {
  senderCharacterId: string;
  content: string;
}

/** What the canvas reports to its owner. */
export interface OverworldCanvasCallbacks {
  onStepCommand: (direction: Direction, running: boolean) => void;
  onBlockedHint: (text: string) => void;
  onInteractHollinStarter: () => void;
  onInteractNpc?: (npcLocalIndex: number) => void;
  onOpenPcPanel?: () => void;
}

export interface OverworldCanvasProps extends OverworldCanvasCallbacks {
  snapshot: WorldSnapshot | null;
  /** a fresh object for every rejection */
  lastRejection?: ServerRejection | null;
  virtualDirectionHeld?: Direction | null;
  virtualRunHeld?: boolean;
  heldKeyboardMovement?: HeldMovement;
  autoSprint?: boolean;
  showSelfName?: boolean;
  showFpsCounter?: boolean;
  /** counts A presses; each rise runs the context action */
  virtualActionTriggerSeq?: number;
  latestNearbyBubble?: NearbyBubble | null;
  captureHandleRef?: RefObject<OverworldCaptureHandle | null>;
}

const initialFps = 60;

function createGame(parent: HTMLElement, scene: OverworldScene): Phaser.Game {
  return new Phaser.Game({
    type: Phaser.AUTO,
    parent,
    width: 800,
    height: 500,
    pixelArt: true,
    roundPixels: true,
    antialias: false,
    scale: { mode: Phaser.Scale.RESIZE, autoCenter: Phaser.Scale.CENTER_BOTH },
    scene: [scene],
  });
}

/**
 * Runs the effect when the value changes after mount: a rejection or an A press that came before
 * the canvas (an earlier visit of the world) is not acted on again, nor twice in strict mode.
 */
function useOnChange<T>(value: T, effect: (value: T) => void): void {
  const seen = useRef(value);
  useEffect(() => {
    if (Object.is(seen.current, value)) return;
    seen.current = value;
    effect(value);
    // only the value decides; the effect is read fresh each time
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [value]);
}

/** Scene callbacks that always reach the owner's latest props. */
function forwardedCallbacks(latest: RefObject<OverworldCanvasCallbacks>, onFpsSample: (fps: number) => void): OverworldSceneCallbacks {
  return {
    onStepCommand: (direction, running) => latest.current.onStepCommand(direction, running),
    onBlockedHint: (text) => latest.current.onBlockedHint(text),
    onInteractHollinStarter: () => latest.current.onInteractHollinStarter(),
    onInteractNpc: (npcLocalIndex) => latest.current.onInteractNpc?.(npcLocalIndex),
    onOpenPcPanel: () => latest.current.onOpenPcPanel?.(),
    onFpsSample,
  };
}

export function OverworldCanvas(props: OverworldCanvasProps) {
  const {
    snapshot,
    lastRejection,
    virtualDirectionHeld,
    virtualRunHeld = false,
    heldKeyboardMovement,
    autoSprint = true,
    showSelfName = true,
    showFpsCounter = false,
    virtualActionTriggerSeq = 0,
    latestNearbyBubble,
    captureHandleRef,
  } = props;
  const containerRef = useRef<HTMLDivElement>(null);
  const sceneRef = useRef<OverworldScene | null>(null);
  const latestCallbacks = useRef<OverworldCanvasCallbacks>(props);
  latestCallbacks.current = props;
  const [fps, setFps] = useState(initialFps);

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const scene = new OverworldScene();
    scene.callbacks = forwardedCallbacks(latestCallbacks, setFps);
    const game = createGame(container, scene);
    sceneRef.current = scene;
    if (captureHandleRef) captureHandleRef.current = { capturePngBlob: () => capturePngBlob(game) };
    return () => {
      if (captureHandleRef) captureHandleRef.current = null;
      sceneRef.current = null;
      game.destroy(true);
    };
    // the game lives as long as the component; later props reach it through the effects below
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    if (snapshot) sceneRef.current?.applySnapshot(snapshot);
  }, [snapshot]);

  useOnChange(lastRejection, (rejection) => {
    if (rejection) sceneRef.current?.applyServerRejection(rejection);
  });

  useEffect(() => {
    sceneRef.current?.setVirtualInput(virtualDirectionHeld ?? undefined, virtualRunHeld);
  }, [virtualDirectionHeld, virtualRunHeld]);

  useEffect(() => {
    if (heldKeyboardMovement) sceneRef.current?.setKeyboardMovement(heldKeyboardMovement);
  }, [heldKeyboardMovement]);

  useEffect(() => {
    sceneRef.current?.setDisplayPreferences({ autoSprint, showSelfName });
  }, [autoSprint, showSelfName]);

  useOnChange(virtualActionTriggerSeq, (seq) => {
    if (seq > 0) sceneRef.current?.triggerContextAction();
  });

  useEffect(() => {
    if (latestNearbyBubble) {
      sceneRef.current?.showNearbyChatBubble(latestNearbyBubble.senderCharacterId, latestNearbyBubble.content);
    }
  }, [latestNearbyBubble]);

  const mapRefused = snapshot ? undrawableMapText(snapshot.mapBundle) : undefined;
  return (
    <div className="landscape-compact-canvas relative h-[480px] w-full overflow-hidden md:h-[540px]">
      <div ref={containerRef} className="h-full w-full" />
      {mapRefused !== undefined && (
        <p role="alert" className="pointer-events-none absolute inset-x-6 top-1/2 -translate-y-1/2 rounded bg-slate-950/85 px-3 py-2 text-center text-sm text-amber-200">
          {mapRefused}
        </p>
      )}
      {showFpsCounter && (
        <span className="pointer-events-none absolute top-2 left-2 rounded bg-slate-950/70 px-2 py-0.5 font-mono text-xs text-emerald-300">
          FPS {fps}
        </span>
      )}
    </div>
  );
}
