// Test page of the overworld scene: the browser suite and the frame-time benchmark drive the
// canvas through window.overworldHarness, with props as the root component would pass them.
import { StrictMode, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import mapBundles from "../../../web/data/generated/mapBundles.json";
import { enterWorld, type WorldSession, type WorldSnapshot } from "../../../web/net/worldSession";
import type { Direction } from "../../../web/protocol/enums";
import type { MapBundle } from "../../../web/protocol/map";
import { receiveStrict } from "../../../web/protocol/receipt";
import { characterSchema } from "../../../web/protocol/account";
import { accessToken, characterFixture } from "../../server/fixtures";
import type Phaser from "phaser";
import { forgetFailedImageLoads } from "../../../web/overworld/cachedImages";
import { composeMapLayers } from "../../../web/overworld/mapCompositing";
import { capturePngBlob } from "../../../web/overworld/sceneCapture";
import {
  OverworldCanvas,
  type OverworldCanvasCallbacks,
  type OverworldCanvasProps,
  type OverworldCaptureHandle,
} from "../../../web/overworld/OverworldCanvas";
import "./harness.css";

/** null takes the canvas off the page; the page itself answers the callbacks */
type HarnessProps = Omit<OverworldCanvasProps, "captureHandleRef" | keyof OverworldCanvasCallbacks> | null;

/** What the canvas reported to its owner, oldest first. */
export interface CanvasReports {
  steps: [Direction, boolean][];
  hints: string[];
  interactions: string[];
}

/** The session's own player tile, as the server last said. */
type ServerTile = { x: number; y: number } | null;

export interface OverworldHarness {
  render(props: HarnessProps): void;
  /** what the canvas reported since the last call */
  takeReports(): CanvasReports;
  /** enters the world on the stand-in server as its fixture character; the snapshots feed the canvas */
  joinStandIn(urls: { httpBaseUrl: string; wsBaseUrl: string }): Promise<void>;
  /** logs the session out */
  leaveStandIn(): Promise<void>;
  serverTile(): ServerTile;
  /** while on, steps are kept back instead of being sent; turning it off sends or drops them */
  holdBackSteps(on: boolean, send?: boolean): void;
  /** holds a direction key until the canvas takes a step, and lets it go */
  press(direction: Direction): Promise<void>;
  bundle(mapId: string): MapBundle;
  /** tells the page the cache changed, as the root component does after a bake */
  cacheChanged(): void;
  /** what the composed map shows at world pixels (canopy over ground), and whether the atlas was used */
  composedColors(
    bundle: MapBundle,
    points: [number, number][],
  ): Promise<{ fromAtlas: boolean; colors: number[][]; underCanopy: boolean[] }>;
  /** "webgl" or "canvas": the renderer the framework chose */
  rendererKind(): string;
  /** median time of composing a map's layers, in ms, over `runs` runs after a first one that loads the atlases */
  composeTime(bundle: MapBundle, runs: number): Promise<number>;
  /** what a capture gives when the renderer or the canvas can only give a blank image */
  blankCapture(path: "snapshot" | "canvas"): Promise<boolean>;
  /** the capture as base64 PNG, or null when the canvas gave none */
  capture(): Promise<string | null>;
  /** median and 95th percentile of the frame time over the next `frames` frames, in ms */
  frameTimes(frames: number): Promise<{ median: number; p95: number }>;
}

declare global {
  interface Window {
    overworldHarness: OverworldHarness;
  }
}

const bundles = new Map<string, MapBundle>((mapBundles as unknown as MapBundle[]).map((b) => [b.mapId, b]));

const noneHeld = { up: false, down: false, left: false, right: false };

function Harness() {
  const [props, setProps] = useState<HarnessProps>({ snapshot: null });
  const capture = useRef<OverworldCaptureHandle | null>(null);
  const reports = useRef<CanvasReports>({ steps: [], hints: [], interactions: [] });
  const session = useRef<WorldSession | undefined>(undefined);
  const latest = useRef<WorldSnapshot | undefined>(undefined);
  const heldBack = useRef<[Direction, boolean][] | undefined>(undefined);
  const pressing = useRef<(() => void) | undefined>(undefined);
  const change = (next: Partial<NonNullable<HarnessProps>>) =>
    setProps((previous) => ({ snapshot: null, ...previous, ...next }));
  const callbacks: OverworldCanvasCallbacks = {
    onStepCommand: (direction, running) => {
      reports.current.steps.push([direction, running]);
      pressing.current?.();
      if (heldBack.current) heldBack.current.push([direction, running]);
      else session.current?.sendStep(direction, running);
    },
    onBlockedHint: (text) => reports.current.hints.push(text),
    onInteractHollinStarter: () => reports.current.interactions.push("starter"),
    onInteractNpc: (index) => reports.current.interactions.push(`npc ${index}`),
    onOpenPcPanel: () => reports.current.interactions.push("pc"),
  };
  window.overworldHarness = {
    render: setProps,
    takeReports() {
      const taken = reports.current;
      reports.current = { steps: [], hints: [], interactions: [] };
      return taken;
    },
    async joinStandIn({ httpBaseUrl, wsBaseUrl }) {
      session.current = await enterWorld({
        accessToken,
        character: receiveStrict(characterSchema, characterFixture()),
        httpBaseUrl,
        wsBaseUrl,
        callbacks: {
          onSnapshotChange: (snapshot) => {
            latest.current = snapshot;
            change({ snapshot });
          },
          onMoveRejected: (rejection) => change({ lastRejection: { ...rejection } }),
          onConnectionStatusChange: () => undefined,
          onToastMessage: () => undefined,
          onDisconnected: () => undefined,
          onKickedByDuplicateLogin: () => undefined,
        },
      });
    },
    async leaveStandIn() {
      await session.current?.logout();
      session.current = undefined;
    },
    serverTile() {
      const player = latest.current?.localPlayer;
      return player ? { x: player.x, y: player.y } : null;
    },
    holdBackSteps(on, send = false) {
      const kept = heldBack.current ?? [];
      heldBack.current = on ? [] : undefined;
      if (!on && send) for (const [direction, running] of kept) session.current?.sendStep(direction, running);
    },
    press: (direction) =>
      new Promise((resolve) => {
        pressing.current = () => {
          pressing.current = undefined;
          // at once, so that no frame after this step sees the key still held
          flushSync(() => change({ heldKeyboardMovement: noneHeld }));
          resolve();
        };
        change({ heldKeyboardMovement: { ...noneHeld, [direction]: true } });
      }),
    bundle: (mapId) => {
      const bundle = bundles.get(mapId);
      if (!bundle) throw new Error(`no embedded bundle ${mapId}`);
      return bundle;
    },
    cacheChanged: forgetFailedImageLoads,
    async composedColors(bundle, points) {
      const layers = await composeMapLayers(bundle);
      const read = (canvas: HTMLCanvasElement, [x, y]: [number, number]) =>
        Array.from(canvas.getContext("2d")?.getImageData(x, y, 1, 1).data ?? []);
      const canopies = points.map((point) => read(layers.canopyCanvas, point));
      const colors = canopies.map((canopy, i) => ((canopy[3] ?? 0) > 0 ? canopy : read(layers.groundCanvas, points[i]!)));
      return { fromAtlas: layers.fromAtlas, colors, underCanopy: canopies.map((canopy) => (canopy[3] ?? 0) > 0) };
    },
    rendererKind() {
      const canvas = document.querySelector("canvas");
      return canvas?.getContext("webgl2") || canvas?.getContext("webgl") ? "webgl" : "canvas";
    },
    async composeTime(bundle, runs) {
      await composeMapLayers(bundle);
      const times: number[] = [];
      for (let i = 0; i < runs; i += 1) {
        const start = performance.now();
        await composeMapLayers(bundle);
        times.push(performance.now() - start);
      }
      return times.sort((a, b) => a - b)[Math.floor(runs / 2)] ?? 0;
    },
    async blankCapture(path) {
      // a WebGL canvas read outside a frame: its drawing buffer is already cleared
      const canvas = document.createElement("canvas");
      canvas.width = 64;
      canvas.height = 32;
      canvas.getContext("webgl");
      const blank = new Image();
      blank.src = canvas.toDataURL("image/png");
      await blank.decode();
      const game = {
        canvas,
        step: () => undefined,
        renderer: {
          snapshot(callback: (image: HTMLImageElement) => void) {
            if (path === "canvas") throw new Error("context lost");
            callback(blank);
          },
        },
      };
      return (await capturePngBlob(game as unknown as Phaser.Game)) === undefined;
    },
    async capture() {
      const blob = await capture.current?.capturePngBlob();
      if (!blob) return null;
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = "";
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    },
    frameTimes: (frames) =>
      new Promise((resolve) => {
        const times: number[] = [];
        let last = performance.now();
        const tick = (now: number) => {
          times.push(now - last);
          last = now;
          if (times.length < frames) return void requestAnimationFrame(tick);
          const sorted = times.slice(1).sort((a, b) => a - b);
          const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
          resolve({ median: at(0.5), p95: at(0.95) });
        };
        requestAnimationFrame(tick);
      }),
  };
  return (
    <main className="p-0">
      {props && <OverworldCanvas {...props} {...callbacks} captureHandleRef={capture} />}
    </main>
  );
}

const mount = document.getElementById("root");
// strict mode, as on the real page: the canvas must survive being mounted twice
if (mount) {
  createRoot(mount).render(
    <StrictMode>
      <Harness />
    </StrictMode>,
  );
}
