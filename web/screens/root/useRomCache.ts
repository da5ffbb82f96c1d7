/** The ROM screens' state and flows: start-up cache state, verifying picks, the bake, clearing, the sample cry. */
import { useCallback, useEffect, useMemo, useReducer, useRef, type Dispatch } from "react";
import type { RomSlotSpec } from "../../data/romSlots";
import { audioManager } from "../../overworld/audioManager";
import { forgetFailedImageLoads } from "../../overworld/cachedImages";
import type { FeedbackActions } from "../../ui/feedback";
import {
  allSlotsSelected,
  bakeSlotUris,
  initialRomImportState,
  romImportReducer,
  type RomImportAction,
  type RomImportState,
} from "../wizard/romImportState";
import {
  bakeAllRomSlots,
  clearRomCache,
  formatNativeError,
  getRomCacheState,
  localAssetUrl,
  pickAndVerifyRomSlot,
} from "../../shell/nativeBridge";

export interface RomCache {
  state: RomImportState;
  selectSlot(slot: RomSlotSpec): Promise<void>;
  bake(): Promise<void>;
  clear(): Promise<void>;
  changePreview(change: { species?: number; shiny?: boolean }): void;
  playCry(speciesId: number): void;
}

export interface RomCacheRoutes {
  /** a manifest became known at start-up or by a bake */
  openLobby(): void;
  /** the cache was cleared */
  openRomScreen(): void;
}

/** Asks for the cache state once per page; an answer after unmount is dropped. */
function useStartupCacheState(
  dispatch: Dispatch<RomImportAction>,
  feedback: FeedbackActions,
  routes: RomCacheRoutes,
): void {
  const asked = useRef(false);
  const mounted = useRef(false);
  useEffect(() => {
    mounted.current = true;
    if (!asked.current) {
      asked.current = true;
      getRomCacheState().then(
        (answer) => {
          if (!mounted.current || answer === undefined) return;
          dispatch({ type: "cacheStateLoaded", state: answer });
          if (answer.existingLock) routes.openLobby();
        },
        (failure: unknown) => {
          if (mounted.current) feedback.showError(formatNativeError(failure));
        },
      );
    }
    return () => {
      mounted.current = false;
    };
  }, [dispatch, feedback, routes]);
}

export function useRomCache(feedback: FeedbackActions, routes: RomCacheRoutes): RomCache {
  const [state, dispatch] = useReducer(romImportReducer, initialRomImportState);
  const nextToken = useRef(0);
  useStartupCacheState(dispatch, feedback, routes);

  const selectSlot = useCallback(
    async (slot: RomSlotSpec) => {
      feedback.clearError();
      const token = ++nextToken.current;
      dispatch({ type: "pickStarted", slotId: slot.slotId, token });
      try {
        const selection = await pickAndVerifyRomSlot(slot);
        dispatch({ type: "pickVerified", slotId: slot.slotId, token, selection });
      } catch (failure) {
        dispatch({ type: "pickFailed", slotId: slot.slotId, token, error: formatNativeError(failure) });
      }
    },
    [feedback],
  );

  const bake = useCallback(async () => {
    if (state.baking || !allSlotsSelected(state)) return;
    feedback.clearError();
    dispatch({ type: "bakeStarted" });
    try {
      const manifest = await bakeAllRomSlots(bakeSlotUris(state), (progress) =>
        dispatch({ type: "bakeProgress", progress }),
      );
      dispatch({ type: "bakeFinished", manifest });
      routes.openLobby();
    } catch (failure) {
      dispatch({ type: "bakeFinished", manifest: undefined });
      feedback.showError(formatNativeError(failure));
    } finally {
      // even a failed bake may have written files that were missing before
      forgetFailedImageLoads();
    }
  }, [feedback, routes, state]);

  const clear = useCallback(async () => {
    feedback.clearError();
    try {
      await clearRomCache();
    } catch (failure) {
      feedback.showError(formatNativeError(failure));
      return;
    }
    forgetFailedImageLoads();
    dispatch({ type: "cacheCleared" });
    routes.openRomScreen();
  }, [feedback, routes]);

  const changePreview = useCallback(
    (change: { species?: number; shiny?: boolean }) => dispatch({ type: "previewChanged", ...change }),
    [],
  );

  const playCry = useCallback(
    (speciesId: number) => {
      feedback.clearError();
      if (audioManager.playCryAudio(localAssetUrl(`audio/cries/${speciesId}.wav`)) === undefined) {
        feedback.showError("当前运行环境不支持音频播放");
      }
    },
    [feedback],
  );

  return useMemo(
    () => ({ state, selectSlot, bake, clear, changePreview, playCry }),
    [state, selectSlot, bake, clear, changePreview, playCry],
  );
}
