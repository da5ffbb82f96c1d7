/** Notices under the header: the preview note, the kick banner, the toast and the error banner. */
import type { SessionKickedMessage } from "../../protocol/world";
import type { Toast, ToastTone } from "../../ui/feedback";
import { PixelIcon } from "../../ui/PixelIcon";

export function PreviewNotice() {
  return (
    <p className="rounded-md border border-sky-800 bg-sky-950/60 px-3 py-2 text-sm text-sky-200">
      {"当前处于浏览器预览环境（Phaser 已启用程序化像素瓦片兜底，可直接在浏览器体验多人同图同步、跨图换房与跟随）；" +
        "运行原生桌面客户端后，将通过 local-asset:// 启用 ROM 提取的图块与跟随精灵图集。"}
    </p>
  );
}

const toneLook: ReadonlyMap<ToastTone, string> = new Map([
  ["success", "border-emerald-700 bg-emerald-950/70 text-emerald-200"],
  ["warning", "border-amber-700 bg-amber-950/70 text-amber-200"],
  ["info", "border-sky-700 bg-sky-950/70 text-sky-200"],
]);

export function ToastNotice(props: { toast: Toast; onClose(): void }) {
  return (
    <div
      role="status"
      data-tone={props.toast.tone}
      className={`flex items-center justify-between gap-3 rounded-md border px-3 py-2 text-sm ${toneLook.get(props.toast.tone)}`}
    >
      <span>{props.toast.text}</span>
      <button type="button" className="rounded px-2 py-0.5 hover:bg-white/10" onClick={props.onClose}>
        关闭
      </button>
    </div>
  );
}

export function ErrorBanner(props: { text: string }) {
  return (
    <p role="alert" className="rounded-md border border-rose-800 bg-rose-950/70 px-3 py-2 text-sm text-rose-200">
      {props.text}
    </p>
  );
}

/**
 * Outside the world the banner has a slot of its own, one banner line high, so the forms below stay
 * under the cursor when it shows; a longer text spreads over them instead of pushing them down.
 */
export function ErrorBannerSlot(props: { text: string | undefined }) {
  return (
    <div className="relative h-[2.375rem] shrink-0">
      {props.text !== undefined && (
        <div className="absolute inset-x-0 top-0 z-20 rounded-md bg-slate-950 shadow-lg">
          <ErrorBanner text={props.text} />
        </div>
      )}
    </div>
  );
}

export function KickBanner(props: { kick: SessionKickedMessage; onDismiss(): void }) {
  const { kick } = props;
  return (
    <div role="alert" className="flex items-center justify-between gap-3 rounded-md border border-rose-700 bg-rose-950/80 px-3 py-2 text-sm text-rose-100">
      <span>
        [顶号下线保护 Code {kick.code}] {kick.message}（新会话纪元 #{kick.supersededByEpoch}）
      </span>
      <button type="button" className="rounded px-2 py-0.5 hover:bg-white/10" onClick={props.onDismiss}>
        知道了
      </button>
    </div>
  );
}

/** Shown while the HUD is hidden in the world: the way back without the key. */
export function HudHiddenButton(props: { onShow(): void }) {
  return (
    <button
      type="button"
      className="fixed right-3 top-3 z-50 flex items-center gap-1.5 rounded-md bg-slate-900/90 px-3 py-1.5 text-xs text-slate-200 shadow"
      onClick={props.onShow}
    >
      <PixelIcon kind="eye-off" />
      HUD 已隐藏（按 F12 或点击恢复）
    </button>
  );
}
