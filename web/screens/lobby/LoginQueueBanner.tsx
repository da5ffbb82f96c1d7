/** The login-queue banner while the server holds the character in its queue. */
import { secondaryButton } from "../../ui/FormField";
import type { LoginQueueWait } from "./useLobby";

export function LoginQueueBanner(props: { wait: LoginQueueWait; onCancel(): void }) {
  const { character, queued } = props.wait;
  return (
    <section
      aria-label="登录排队"
      className="flex flex-wrap items-center gap-3 rounded-lg border border-amber-700 bg-amber-950/60 px-4 py-3 text-sm text-amber-100"
    >
      <div className="flex flex-col gap-1">
        <p>服务器当前满载，正在为角色「{character.name}」排队进服…</p>
        <p className="text-xs text-amber-200">
          当前排位：第 {queued.position} 位 / 队列共 {queued.queueLength} 人 · 预计等待约 {queued.estimatedWaitSeconds}{" "}
          秒（就绪后自动进入）
        </p>
      </div>
      <button type="button" className={`ml-auto ${secondaryButton}`} onClick={props.onCancel}>
        取消排队
      </button>
    </section>
  );
}
