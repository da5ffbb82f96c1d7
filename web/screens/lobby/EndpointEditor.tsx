/** The server-address editor inside the login card. */
import { buildDefaultEndpoint } from "../../net/endpoint";
import { FormField, primaryButton, secondaryButton } from "../../ui/FormField";
import type { EndpointInForce } from "./useEndpointInForce";

export interface EndpointEditorProps {
  endpoint: EndpointInForce;
  onSave(): void;
  onReset(): void;
}

const hint =
  "示例：http://127.0.0.1:34001（本机）、http://192.168.1.20:34001（局域网）或 https://game.example.com（域名）；" +
  "WebSocket 地址留空时按 HTTP 地址自动推导为 ws:// 或 wss://。";

export function EndpointEditor({ endpoint, onSave, onReset }: EndpointEditorProps) {
  return (
    <form
      aria-label="服务器地址设置"
      className="flex flex-col gap-3 rounded-md border border-slate-700 bg-slate-950/60 p-3"
      onSubmit={(event) => {
        event.preventDefault();
        onSave();
      }}
    >
      <p className="text-xs leading-relaxed text-slate-400">{hint}</p>
      <FormField
        id="server-http-url"
        label="HTTP API 地址"
        rule="HTTP API 地址需为以 http:// 或 https:// 开头的完整网址"
        type="url"
        required
        placeholder={buildDefaultEndpoint().httpBaseUrl}
        value={endpoint.httpDraft}
        onChange={endpoint.setHttpDraft}
      />
      <FormField
        id="server-ws-url"
        label="Colyseus WS 地址（选填，留空自动同步推导）"
        placeholder="留空自动按 HTTP/HTTPS 推导 ws:// 或 wss://"
        value={endpoint.wsDraft}
        onChange={endpoint.setWsDraft}
      />
      <div className="flex flex-wrap gap-2">
        <button type="submit" className={primaryButton}>
          保存并切换地址
        </button>
        <button type="button" className={secondaryButton} onClick={onReset}>
          恢复默认
        </button>
      </div>
    </form>
  );
}
