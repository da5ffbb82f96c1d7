/** The login and registration card, with the server-address editor under the form. */
import { EndpointEditor } from "./EndpointEditor";
import { chipLook, FormField, primaryButton, secondaryButton } from "../../ui/FormField";
import type { AccountControl, AuthFormMode } from "./useAccount";
import type { EndpointInForce } from "./useEndpointInForce";

export interface AuthCardProps {
  account: AccountControl;
  endpoint: EndpointInForce;
  onSubmit(): void;
  onSaveEndpoint(): void;
  onResetEndpoint(): void;
}

const modeTabs: readonly (readonly [AuthFormMode, string])[] = [
  ["login", "登录已有账号"],
  ["register", "注册新账号"],
];

function submitLabel(account: AccountControl): string {
  if (account.busy) return "正在校验凭据…";
  return account.formMode === "register" ? "注册并签发 JWT" : "登录进入角色大厅";
}

export function AuthCard({ account, endpoint, onSubmit, onSaveEndpoint, onResetEndpoint }: AuthCardProps) {
  return (
    <section
      aria-label="账号登录与注册"
      className="mx-auto flex w-full max-w-md flex-col gap-4 rounded-lg border border-slate-800 bg-slate-900/80 p-5"
    >
      <div role="tablist" className="flex gap-2">
        {modeTabs.map(([mode, label]) => (
          <button
            key={mode}
            type="button"
            role="tab"
            aria-selected={account.formMode === mode}
            className={`flex-1 ${chipLook(account.formMode === mode)}`}
            onClick={() => account.setFormMode(mode)}
          >
            {label}
          </button>
        ))}
      </div>
      <form
        className="flex flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          onSubmit();
        }}
      >
        <FormField
          id="auth-username"
          label="账号用户名（3–24 位字母/数字/下划线）"
          rule="账号用户名需为 3–24 位字母/数字/下划线"
          required
          minLength={3}
          maxLength={24}
          placeholder="kesh_trainer"
          autoComplete="username"
          value={account.username}
          onChange={account.setUsername}
        />
        <FormField
          id="auth-password"
          label="登录密码（至少 8 位，服务端 Argon2id 哈希存储）"
          rule="登录密码至少 8 位"
          type="password"
          required
          minLength={8}
          maxLength={128}
          placeholder="••••••••"
          autoComplete={account.formMode === "register" ? "new-password" : "current-password"}
          value={account.password}
          onChange={account.setPassword}
        />
        <button type="submit" className={primaryButton} disabled={account.busy}>
          {submitLabel(account)}
        </button>
      </form>
      <div className="flex flex-wrap items-center justify-between gap-2 text-xs text-slate-400">
        <span className="break-all">当前连接：{endpoint.endpoint.httpBaseUrl}</span>
        <button type="button" className={secondaryButton} onClick={endpoint.toggleEditor}>
          {endpoint.editorOpen ? "收起地址设置" : "切换服务器地址"}
        </button>
      </div>
      {endpoint.notice !== undefined && (
        <p role="status" className="rounded-md border border-emerald-800 bg-emerald-950/60 px-3 py-2 text-xs text-emerald-200">
          {endpoint.notice}
        </p>
      )}
      {endpoint.editorOpen && (
        <EndpointEditor endpoint={endpoint} onSave={onSaveEndpoint} onReset={onResetEndpoint} />
      )}
    </section>
  );
}
