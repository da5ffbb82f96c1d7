/** Screenshots of the overworld canvas, offered as PNG downloads. */
import type { UiCueKind } from "../../overworld/audioManager";
import type { OverworldCaptureHandle } from "../../overworld/OverworldCanvas";
import type { ToastTone } from "../../ui/feedback";

/** What the overworld canvas offers through its handle slot. */
export type CanvasCaptureHandle = OverworldCaptureHandle;

export interface ScreenshotEffects {
  toast(text: string, tone: ToastTone): void;
  playCue(kind: UiCueKind): void;
}

const downloadUrlLifetimeMs = 1500;

/** "game-varnok-capture-2025-01-31T12-34-56.png" for that UTC time. */
export function screenshotFileName(now: Date): string {
  return `game-varnok-capture-${now.toISOString().replace(/[:.]/g, "-").slice(0, 19)}.png`;
}

/** False when the page refused the download (no object URL): a failed capture, not an error thrown. */
function offeredDownload(image: Blob, fileName: string): boolean {
  let url: string;
  try {
    url = URL.createObjectURL(image);
  } catch {
    return false;
  }
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), downloadUrlLifetimeMs);
  return true;
}

/** Never throws: every outcome is a toast. */
export async function takeScreenshot(
  canvas: CanvasCaptureHandle | undefined,
  effects: ScreenshotEffects,
  now: () => Date = () => new Date(),
): Promise<void> {
  if (canvas === undefined) {
    effects.toast("当前界面暂无大世界画布可截图，请先进入velmora地图后再按 F11。", "info");
    return;
  }
  const image = await canvas.capturePngBlob().catch(() => undefined);
  const fileName = screenshotFileName(now());
  if (!image || !offeredDownload(image, fileName)) {
    effects.toast("画布截图失败：当前渲染上下文未返回图像数据。", "warning");
    effects.playCue("error");
    return;
  }
  effects.playCue("screenshot");
  effects.toast(`已保存大世界画布截图 PNG（${fileName}）。`, "success");
}
