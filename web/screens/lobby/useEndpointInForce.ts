/** The game-server endpoint in force and the lobby's editor of the stored override. */
import { useState } from "react";
import {
  buildDefaultEndpoint,
  clearEndpointOverride,
  readEndpointOverride,
  resolveServerEndpoint,
  saveEndpointOverride,
  type ServerEndpoint,
} from "../../net/endpoint";
import { mapBundleCache } from "../../net/mapBundleCache";

export interface EndpointEditorState {
  endpoint: ServerEndpoint;
  /** an override is stored */
  overrideStored: boolean;
  editorOpen: boolean;
  httpDraft: string;
  wsDraft: string;
  notice: string | undefined;
}

export interface EndpointInForce extends EndpointEditorState {
  /** opens or closes the editor; either way the notice goes */
  toggleEditor(): void;
  /** typing an HTTP address empties the WebSocket draft, which is then derived again */
  setHttpDraft(text: string): void;
  setWsDraft(text: string): void;
  /** stores the drafts as the override; throws the validation (or storage) message and changes nothing */
  saveDrafts(): void;
  /** removes the override and takes the build-time default */
  resetToDefault(): void;
  /** logging out: a notice of an earlier change is stale */
  clearNotice(): void;
}

function initialState(): EndpointEditorState {
  const endpoint = resolveServerEndpoint();
  return {
    endpoint,
    overrideStored: readEndpointOverride() !== null,
    editorOpen: false,
    httpDraft: endpoint.httpBaseUrl,
    wsDraft: endpoint.wsBaseUrl,
    notice: undefined,
  };
}

/** Bundles belong to a server: whoever changes the server empties the cache. */
function takeEndpoint(endpoint: ServerEndpoint, overrideStored: boolean, notice: string) {
  mapBundleCache.clear();
  return (state: EndpointEditorState): EndpointEditorState => ({
    ...state,
    endpoint,
    overrideStored,
    httpDraft: endpoint.httpBaseUrl,
    wsDraft: endpoint.wsBaseUrl,
    notice,
  });
}

export function useEndpointInForce(): EndpointInForce {
  const [state, setState] = useState(initialState);
  return {
    ...state,
    toggleEditor: () => setState((s) => ({ ...s, editorOpen: !s.editorOpen, notice: undefined })),
    setHttpDraft: (text) => setState((s) => ({ ...s, httpDraft: text, wsDraft: "" })),
    setWsDraft: (text) => setState((s) => ({ ...s, wsDraft: text })),
    saveDrafts: () => {
      setState((s) => ({ ...s, notice: undefined }));
      const saved = saveEndpointOverride(state.httpDraft, state.wsDraft);
      setState(takeEndpoint(saved, true, `已切换服务器地址：${saved.httpBaseUrl}（${saved.wsBaseUrl}）`));
    },
    resetToDefault: () => {
      clearEndpointOverride();
      const fallback = buildDefaultEndpoint();
      setState(takeEndpoint(fallback, false, `已恢复默认服务器地址：${fallback.httpBaseUrl}`));
    },
    clearNotice: () => setState((s) => ({ ...s, notice: undefined })),
  };
}
