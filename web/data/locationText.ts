/** Where an online friend or guild member is: map name and channel line. */
import { mapDisplayName } from "./displayName";

export interface PlayerWhereabouts {
  online: boolean;
  mapId: string | null;
  channelId: number | null;
}

export function locationText({ online, mapId, channelId }: PlayerWhereabouts): string {
  if (!online) return "离线";
  return `${mapDisplayName(mapId)} · ${channelId ?? 1}线`;
}
