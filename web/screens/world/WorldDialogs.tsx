/**
 * The creature index, trainer card, social panel and guild dialog over the world, each while its
 * flag is set, a token is held and the local character is known.
 */
import { Fragment, useEffect, useRef, type ReactNode } from "react";
import { CreatureIndexModal } from "../../panels/creatureIndex/CreatureIndexModal";
import { GuildModal } from "../../panels/guild/GuildModal";
import { SocialPanel } from "../../panels/social/SocialPanel";
import { TrainerCardModal } from "../../panels/trainerCard/TrainerCardModal";
import type { FeedbackActions } from "../../ui/feedback";
import type { PanelFlags, RestPanel } from "./usePanelFlags";
import type { SocialOverviewControl } from "./useSocialOverview";

export interface WorldDialogsProps {
  readonly panels: Pick<PanelFlags, RestPanel | "setRestPanel" | "closeRestPanels">;
  readonly accessToken?: string;
  /** the local player's character id */
  readonly characterId?: string;
  /** the RPG state's gold, when one is known */
  readonly currentGold?: number;
  readonly overviews: Pick<SocialOverviewControl, "setSocial" | "setGuild">;
  readonly feedback: FeedbackActions;
  /** a new whisper target request for the chat */
  onStartWhisper(playerName: string): void;
}

const restPanels: readonly RestPanel[] = ["creatureIndex", "trainerCard", "social", "guild"];

export function WorldDialogs(props: WorldDialogsProps) {
  const { panels, accessToken, characterId } = props;
  const open = restPanels.filter((panel) => panels[panel]);
  const signedIn = Boolean(accessToken) && Boolean(characterId);
  const anyOpen = open.length > 0;
  const { closeRestPanels } = panels;

  // The dialogs belong to the character in the world: without it (or without a login) they close.
  useEffect(() => {
    if (!signedIn && anyOpen) closeRestPanels();
  }, [signedIn, anyOpen, closeRestPanels]);

  // Drawn in the order they opened, so the dialog on top is the newest, the one Escape closes.
  const order = useRef<readonly RestPanel[]>([]);
  order.current = [...order.current.filter((panel) => open.includes(panel)), ...open.filter((panel) => !order.current.includes(panel))];

  if (!accessToken || !characterId) return null;
  const close = (panel: RestPanel) => () => panels.setRestPanel(panel, false);
  const onToast = props.feedback.showToast;
  const dialogs: Record<RestPanel, () => ReactNode> = {
    creatureIndex: () => (
      <CreatureIndexModal accessToken={accessToken} characterId={characterId} onClose={close("creatureIndex")} />
    ),
    trainerCard: () => <TrainerCardModal accessToken={accessToken} characterId={characterId} onClose={close("trainerCard")} />,
    social: () => (
      <SocialPanel
        accessToken={accessToken}
        characterId={characterId}
        onOverviewSynced={props.overviews.setSocial}
        onStartWhisper={props.onStartWhisper}
        onToast={onToast}
        onClose={close("social")}
      />
    ),
    guild: () => (
      <GuildModal
        accessToken={accessToken}
        characterId={characterId}
        currentGold={props.currentGold}
        onGuildStateSynced={props.overviews.setGuild}
        onToast={onToast}
        onClose={close("guild")}
      />
    ),
  };
  return order.current.map((panel) => <Fragment key={panel}>{dialogs[panel]()}</Fragment>);
}
