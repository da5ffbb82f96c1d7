/** Which panels and dialogs are open over the world view, and the settings dialog on every screen. */
import { useMemo, useState } from "react";
import type { HubTabId } from "../../panels/hub/hubTypes";
import { modalStackOf } from "./modalStack";

export interface PanelFlagValues {
  readonly hubTab?: HubTabId;
  readonly creatureIndex: boolean;
  readonly trainerCard: boolean;
  readonly social: boolean;
  readonly guild: boolean;
  readonly starterPicker: boolean;
  readonly devRow: boolean;
  readonly settings: boolean;
  /** counts the requests to open the string-pack editor (the HUD opens it) */
  readonly stringPackEditorSeq: number;
}

/** The four dialogs that talk to the server themselves. */
export type RestPanel = "creatureIndex" | "trainerCard" | "social" | "guild";

const allClosed: PanelFlagValues = {
  creatureIndex: false,
  trainerCard: false,
  social: false,
  guild: false,
  starterPicker: false,
  devRow: false,
  settings: false,
  stringPackEditorSeq: 0,
};

export interface PanelFlags extends PanelFlagValues {
  setHubTab(tab: HubTabId | undefined): void;
  toggleRestPanel(panel: RestPanel): void;
  setRestPanel(panel: RestPanel, open: boolean): void;
  closeRestPanels(): void;
  setStarterPicker(open: boolean): void;
  setDevRow(open: boolean): void;
  setSettings(open: boolean): void;
  requestStringPackEditor(): void;
  /** what closes with the world: the hub, the four dialogs and the starter picker */
  closeWorldPanels(): void;
}

export function usePanelFlags(): PanelFlags {
  const [flags, setFlags] = useState<PanelFlagValues>(allClosed);
  const actions = useMemo(() => {
    const change = (next: Partial<PanelFlagValues> | ((previous: PanelFlagValues) => Partial<PanelFlagValues>)) =>
      setFlags((previous) => ({ ...previous, ...(typeof next === "function" ? next(previous) : next) }));
    const restClosed = { creatureIndex: false, trainerCard: false, social: false, guild: false } as const;
    return {
      setHubTab: (hubTab: HubTabId | undefined) => change({ hubTab }),
      toggleRestPanel: (panel: RestPanel) => change((previous) => ({ [panel]: !previous[panel] })),
      setRestPanel: (panel: RestPanel, open: boolean) => change({ [panel]: open }),
      closeRestPanels: () => change(restClosed),
      setStarterPicker: (starterPicker: boolean) => change({ starterPicker }),
      setDevRow: (devRow: boolean) => change({ devRow }),
      setSettings: (settings: boolean) => change({ settings }),
      requestStringPackEditor: () => change((previous) => ({ stringPackEditorSeq: previous.stringPackEditorSeq + 1 })),
      closeWorldPanels: () => change({ ...restClosed, hubTab: undefined, starterPicker: false }),
    };
  }, []);
  return { ...flags, ...actions };
}

/** The input manager's modal stack for what is open. */
export function panelModalStack(flags: PanelFlagValues, battleOpen: boolean) {
  return modalStackOf({
    battle: battleOpen,
    hubPanel: flags.hubTab !== undefined,
    restPanel: flags.creatureIndex || flags.trainerCard || flags.social || flags.guild,
    starterPicker: flags.starterPicker,
    settings: flags.settings,
  });
}
