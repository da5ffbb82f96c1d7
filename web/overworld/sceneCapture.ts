/** A PNG of what the overworld shows, for screenshot downloads. */
import type Phaser from "phaser";

const snapshotWaitMs = 600;

/**
 * The renderer's snapshot is a data: URL; it is decoded here, since the desktop program's content
 * policy lets fetch() reach no data: URL.
 */
export function dataUrlBlob(url: string): Blob | undefined {
  const match = /^data:([^;,]*);base64,(.*)$/s.exec(url);
  if (!match) return undefined;
  try {
    return new Blob([Uint8Array.from(atob(match[2] ?? ""), (c) => c.charCodeAt(0))], { type: match[1] });
  } catch {
    return undefined;
  }
}

/**
 * The canvas as PNG, read right after a frame is drawn: a WebGL drawing buffer is cleared once a
 * frame is shown, so a canvas read at any other moment comes back empty. Only the drawing runs:
 * a whole game step would update the scene, and a held direction would send a step.
 */
export function canvasBlob(game: Phaser.Game): Promise<Blob | undefined> {
  const canvas = game.canvas;
  if (!canvas) return Promise.resolve(undefined);
  return new Promise((resolve) => {
    const renderer = game.renderer;
    renderer.preRender();
    game.scene.render(renderer);
    renderer.postRender();
    canvas.toBlob((blob) => resolve(blob ?? undefined), "image/png");
  });
}

function rendererSnapshot(game: Phaser.Game): Promise<Blob | undefined> {
  return new Promise((resolve) => {
    let settled = false;
    const settle = (result: Promise<Blob | undefined>) => {
      if (settled) return;
      settled = true;
      void result.then(resolve);
    };
    const timer = setTimeout(() => settle(canvasBlob(game)), snapshotWaitMs);
    try {
      game.renderer.snapshot((snapshot) => {
        clearTimeout(timer);
        settle(Promise.resolve(snapshot instanceof HTMLImageElement ? dataUrlBlob(snapshot.src) : undefined));
      }, "image/png");
    } catch {
      clearTimeout(timer);
      settle(canvasBlob(game));
    }
  });
}

/** True when no pixel of the image is visible: what an unreadable WebGL canvas gives. */
export async function isBlankImage(blob: Blob): Promise<boolean> {
  const bitmap = await createImageBitmap(blob);
  const canvas = document.createElement("canvas");
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  const ctx = canvas.getContext("2d");
  if (!ctx || bitmap.width === 0 || bitmap.height === 0) return true;
  ctx.drawImage(bitmap, 0, 0);
  bitmap.close();
  const pixels = ctx.getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 0) return false;
  return true;
}

/** The overworld as a PNG, or undefined when none could be read; a blank read is never passed off as one. */
export async function capturePngBlob(game: Phaser.Game | undefined): Promise<Blob | undefined> {
  if (!game) return undefined;
  const blob = await rendererSnapshot(game);
  if (!blob) return undefined;
  const blank = await isBlankImage(blob).catch(() => true);
  return blank ? undefined : blob;
}
