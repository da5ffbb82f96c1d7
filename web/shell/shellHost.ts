/**
 * The one place that knows the desktop shell's script interface. Everything else reaches the shell
 * through `ShellHost`, so another host can be added here without touching the callers.
 *
 * Our WebKitGTK shell injects its bridge object as `window.__FERRY__` before any page script.
 */
import type { FerryBridge } from "../../src/platform/bridge-api";

export interface FileDialogOptions {
  readonly title: string;
  readonly filters: readonly { readonly name: string; readonly extensions: readonly string[] }[];
}

/** What the front end asks of a desktop host. */
export interface ShellHost {
  /** Invokes a command; rejects with the command's error value. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Adds an event handler; resolves with the function that removes it. */
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  /** Opens the file dialog for one file (no folders); resolves with the chosen path, or null. */
  openFile(options: FileDialogOptions): Promise<unknown>;
  /** Switches the current window into or out of full screen. */
  setFullscreen(on: boolean): Promise<void>;
}

function ferryShellHost(bridge: FerryBridge): ShellHost {
  return {
    invoke: (command, args) => bridge.invoke(command, args ?? {}),
    listen: async (event, handler) => {
      const id = await bridge.listen(event, (record) => handler(record.payload));
      return () => {
        void bridge.unlisten(id).catch(() => undefined);
      };
    },
    openFile: (options) =>
      bridge.dialogOpen({
        title: options.title,
        filters: options.filters.map((filter) => ({ name: filter.name, extensions: [...filter.extensions] })),
        multiple: false,
        directory: false,
      }),
    setFullscreen: (on) => bridge.setFullscreen(on),
  };
}

/** The desktop host of this page, or undefined in a plain browser (or outside any page). */
export function findShellHost(): ShellHost | undefined {
  if (typeof window === "undefined") return undefined;
  const bridge = window.__FERRY__;
  return bridge === undefined || bridge === null ? undefined : ferryShellHost(bridge);
}

/** Like findShellHost, for callers that only run inside the host. */
export function requireShellHost(): ShellHost {
  const host = findShellHost();
  if (host === undefined) throw new Error("native shell is not available");
  return host;
}
