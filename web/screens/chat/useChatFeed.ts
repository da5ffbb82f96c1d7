/** The chat feed, the nearby bubble and the whisper requests, fed by the world session's chat callbacks. */
import { useMemo, useRef, useState, type RefObject } from "react";
import type { WorldSessionCallbacks } from "../../net/worldSession";
import {
  appendChatMessage,
  appendGmResult,
  emptyChatFeed,
  feedFromHistory,
  nearbyBubbleOf,
  type ChatFeed,
  type NearbyBubble,
} from "./chatFeed";

export type ChatSink = Required<Pick<WorldSessionCallbacks, "onChatHistory" | "onChatMessage" | "onGmCommandResult">>;

/** Asks the chat to whisper to a player; each request has a new `seq`, counting from 1. */
export interface WhisperTargetRequest {
  seq: number;
  playerName: string;
}

export interface ChatFeedControl {
  feed: ChatFeed;
  nearbyBubble: NearbyBubble | undefined;
  whisperTargetRequest: WhisperTargetRequest | undefined;
  /** the key that last played the keyword cue, for the chat panel across remounts */
  lastCuedKey: RefObject<string | undefined>;
  /** stable: the world session keeps it for its life */
  sink: ChatSink;
  requestWhisper(playerName: string): void;
  /** leaving the world */
  clear(): void;
}

/** `showChatBubbles` is read when a message arrives, so it should give the settings in force. */
export function useChatFeed(showChatBubbles: () => boolean): ChatFeedControl {
  const [feed, setFeed] = useState<ChatFeed>(emptyChatFeed);
  const [nearbyBubble, setNearbyBubble] = useState<NearbyBubble | undefined>(undefined);
  const [whisperTargetRequest, setWhisperTargetRequest] = useState<WhisperTargetRequest | undefined>(undefined);
  const bubbles = useRef(showChatBubbles);
  bubbles.current = showChatBubbles;
  // The feed as of the last arrival: a repeated message must be known as one before it can float.
  const latest = useRef<ChatFeed>(emptyChatFeed);
  const lastCuedKey = useRef<string | undefined>(undefined);

  const actions = useMemo(() => {
    const replace = (next: ChatFeed) => {
      latest.current = next;
      setFeed(next);
    };
    const sink: ChatSink = {
      onChatHistory: (messages) => replace(feedFromHistory(messages)),
      onChatMessage: (message) => {
        const next = appendChatMessage(latest.current, message);
        if (next === latest.current) return;
        replace(next);
        const bubble = nearbyBubbleOf(message, bubbles.current());
        if (bubble !== undefined) setNearbyBubble(bubble);
      },
      onGmCommandResult: (result) => replace(appendGmResult(latest.current, result, Date.now())),
    };
    return {
      sink,
      requestWhisper: (playerName: string) =>
        setWhisperTargetRequest((last) => ({ seq: (last?.seq ?? 0) + 1, playerName })),
      clear: () => {
        replace(emptyChatFeed);
        lastCuedKey.current = undefined;
        setNearbyBubble(undefined);
      },
    };
  }, []);
  return { feed, nearbyBubble, whisperTargetRequest, lastCuedKey, ...actions };
}
