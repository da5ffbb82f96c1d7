/** The page header: title, server line and the two screen routes. */
import type { AppScreen } from "./appScreen";
import { PixelIcon } from "../../ui/PixelIcon";

export interface PageHeaderProps {
  cacheProtocolVersion: number;
  goldenMapCount: number;
  httpBaseUrl: string;
  endpointOverrideStored: boolean;
  /** the map-bundle cache's size, once the root subscribes to it */
  prefetchedMapBundles?: number;
  screen: AppScreen;
  manifestKnown: boolean;
  onShowScreen(screen: AppScreen): void;
  onOpenSettings(): void;
}

function RouteButton(props: { active: boolean; label: string; onClick(): void }) {
  const look = props.active
    ? "bg-sky-500 text-slate-950"
    : "bg-slate-800 text-slate-200 hover:bg-slate-700";
  return (
    <button
      type="button"
      aria-pressed={props.active}
      className={`rounded-md px-3 py-1.5 text-sm font-medium ${look}`}
      onClick={props.onClick}
    >
      {props.label}
    </button>
  );
}

export function PageHeader(props: PageHeaderProps) {
  return (
    <header className="landscape-hide-in-world flex flex-wrap items-center justify-between gap-3 border-b border-slate-800 pb-3">
      <div>
        <h1 className="text-lg font-semibold text-slate-50">
          game-varnok · velmora大世界与 5 卡带本地缓存客户端 (Cache v{props.cacheProtocolVersion})
        </h1>
        <p className="mt-1 flex flex-wrap items-center gap-2 text-xs text-slate-400">
          <span>零内置商业 ROM · 服务端 {props.httpBaseUrl}</span>
          {props.endpointOverrideStored && (
            <span className="rounded bg-amber-500/20 px-1.5 py-0.5 text-amber-300">自定义联调地址</span>
          )}
          {props.prefetchedMapBundles !== undefined && (
            <span>
              · 已预取地图包 {props.prefetchedMapBundles}/{props.goldenMapCount} 张
            </span>
          )}
        </p>
      </div>
      <nav className="flex gap-2">
        <RouteButton
          active={props.screen === "online_lobby"}
          label="velmora大世界联机"
          onClick={() => props.onShowScreen("online_lobby")}
        />
        <RouteButton
          active={props.screen === "rom_cache"}
          label={props.manifestKnown ? "5 卡带缓存自检 (已就绪)" : "5 卡带导入向导"}
          onClick={() => props.onShowScreen("rom_cache")}
        />
        <button
          type="button"
          className="flex items-center gap-1.5 rounded-md bg-slate-800 px-3 py-1.5 text-sm font-medium text-slate-200 hover:bg-slate-700"
          onClick={props.onOpenSettings}
        >
          <PixelIcon kind="settings" />
          设置
        </button>
      </nav>
    </header>
  );
}
