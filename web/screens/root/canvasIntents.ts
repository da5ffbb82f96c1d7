/** The overworld canvas's intents as the root component handles them. */
import type { StringPack } from "../../data/stringPack";
import type { WorldSession, WorldSnapshot } from "../../net/worldSession";
import type { OverworldCanvasCallbacks } from "../../overworld/OverworldCanvas";
import type { FeedbackActions } from "../../ui/feedback";
import type { PanelFlags } from "../world/usePanelFlags";
import { nurseHealedText } from "../world/useWorldSession";

export interface CanvasIntentDeps {
  session(): WorldSession | undefined;
  snapshot(): WorldSnapshot | undefined;
  isFastText(): boolean;
  stringPack(): StringPack | undefined;
  readonly feedback: Pick<FeedbackActions, "showToast">;
  readonly panels: Pick<PanelFlags, "setStarterPicker" | "setHubTab">;
}

/** Each callback reads the latest session and snapshot; a session call without a session does nothing. */
export function canvasIntents(deps: CanvasIntentDeps): Required<OverworldCanvasCallbacks> {
  return {
    onStepCommand: (direction, running) => void deps.session()?.sendStep(direction, running),
    onBlockedHint: (text) => deps.feedback.showToast(text, "warning"),
    onInteractHollinStarter: () => deps.panels.setStarterPicker(true),
    onInteractNpc: (npcLocalIndex) => {
      const session = deps.session();
      if (!session) return;
      const npc = deps.snapshot()?.mapBundle.npcs.find((candidate) => candidate.localIndex === npcLocalIndex);
      // with fast text the nurse heals at once, without her dialogue
      if (npc?.roleKind === "nurse_mireth" && deps.isFastText()) {
        session.nurseMirethHeal();
        deps.feedback.showToast(nurseHealedText(0, true, deps.stringPack()), "success");
      } else {
        session.interactNpc(npcLocalIndex);
      }
    },
    onOpenPcPanel: () => {
      deps.session()?.openPcStorage();
      deps.panels.setHubTab("center_pc");
    },
  };
}
