/**
 * The custom string pack's editor. Its draft is set once when it is first mounted (the HUD keeps
 * it mounted for its own life), so the text survives closing and opening again.
 */
import { useState } from "react";
import type { StringPack } from "../../data/stringPack";
import { useEscapeGuard } from "../../overworld/escapeGuard";
import { ModalBackdrop } from "../../ui/ModalBackdrop";
import { parseStringPackDraft, sampleStringPack, stringPackDraftText } from "../../settings/customStringPack";

export interface StringPackEditorProps {
  open: boolean;
  /** the pack in force */
  customStringPack: StringPack | undefined;
  /** a pack to put in force and store, or undefined to remove it */
  onApplyCustomStringPack(pack: StringPack | undefined): void;
  onClose(): void;
}

const buttonLook = "rounded-md px-3 py-1.5 text-sm";

export function StringPackEditor(props: StringPackEditorProps) {
  const [draft, setDraft] = useState(() => stringPackDraftText(props.customStringPack));
  const [error, setError] = useState<string>();
  useEscapeGuard(props.onClose, props.open);
  if (!props.open) return null;

  const mountSample = () => {
    setDraft(stringPackDraftText(sampleStringPack));
    setError(undefined);
    props.onApplyCustomStringPack(sampleStringPack);
  };

  const apply = () => {
    setError(undefined);
    const result = parseStringPackDraft(draft);
    if (!result.ok) {
      setError(result.message);
      return;
    }
    props.onApplyCustomStringPack(result.pack);
    props.onClose();
  };

  return (
    <ModalBackdrop className="z-[65] p-4" onDismiss={props.onClose}>
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="string-pack-editor-title"
        className="w-full max-w-2xl space-y-3 rounded-2xl border border-slate-700 bg-slate-950 p-5 text-slate-100 shadow-2xl"
      >
        <h3 id="string-pack-editor-title" className="text-base font-bold text-slate-50">
          外挂自定义 UTF-8 字串包（仅定制客户端文本显示，不篡改服务端权威数值）
        </h3>
        <div className="flex flex-wrap gap-2">
          <button type="button" className={`${buttonLook} bg-sky-600 text-white hover:bg-sky-500`} onClick={mountSample}>
            一键挂载极简搬砖包
          </button>
          {props.customStringPack && (
            <button
              type="button"
              className={`${buttonLook} bg-slate-800 hover:bg-slate-700`}
              onClick={() => {
                props.onApplyCustomStringPack(undefined);
                props.onClose();
              }}
            >
              卸载恢复默认
            </button>
          )}
          <button type="button" className={`${buttonLook} ml-auto bg-slate-800 hover:bg-slate-700`} onClick={props.onClose}>
            关闭
          </button>
        </div>
        <textarea
          aria-label="字串包 JSON"
          rows={5}
          spellCheck={false}
          className="w-full rounded-md border border-slate-700 bg-slate-900 px-3 py-2 font-mono text-xs text-slate-100"
          value={draft}
          onChange={(event) => setDraft(event.target.value)}
        />
        {error !== undefined && (
          <p role="alert" className="text-sm text-rose-300">
            校验错误：{error}
          </p>
        )}
        <button
          type="button"
          className={`${buttonLook} w-full bg-emerald-600 font-semibold text-white hover:bg-emerald-500`}
          onClick={apply}
        >
          校验并应用 JSON 字串包
        </button>
      </div>
    </ModalBackdrop>
  );
}
