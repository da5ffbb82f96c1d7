// @vitest-environment happy-dom
/**
 * The chat panel over a real world session and the stand-in server: what the player sends reaches
 * the room, and what the room sends reaches the feed.
 */
import { act } from "react";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { mapBundleCache } from "../../../web/net/mapBundleCache";
import { enterWorld, type WorldSession } from "../../../web/net/worldSession";
import type { Character } from "../../../web/protocol/account";
import { button, click, mount, pressKey, textOf, typeText, unmountAll } from "../support/domHarness";
import { defaultSettings } from "../../../web/settings/clientSettings";
import { chatMessage } from "../support/chatFixtures";
import { ChatPanel } from "../../../web/screens/chat/ChatPanel";
import { useChatFeed } from "../../../web/screens/chat/useChatFeed";
import { accessToken, characterFixture } from "../../server/fixtures";
import { startStandInServer, type StandInServer } from "../../server/standInServer";

vi.setConfig({ expect: { poll: { timeout: 5000 } } });

let server: StandInServer;
let session: WorldSession | undefined;

beforeAll(async () => {
  server = await startStandInServer();
});
afterAll(async () => {
  await server.stop();
});
beforeEach(() => {
  server.reset();
  mapBundleCache.clear();
});
afterEach(async () => {
  // the entry prefetches the neighbouring maps; stopping under them would reset their sockets
  await expect.poll(() => mapBundleCache.inFlight.size).toBe(0);
  unmountAll();
  await session?.logout();
  session = undefined;
  await expect.poll(() => server.sessions()).toEqual([]);
});

/** The root component's share of the chat: the feed hook, the panel, and sends to the session. */
function ChatOverSession(props: { role: "player" | "gm"; onSink(sink: ReturnType<typeof useChatFeed>["sink"]): void }) {
  const chat = useChatFeed(() => true);
  props.onSink(chat.sink);
  return (
    <ChatPanel
      feedItems={chat.feed.items}
      chatSettings={{ ...defaultSettings().chat, showTimestamps: false }}
      accountRole={props.role}
      localCharacterId={characterFixture().id}
      mapId="MAP_CORVIN_TOWN"
      whisperTargetRequest={undefined}
      connectionStatus="connected"
      lastCuedKey={chat.lastCuedKey}
      onUpdateChatSettings={() => {}}
      onSendChatOrGm={(channel, content, target) => session?.sendChatOrGmCommand(channel, content, target)}
    />
  );
}

async function enterWithChat(role: "player" | "gm" = "player") {
  let sink: ReturnType<typeof useChatFeed>["sink"] | undefined;
  const view = mount(<ChatOverSession role={role} onSink={(s) => (sink = s)} />);
  session = await enterWorld({
    accessToken,
    character: characterFixture() as Character,
    httpBaseUrl: server.httpBaseUrl,
    wsBaseUrl: server.wsBaseUrl,
    callbacks: {
      onSnapshotChange: () => {},
      onConnectionStatusChange: () => {},
      onMoveRejected: () => {},
      onToastMessage: () => {},
      onDisconnected: () => {},
      onKickedByDuplicateLogin: () => {},
      onChatHistory: (messages) => act(() => sink?.onChatHistory(messages)),
      onChatMessage: (message) => act(() => sink?.onChatMessage(message)),
      onGmCommandResult: (result) => act(() => sink?.onGmCommandResult(result)),
    },
  });
  await expect.poll(() => server.sessions().filter((s) => s.roomName === "world").length).toBe(1);
  const lines = () => [...view.container.querySelectorAll("ol li")].map(textOf);
  const send = (text: string) => {
    typeText(view.container.querySelector('input[maxlength="180"]') as HTMLInputElement, text);
    pressKey(view.container.querySelector('input[maxlength="180"]') as HTMLInputElement, "Enter");
  };
  return { view, lines, send };
}

const sent = () => server.roomMessages.filter((m) => m.type === "chat_send").map((m) => m.message);

describe("chat over the world session", () => {
  it("sends a normal message and a whisper, and shows what the room sends once", async () => {
    const { view, lines, send } = await enterWithChat();
    send("大家好");
    typeText(view.container.querySelector("select") as HTMLSelectElement, "whisper");
    typeText(view.container.querySelector('input[placeholder="私聊目标角色名"]') as HTMLInputElement, "小林");
    send("在吗");
    await expect.poll(sent).toEqual([
      { channel: "global", content: "大家好" },
      { channel: "whisper", content: "在吗", targetCharacterName: "小林" },
    ]);

    click(button(view.container, "全服"));
    const hello = chatMessage("m-1", { channel: "world", senderName: "路人甲", content: "欢迎来到科尔文镇" });
    server.push("chat_message", hello);
    server.push("chat_message", hello);
    await expect.poll(lines).toEqual([expect.stringMatching(/路人甲.*欢迎来到科尔文镇$/)]);
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(lines()).toHaveLength(1);
  });

  it("runs a GM command and shows its result in every tab", async () => {
    const { view, lines, send } = await enterWithChat("gm");
    click(button(view.container, "//heal"));
    send("//heal");
    await expect.poll(sent).toEqual([{ channel: "global", content: "//heal" }]);
    server.push("gm_command_result", { ok: true, verb: "//heal", code: "OK", message: "队伍已全部恢复", auditId: "0f0e0d0c-0b0a-4908-8706-050403020100" });
    await expect.poll(lines).toEqual(["[GM //heal] 队伍已全部恢复(audit:0f0e0d0c)"]);
    click(button(view.container, "交易"));
    expect(lines()).toEqual(["[GM //heal] 队伍已全部恢复(audit:0f0e0d0c)"]);
  });

  it("keeps a history of 100 until the next message, then the last 80", async () => {
    const { lines } = await enterWithChat();
    server.push("chat_history", { messages: Array.from({ length: 100 }, (_, i) => chatMessage(`h-${i}`, { content: `历史 ${i}` })) });
    await expect.poll(() => lines().length).toBe(100);
    server.push("chat_message", chatMessage("after", { content: "最新" }));
    await expect.poll(() => lines().at(-1)).toMatch(/最新$/);
    expect(lines()).toHaveLength(80);
    expect(lines()[0]).toMatch(/历史 21$/);
  });
});
