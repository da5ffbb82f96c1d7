// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { mapBundleFixture } from "../../../tests/server/fixtures";
import { endpointOverrideStorageKey } from "../../net/endpoint";
import { mapBundleCache } from "../../net/mapBundleCache";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { mapBundleSchema } from "../../protocol/map";
import { useEndpointInForce, type EndpointInForce } from "./useEndpointInForce";

let editor: EndpointInForce;
function Probe() {
  editor = useEndpointInForce();
  return null;
}

const stored = () => localStorage.getItem(endpointOverrideStorageKey);

describe("the endpoint editor", () => {
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem(endpointOverrideStorageKey, JSON.stringify({ httpBaseUrl: "http://10.0.0.5:34001", wsBaseUrl: "ws://10.0.0.5:34001" }));
    mapBundleCache.seed(mapBundleSchema.parse(mapBundleFixture()));
    mount(<Probe />);
  });
  afterEach(() => {
    unmountAll();
    mapBundleCache.clear();
  });

  it("starts from the stored override, and typing an HTTP address empties the WebSocket draft", () => {
    expect(editor).toMatchObject({ overrideStored: true, editorOpen: false, httpDraft: "http://10.0.0.5:34001", wsDraft: "ws://10.0.0.5:34001" });
    act(() => editor.toggleEditor());
    act(() => editor.setHttpDraft("https://game.example.com/v2/"));
    expect(editor).toMatchObject({ editorOpen: true, httpDraft: "https://game.example.com/v2/", wsDraft: "" });
  });

  it("saving stores the normalised pair, takes it, and empties the map-bundle cache", () => {
    act(() => editor.setHttpDraft(" HTTPS://Game.Example.com:443/v2/ "));
    act(() => editor.saveDrafts());
    expect(editor).toMatchObject({
      endpoint: { httpBaseUrl: "https://game.example.com/v2", wsBaseUrl: "wss://game.example.com/v2" },
      overrideStored: true,
      httpDraft: "https://game.example.com/v2",
      wsDraft: "wss://game.example.com/v2",
      notice: "已切换服务器地址：https://game.example.com/v2（wss://game.example.com/v2）",
    });
    expect(JSON.parse(stored() ?? "")).toEqual({ httpBaseUrl: "https://game.example.com/v2", wsBaseUrl: "wss://game.example.com/v2" });
    expect(mapBundleCache.size).toBe(0);
  });

  it("an invalid pair throws its message and changes nothing but the notice", () => {
    const before = stored();
    act(() => editor.setHttpDraft("http://10.0.0.9:34001"));
    act(() => editor.setWsDraft("http://10.0.0.9:34001"));
    expect(() => act(() => editor.saveDrafts())).toThrow("服务器 WebSocket 地址协议必须为 ws: / wss:");
    expect(stored()).toBe(before);
    expect(editor.endpoint.httpBaseUrl).toBe("http://10.0.0.5:34001");
    expect(editor.httpDraft).toBe("http://10.0.0.9:34001");
    expect(mapBundleCache.size).toBe(1);
  });

  it("resetting removes the override, takes the default and empties the cache", () => {
    act(() => editor.resetToDefault());
    expect(stored()).toBeNull();
    expect(editor).toMatchObject({
      endpoint: { httpBaseUrl: "http://127.0.0.1:34001", wsBaseUrl: "ws://127.0.0.1:34001" },
      overrideStored: false,
      httpDraft: "http://127.0.0.1:34001",
      notice: "已恢复默认服务器地址：http://127.0.0.1:34001",
    });
    expect(mapBundleCache.size).toBe(0);
  });
});
