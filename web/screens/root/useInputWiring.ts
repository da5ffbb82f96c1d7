/**
 * The page's one input manager: attached for the page's life, told the modal stack and the
 * keybindings in force, and its actions turned into the root component's effects.
 */
import { useEffect, useMemo, useRef, useState, type MutableRefObject } from "react";
import { audioManager } from "../../overworld/audioManager";
import { InputManager, type HeldMovement, type ModalId } from "../../overworld/inputManager";
import { deferredActionNotice, hotbarActionIds, type KeybindActionId, type KeybindingConfig } from "../../overworld/keybindings";
import { hotbarAction } from "../../panels/battle/battleChoices";
import type { FeedbackActions } from "../../ui/feedback";
import type { CapturedKeyEvent } from "../settingsDialog/keybindingDraft";
import { takeScreenshot, type CanvasCaptureHandle } from "./screenshot";
import { panelModalStack, type PanelFlags, type RestPanel } from "../world/usePanelFlags";
import type { WorldControl } from "../world/useWorldSession";

export interface InputWiring {
  readonly heldMovement: HeldMovement;
  /** counts "key_a" in the world: the canvas runs its context action */
  readonly virtualActionSeq: number;
  /** the on-screen A button: advances the same counter */
  triggerActionA(): void;
  readonly capturedKey?: CapturedKeyEvent;
  readonly captureCancelSeq: number;
  /** the settings dialog switches key capture on and off */
  setCapturing(on: boolean): void;
  /** the overworld canvas offers its capture here */
  readonly canvasHandle: MutableRefObject<CanvasCaptureHandle | null>;
}

export interface InputDeps {
  readonly keybindings: KeybindingConfig;
  readonly panels: PanelFlags;
  readonly world: WorldControl;
  readonly feedback: FeedbackActions;
  /** flips the HUD's visibility and answers whether it is hidden now */
  toggleHideGui(): boolean;
}

const restPanelActions = new Map<KeybindActionId, RestPanel>([
  ["open_codex", "creatureIndex"],
  ["open_trainer", "trainerCard"],
  ["open_friendlist", "social"],
  ["open_guild", "guild"],
]);

const hotbarSlots = new Map<KeybindActionId, number>(hotbarActionIds.map((id, index) => [id, index + 1]));

const isClosingKey = (action: KeybindActionId | "escape") => action === "escape" || action === "key_b";

const noneHeld: HeldMovement = { up: false, down: false, left: false, right: false };

export function useInputWiring(deps: InputDeps): InputWiring {
  const [heldMovement, setHeldMovement] = useState<HeldMovement>(noneHeld);
  const [virtualActionSeq, setVirtualActionSeq] = useState(0);
  const [capturedKey, setCapturedKey] = useState<CapturedKeyEvent | undefined>(undefined);
  const [captureCancelSeq, setCaptureCancelSeq] = useState(0);
  const canvasHandle = useRef<CanvasCaptureHandle | null>(null);
  const latest = useRef(deps);
  latest.current = deps;

  // created once; later keybindings reach it through updateConfig
  const manager = useMemo(() => new InputManager(deps.keybindings), []);

  useEffect(() => {
    const screenshot = () =>
      void takeScreenshot(canvasHandle.current ?? undefined, {
        toast: latest.current.feedback.showToast,
        playCue: (kind) => audioManager.playUiCue(kind),
      });

    const onOverworldAction = (action: KeybindActionId) => {
      const { panels, world, feedback } = latest.current;
      const inWorld = world.world.snapshot !== undefined;
      const notice = deferredActionNotice(action);
      const restPanel = restPanelActions.get(action);
      const hotbarSlot = hotbarSlots.get(action);
      if (action === "screenshot") screenshot();
      else if (action === "hide_gui") {
        const hidden = latest.current.toggleHideGui();
        feedback.showToast(
          hidden ? "已隐藏大世界 HUD，再按 F12 或点击右上角按钮恢复显示。" : "已恢复大世界 HUD 显示。",
          "info",
        );
      } else if (action === "open_gamemenu") panels.setSettings(true);
      else if (notice !== undefined) feedback.showToast(notice, "info");
      else if (!inWorld) return;
      else if (action === "open_bag") panels.setHubTab(panels.hubTab === "bag" ? undefined : "bag");
      else if (restPanel !== undefined) panels.toggleRestPanel(restPanel);
      else if (action === "key_a") setVirtualActionSeq((seq) => seq + 1);
      else if (hotbarSlot !== undefined) world.current()?.triggerHotbarSlot("general", hotbarSlot);
    };

    const onModalAction = (modal: ModalId, action: KeybindActionId | "escape") => {
      const { panels, world } = latest.current;
      const hotbarSlot = action === "escape" ? undefined : hotbarSlots.get(action);
      if (action === "screenshot") screenshot();
      else if (modal === "battle" && hotbarSlot !== undefined) world.current()?.sendBattleAction(hotbarAction(hotbarSlot));
      else if (!isClosingKey(action)) return;
      else if (modal === "settings") panels.setSettings(false);
      else if (modal === "rpg_panel") {
        panels.setHubTab(undefined);
        panels.closeRestPanels();
      } else if (modal === "dialog") panels.setStarterPicker(false);
    };

    manager.updateCallbacks({
      onHeldMovementChange: setHeldMovement,
      onOverworldAction,
      onModalAction,
      onCaptureKeyCode: (code) => setCapturedKey((previous) => ({ seq: (previous?.seq ?? 0) + 1, code })),
      onCaptureCancel: () => setCaptureCancelSeq((seq) => seq + 1),
    });
    return manager.attach(window);
  }, [manager]);

  useEffect(() => manager.updateConfig(deps.keybindings), [manager, deps.keybindings]);

  const battleOpen = deps.world.world.battleState !== undefined;
  const stack = panelModalStack(deps.panels, battleOpen);
  const stackKey = stack.join(" ");
  // keyed by the stack's text: a new array of the same modals is no change
  useEffect(() => manager.setModalStack(stack), [manager, stackKey]);

  return {
    heldMovement,
    virtualActionSeq,
    triggerActionA: () => setVirtualActionSeq((seq) => seq + 1),
    ...(capturedKey ? { capturedKey } : {}),
    captureCancelSeq,
    setCapturing: (on) => manager.setCapturingKeybind(on),
    canvasHandle,
  };
}
