/** The alert over the settings after a change of full screen or scale: keep it, or go back. */
import { useEscapeGuard } from "../../overworld/escapeGuard";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { PixelIcon } from "../../ui/PixelIcon";

export interface VideoConfirmDialogProps {
  remainingSeconds: number;
  onRevertNow(): void;
  onKeep(): void;
}

export function VideoConfirmDialog(props: VideoConfirmDialogProps) {
  // Escape answers only this alert, and the safe answer: the last picture that worked.
  useEscapeGuard(props.onRevertNow);
  return (
    // an alert must be answered: a click beside it does nothing
    <ModalBackdrop className="z-[80] p-4" onDismiss={() => undefined}>
      <div
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="video-confirm-title"
        aria-describedby="video-confirm-text"
        className="w-full max-w-lg space-y-3 rounded-2xl border border-amber-500/50 bg-slate-900 p-5 text-slate-100 shadow-2xl"
      >
        <h3 id="video-confirm-title" className="flex items-center gap-2 text-lg font-bold text-amber-200">
          <PixelIcon kind="stopwatch" size={20} />
          影像模式已更新，请确认是否保留这些设置
        </h3>
        <div id="video-confirm-text" className="space-y-1 text-sm text-slate-300">
          <p>你刚刚修改了全屏模式或界面缩放比例，请确认当前画面显示清晰且可正常点击。</p>
          <p>
            若画面异常或无响应，将在
            <span className="mx-1 font-mono text-base font-bold text-amber-300">{props.remainingSeconds}</span>
            秒后自动还原至上次可用配置。
          </p>
        </div>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            className="rounded-md bg-slate-700 px-4 py-1.5 text-sm hover:bg-slate-600"
            onClick={props.onRevertNow}
          >
            立即还原
          </button>
          <button
            type="button"
            className="rounded-md bg-sky-500 px-4 py-1.5 text-sm font-semibold text-slate-950 hover:bg-sky-400"
            onClick={props.onKeep}
          >
            保留设置 ({props.remainingSeconds}s)
          </button>
        </div>
      </div>
    </ModalBackdrop>
  );
}
