import { applyFullscreen, isNativeRuntime } from "./nativeBridge";

/** Placeholder root component until the application screens exist. */
export function App() {
  return (
    <main data-testid="app-root" data-native-runtime={String(isNativeRuntime())}>
      <h1>game-varnok</h1>
      <button type="button" onClick={() => void applyFullscreen(true)}>
        全屏
      </button>
    </main>
  );
}
