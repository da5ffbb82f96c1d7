/** The overworld scene in the page: one game per mount, fed by props. */
import Phaser from "phaser";
import { useEffect, useRef, useState, type RefObject } from "react";
import { OverworldScene, type OverworldSnapshot } from "./overworldScene";
import { capturePngBlob } from "./sceneCapture";

export interface OverworldCaptureHandle {
  capturePngBlob: () => Promise<Blob | undefined>;
}

export interface NearbyBubble {
  senderCharacterId: string;
  content: string;
}

export interface OverworldCanvasProps {
  snapshot: OverworldSnapshot | null;
  autoSprint?: boolean;
  showSelfName?: boolean;
  showFpsCounter?: boolean;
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

export function OverworldCanvas({
  snapshot,
  autoSprint = true,
  showSelfName = true,
  showFpsCounter = false,
  latestNearbyBubble,
  captureHandleRef,
}: OverworldCanvasProps) {
  const containerRef = useRef<HTMLDivElement>(null);
  const sceneRef = useRef<OverworldScene | null>(null);
  const [fps, setFps] = useState(initialFps);

  useEffect(() => {
    const container = containerRef.current;
    if (!container) return;
    const scene = new OverworldScene();
    scene.callbacks = { onFpsSample: setFps };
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

  useEffect(() => {
    sceneRef.current?.setDisplayPreferences({ autoSprint, showSelfName });
  }, [autoSprint, showSelfName]);

  useEffect(() => {
    if (latestNearbyBubble) {
      sceneRef.current?.showNearbyChatBubble(latestNearbyBubble.senderCharacterId, latestNearbyBubble.content);
    }
  }, [latestNearbyBubble]);

  return (
    <div className="landscape-compact-canvas relative h-[480px] w-full overflow-hidden md:h-[540px]">
      <div ref={containerRef} className="h-full w-full" />
      {showFpsCounter && (
        <span className="pointer-events-none absolute top-2 left-2 rounded bg-slate-950/70 px-2 py-0.5 font-mono text-xs text-emerald-300">
          FPS {fps}
        </span>
      )}
    </div>
  );
}
