import { describe, expect, it } from "vitest";
import { mapDisplayName } from "./displayName";
import { locationText } from "./locationText";

describe("locationText", () => {
  it.each([
    [{ online: true, mapId: "MAP_ROUTE1", channelId: 3 }, `${mapDisplayName("MAP_ROUTE1")} · 3线`],
    [{ online: true, mapId: "MAP_ROUTE1", channelId: null }, `${mapDisplayName("MAP_ROUTE1")} · 1线`],
    [{ online: true, mapId: "MAP_NOWHERE", channelId: 2 }, "MAP_NOWHERE · 2线"],
    [{ online: true, mapId: null, channelId: null }, "离线 · 1线"],
    [{ online: false, mapId: "MAP_ROUTE1", channelId: 3 }, "离线"],
  ])("%o reads %s", (whereabouts, text) => {
    expect(locationText(whereabouts)).toBe(text);
  });

  it("names a map of the route in Chinese", () => {
    expect(mapDisplayName("MAP_ROUTE1")).not.toBe("MAP_ROUTE1");
  });
});
