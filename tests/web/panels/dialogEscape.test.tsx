// @vitest-environment happy-dom
/**
 * Escape in the dialogs, with the page's input manager attached as the root component attaches it:
 * from a dialog's own field it closes that dialog alone; elsewhere it is the manager's (the root's
 * rule for the panels) or, for a dialog that claims it, the dialog's, and never both.
 */
import { act, type ReactElement } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, describe, expect, it, vi } from "vitest";
import { InputManager, type ModalId } from "../../../web/overworld/inputManager";
import { createPresetKeybindings } from "../../../web/overworld/keybindings";
import { CreatureIndexModal } from "../../../web/panels/creatureIndex/CreatureIndexModal";
import { GuildModal } from "../../../web/panels/guild/GuildModal";
import { SocialPanel } from "../../../web/panels/social/SocialPanel";
import { MonsterSummaryModal } from "../../../web/panels/summary/MonsterSummaryModal";
import { TrainerCardModal } from "../../../web/panels/trainerCard/TrainerCardModal";
import { characterSchema } from "../../../web/protocol/account";
import { guildOverviewSchema } from "../../../web/protocol/guild";
import { speciesDetailSchema, trainerCardSchema, varndexProgressSchema } from "../../../web/protocol/progress";
import { socialOverviewSchema } from "../../../web/protocol/social";
import { DeleteCharacterDialog } from "../../../web/screens/lobby/DeleteCharacterDialog";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import { monster, rpgState } from "../support/hubFixtures";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Render = (onClose: () => void) => ReactElement;

const signedIn = { accessToken, characterId: ids.character };

const dialogs: Record<string, Render> = {
  index: (onClose) => (
    <CreatureIndexModal
      {...signedIn}
      initialSpeciesId={4}
      initialSummary={varndexProgressSchema.parse(fixtures.varndexProgressFixture())}
      initialDetail={speciesDetailSchema.parse(fixtures.speciesDetailFixture(4))}
      onClose={onClose}
    />
  ),
  card: (onClose) => (
    <TrainerCardModal {...signedIn} initialCard={trainerCardSchema.parse(fixtures.trainerCardFixture())} onClose={onClose} />
  ),
  guild: (onClose) => (
    <GuildModal
      {...signedIn}
      initialState={guildOverviewSchema.parse({ ...fixtures.guildOverviewFixture(), guild: null })}
      onGuildStateSynced={() => undefined}
      onClose={onClose}
    />
  ),
  social: (onClose) => (
    <SocialPanel
      {...signedIn}
      initialOverview={socialOverviewSchema.parse(fixtures.socialOverviewFixture())}
      onOverviewSynced={() => undefined}
      onClose={onClose}
    />
  ),
  summary: (onClose) => (
    <MonsterSummaryModal
      target={{ kind: "instance", mon: monster() }}
      bagItems={rpgState().bag}
      onGiveHeldItem={() => undefined}
      onClose={onClose}
    />
  ),
  deletion: (onClose) => (
    <DeleteCharacterDialog
      character={characterSchema.parse(fixtures.characterFixture())}
      confirmationText=""
      deleting={false}
      onConfirmationChange={() => undefined}
      onConfirm={() => undefined}
      onClose={onClose}
    />
  ),
};

let root: Root | undefined;
let detach: (() => void) | undefined;

afterEach(() => {
  if (root) act(() => root?.unmount());
  root = undefined;
  detach?.();
  detach = undefined;
  document.body.innerHTML = "";
});

/** The dialog over what the root component would have open, with the "wasd_modern" preset (Escape opens the game menu). */
function open(render: Render, stack: readonly ModalId[]) {
  const calls = { onClose: vi.fn(), modal: vi.fn(), overworld: vi.fn(), beneath: vi.fn() };
  const manager = new InputManager(createPresetKeybindings("wasd_modern"), {
    onModalAction: (modal, action) => calls.modal(`${modal}:${action}`),
    onOverworldAction: (action) => calls.overworld(action),
  });
  manager.setModalStack(stack);
  detach = manager.attach(window);
  // what lies beneath the dialog in the page: a listener that an Escape handled above must not reach
  window.addEventListener("keydown", calls.beneath);
  const host = document.body.appendChild(document.createElement("div"));
  root = createRoot(host);
  act(() => root?.render(render(calls.onClose)));
  return calls;
}

function pressEscapeOn(element: Element): KeyboardEvent {
  if (element instanceof HTMLElement) element.focus();
  const event = new KeyboardEvent("keydown", { code: "Escape", key: "Escape", bubbles: true, cancelable: true });
  act(() => void element.dispatchEvent(event));
  return event;
}

const field = (selector: string): Element => {
  const found = document.querySelector(selector);
  if (found === null) throw new Error(`no field ${selector}`);
  return found;
};

const world: readonly ModalId[] = ["rpg_panel"];
const lobby: readonly ModalId[] = [];

describe("Escape from a dialog's own field", () => {
  it.each([
    ["the index's search box", "index", 'input[type="search"]', world],
    ["the index's generation drop-down", "index", "select", world],
    ["the card's motto", "card", 'input[aria-label="个性签名"]', world],
    ["the card's favourite number", "card", 'input[aria-label="展示精灵编号"]', world],
    ["a guild form field", "guild", 'input[placeholder="例如：corvin镇冒险团"]', world],
    ["the social panel's name field", "social", 'input[placeholder="输入角色名发送好友申请"]', world],
    ["the summary's give selector", "summary", 'select[aria-label="选择背包道具"]', world],
    ["the deletion dialog's name field", "deletion", 'input[aria-label="完整角色名"]', lobby],
  ])("%s closes that dialog alone", (_, dialog, selector, stack) => {
    const calls = open(dialogs[dialog]!, stack);
    const event = pressEscapeOn(field(selector));
    expect(calls.onClose).toHaveBeenCalledOnce();
    expect(event.defaultPrevented).toBe(true);
    expect([calls.modal.mock.calls, calls.overworld.mock.calls, calls.beneath.mock.calls]).toEqual([[], [], []]);
  });
});

describe("Escape outside the dialog's fields", () => {
  it.each([
    ["index", "rpg_panel:escape"],
    ["card", "rpg_panel:escape"],
    ["guild", "rpg_panel:escape"],
    ["social", "rpg_panel:escape"],
  ])("over the %s is the root's: it closes the hub with the panels, and the dialog does not close twice", (dialog, routed) => {
    const calls = open(dialogs[dialog]!, world);
    pressEscapeOn(field('[role="dialog"] button'));
    expect(calls.modal.mock.calls).toEqual([[routed]]);
    expect(calls.onClose).not.toHaveBeenCalled();
  });

  it.each([
    ["the summary over the hub", "summary", world],
    ["the deletion dialog in the lobby, where Escape would open the game menu", "deletion", lobby],
  ])("over %s closes only the dialog", (_, dialog, stack) => {
    const calls = open(dialogs[dialog]!, stack);
    pressEscapeOn(field('[role="dialog"] button'));
    expect(calls.onClose).toHaveBeenCalledOnce();
    expect([calls.modal.mock.calls, calls.overworld.mock.calls, calls.beneath.mock.calls]).toEqual([[], [], []]);
  });
});
