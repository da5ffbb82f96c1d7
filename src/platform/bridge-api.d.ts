// The JavaScript API of the Ferry shell bridge (src/platform/scripts/bridge.js), which the shell
// injects into the application's pages before any page script. Its presence on
// `window.__FERRY__` says that the page runs inside the native shell.

/** An event the native side emitted, as a listener receives it. */
export interface FerryEvent<T = unknown> {
  event: string;
  /** The listener id that `listen` resolved with. */
  id: number;
  /** The event's JSON payload. */
  payload: T;
}

export interface FerryDialogFilter {
  name: string;
  /** Extensions without the dot, e.g. ["gba"]. */
  extensions: string[];
}

/** The file-open dialog picks one existing file; folders and multiple selection are refused. */
export interface FerryDialogOpenOptions {
  title?: string;
  filters?: FerryDialogFilter[];
  multiple?: false;
  directory?: false;
}

/**
 * The error value a rejected call gives: the command's JSON error object (for example
 * {"code": "IO", "message": "..."}) or a plain text of the shell's own (unknown command, missing
 * or malformed argument, call not granted).
 */
export type FerryError = unknown;

export interface FerryBridge {
  /** Calls a native command; one answer per call. Rejects with the command's error value. */
  invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T>;
  /** Subscribes to a native event; resolves with the listener id once registered. */
  listen<T = unknown>(event: string, handler: (event: FerryEvent<T>) => void): Promise<number>;
  /** Removes a listener at once; settles when the shell has acknowledged it. */
  unlisten(id: number): Promise<void>;
  /** Resolves with the chosen path, or null when the user cancels. */
  dialogOpen(options?: FerryDialogOpenOptions): Promise<string | null>;
  /** Switches the current window into or out of full screen. */
  setFullscreen(fullscreen: boolean): Promise<void>;
}

declare global {
  interface Window {
    /** Present only inside the native shell. */
    readonly __FERRY__?: FerryBridge;
  }
}
