/** The composer's draft, held above the chat panel so that it outlives the world view. */
import { useMemo, useState, type Dispatch, type SetStateAction } from "react";
import type { ChatDraft } from "./ChatComposer";

export type ChatDraftState = readonly [ChatDraft, Dispatch<SetStateAction<ChatDraft>>];

export const emptyChatDraft: ChatDraft = { sendChannel: "global", whisperTarget: "", message: "" };

export interface ChatDraftControl {
  state: ChatDraftState;
  /** the account ends: its draft must not reach the next one */
  clear(): void;
}

export function useChatDraft(): ChatDraftControl {
  const [draft, setDraft] = useState<ChatDraft>(emptyChatDraft);
  return useMemo(() => ({ state: [draft, setDraft] as const, clear: () => setDraft(emptyChatDraft) }), [draft]);
}
