/** The channel list of the map in force, fetched again on each move to another map or channel. */
import { useEffect, useState } from "react";
import { fetchMapChannels } from "../../net/restClient";
import type { ChannelOccupancy } from "../../protocol/world";

export function useMapChannels(
  accessToken: string | undefined,
  mapId: string | undefined,
  channelId: number | undefined,
): readonly ChannelOccupancy[] {
  const [channels, setChannels] = useState<readonly ChannelOccupancy[]>([]);
  useEffect(() => {
    if (accessToken === undefined || mapId === undefined) return;
    let wanted = true;
    fetchMapChannels(accessToken, mapId).then(
      (list) => {
        if (wanted) setChannels(list.channels);
      },
      () => {},
    );
    return () => {
      wanted = false;
    };
  }, [accessToken, mapId, channelId]);
  return channels;
}
