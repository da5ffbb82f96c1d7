// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { chatMessage } from "../../../tests/web/support/chatFixtures";
import { useChatFeed, type ChatFeedControl } from "./useChatFeed";

afterEach(unmountAll);

function harness(bubbles = true) {
  const seen: { current?: ChatFeedControl } = {};
  function Probe() {
    seen.current = useChatFeed(() => bubbles);
    return null;
  }
  mount(<Probe />);
  return () => seen.current as ChatFeedControl;
}

describe("useChatFeed", () => {
  it("floats a new nearby message once, and a repeat of it not again", () => {
    const chat = harness();
    const nearby = chatMessage("n-1", { channel: "nearby", senderCharacterId: "c-9", content: "你好" });
    act(() => chat().sink.onChatMessage(nearby));
    expect(chat().nearbyBubble).toEqual({ id: "n-1", senderCharacterId: "c-9", content: "你好" });
    act(() => chat().sink.onChatMessage(chatMessage("n-2", { channel: "normal", senderCharacterId: "c-8" })));
    act(() => chat().sink.onChatMessage(nearby));
    expect(chat().nearbyBubble?.id).toBe("n-2");
    expect(chat().feed.items.map((item) => item.key)).toEqual(["chat-n-1", "chat-n-2"]);
  });

  it("numbers whisper requests from 1 and empties feed and bubble on leaving", () => {
    const chat = harness();
    act(() => chat().requestWhisper("小林"));
    act(() => chat().requestWhisper("小林"));
    expect(chat().whisperTargetRequest).toEqual({ seq: 2, playerName: "小林" });
    act(() => chat().sink.onChatMessage(chatMessage(1, { channel: "normal" })));
    act(() => chat().clear());
    expect(chat().feed.items).toEqual([]);
    expect(chat().nearbyBubble).toBeUndefined();
  });

  it("floats nothing while chat bubbles are off", () => {
    const chat = harness(false);
    act(() => chat().sink.onChatMessage(chatMessage(1, { channel: "normal" })));
    expect(chat().nearbyBubble).toBeUndefined();
    expect(chat().feed.items).toHaveLength(1);
  });
});
