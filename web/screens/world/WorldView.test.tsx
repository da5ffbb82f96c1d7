// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { createPresetKeybindings } from "../../overworld/keybindings";
import { button, buttons, click, mount, textOf, typeText, unmountAll, type Mounted } from "../../../tests/web/support/domHarness";
import { defaultSettings, toQolPrefs, type ClientSettings } from "../../settings/clientSettings";
import { mapChannels, rpgState, worldPlayer, worldSnapshot } from "../../../tests/web/support/worldViewFixtures";
import { WorldView, type WorldViewProps } from "./WorldView";
import type { WorldViewIntents } from "./worldViewIntents";

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const intentNames: readonly (keyof WorldViewIntents)[] = [
  "onSwitchChannel", "onOpenHub", "onOpenPcStorage", "onOpenCreatureIndex", "onOpenTrainerCard", "onOpenSocial",
  "onOpenGuild", "onOpenSettings", "onToggleDevRow", "onDevSetLead", "onOpenStarterPicker", "onCloseStarterPicker",
  "onClaimStarter", "onSimulateNetworkDrop", "onLeaveWorld", "onUpdateQolPrefs", "onUpdateChatSettings",
  "onSendChatOrGm", "onVirtualDirectionChange", "onToggleVirtualRun", "onTriggerVirtualActionA",
  "onTriggerHotbarSlot", "onUnregisterHotbarSlot",
];

const intentsSpy = (): WorldViewIntents =>
  Object.fromEntries(intentNames.map((name) => [name, vi.fn()])) as unknown as WorldViewIntents;

/** Text without blanks: the bars space their parts by layout, not by characters. */
const flat = (text: string): string => text.replace(/\s+/g, "");

function props(change: Partial<WorldViewProps> = {}, settings: ClientSettings = defaultSettings()): WorldViewProps {
  return {
    snapshot: worldSnapshot(),
    connectionStatus: "connected",
    rpgState: rpgState(),
    mapChannels: mapChannels(),
    accountRole: "player",
    nativeRuntime: false,
    cacheReady: false,
    settings,
    keybindings: createPresetKeybindings("varnmmo_classic"),
    qolPrefs: toQolPrefs(settings),
    customStringPack: undefined,
    socialOverview: undefined,
    guildOverview: undefined,
    feedItems: [],
    whisperTargetRequest: undefined,
    lastCuedKey: { current: undefined },
    stringPackEditorRequestSeq: 0,
    devRowOpen: false,
    starterPickerOpen: false,
    virtualRunHeld: false,
    canvas: <canvas aria-label="大世界画布" />,
    intents: intentsSpy(),
    ...change,
  };
}

const toolbarText = (container: HTMLElement) => textOf(container.querySelector('nav[aria-label="大世界工具栏"]'));

describe("toolbar", () => {
  it.each([
    { status: "connected" as const, others: 3, label: "1 线 · 同图 4/60 人", pvp: "同屏切磋/观战 (3)" },
    { status: "connected" as const, others: 0, label: "1 线 · 同图 1/60 人", pvp: "同屏切磋/观战 (0)" },
    { status: "transferring" as const, others: 0, label: "无缝跨图切房中…", pvp: "同屏切磋/观战 (0)" },
    { status: "reconnecting" as const, others: 0, label: "20s 闪断自动重连中…", pvp: "同屏切磋/观战 (0)" },
  ])("$status with $others others", ({ status, others, label, pvp }) => {
    const view = mount(<WorldView {...props({ connectionStatus: status, snapshot: worldSnapshot("MAP_ROUTE1", others) })} />);
    expect(flat(toolbarText(view.container))).toContain(flat(`科尔文镇 (3, 7) ${label}`));
    expect(buttons(view.container, pvp)).toHaveLength(1);
  });

  it.each([
    { mapId: "MAP_FERROW_CITY_VARNOK_CENTER_1F", shown: ["mireth恢复 / PC箱"], hidden: ["友好商店", "领取hollin博士御三家"] },
    { mapId: "MAP_GRISK_CITY_MART", shown: ["友好商店"], hidden: ["mireth恢复 / PC箱"] },
    { mapId: "MAP_CORVIN_TOWN_PROFESSOR_HOLLINS_LAB", shown: ["领取hollin博士御三家"], hidden: ["友好商店"] },
  ])("on $mapId", ({ mapId, shown, hidden }) => {
    const view = mount(<WorldView {...props({ snapshot: worldSnapshot(mapId) })} />);
    for (const name of shown) expect(buttons(view.container, name)).toHaveLength(1);
    for (const name of hidden) expect(buttons(view.container, name)).toHaveLength(0);
  });

  it("opens the centre's PC and the hub tabs, with party size and gold", () => {
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents, snapshot: worldSnapshot("MAP_FERROW_CITY_VARNOK_CENTER_1F") })} />);
    click(button(view.container, "mireth恢复 / PC箱"));
    click(button(view.container, "队伍 (1/6)"));
    click(button(view.container, "背包 · ₽3000"));
    expect(intents.onOpenPcStorage).toHaveBeenCalledTimes(1);
    expect(vi.mocked(intents.onOpenHub).mock.calls).toEqual([["center_pc"], ["party"], ["bag"]]);
  });

  it.each([
    { lead: { leadSpeciesId: 0 }, text: "队首：暂无varnok" },
    { lead: { leadSpeciesId: 25, leadIsShiny: true }, text: /^队首：#25 \S+★merrow地面跟随$/ },
    { lead: { leadSpeciesId: 495 }, text: /^队首：#495 \S+saskel HUD 降级$/ },
  ])("lead badge $lead", ({ lead, text }) => {
    const me = worldPlayer(0, lead);
    const view = mount(<WorldView {...props({ snapshot: { ...worldSnapshot(), players: [me], localPlayer: me } })} />);
    const badge = [...view.container.querySelectorAll("nav span")].map(textOf).find((t) => t.startsWith("队首："));
    expect(badge).toMatch(text);
  });

  it.each([
    ["150", 99],
    ["0", 1],
    ["abc", 1],
    ["7", 7],
  ])("channel field %s goes to %i", (typed, channel) => {
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents })} />);
    typeText(view.container.querySelector('input[type="number"]') as HTMLInputElement, typed);
    click(button(view.container, "前往"));
    expect(intents.onSwitchChannel).toHaveBeenCalledWith(channel);
  });

  it("shows the DEV toggle and row only with developer tools", () => {
    const intents = intentsSpy();
    const off = mount(<WorldView {...props({ devRowOpen: true })} />);
    expect(buttons(off.container, "DEV 跟随联调")).toHaveLength(0);
    expect(off.container.textContent).not.toContain("[DEV 仅开发环境]");
    off.unmount();
    const on = mount(<WorldView {...props({ intents, devRowOpen: true, snapshot: worldSnapshot("MAP_ROUTE1", 0, { devToolsEnabled: true }) })} />);
    click(button(on.container, /^#006 ★闪光/));
    click(button(on.container, "应用"));
    expect(vi.mocked(intents.onDevSetLead).mock.calls).toEqual([
      [6, true],
      [25, false],
    ]);
  });
});

describe("HUD", () => {
  it.each([
    { mapId: "MAP_GRISK_CITY_MART", count: 0 },
    { mapId: "MAP_ROUTE1", count: 12 },
  ])("encounter card on $mapId", ({ mapId, count }) => {
    const settings = defaultSettings();
    settings.gameplay.showEncounterRateCard = true;
    const view = mount(<WorldView {...props({ snapshot: worldSnapshot(mapId) }, settings)} />);
    const label = buttons(view.container, /^本图野生掉率卡 \(\d+\)$/)[0];
    const shown = Number(/\((\d+)\)/.exec(textOf(label as Element))?.[1]);
    const card = view.container.querySelector('section[aria-label="本图野生掉率卡"]') as HTMLElement;
    if (count === 0) {
      expect(shown).toBe(0);
      expect(textOf(card)).toContain("当前城镇/室内安全区无野生varnok草丛或水面遭遇。");
    } else {
      expect(shown).toBeGreaterThan(0);
      expect(card.querySelectorAll("li")).toHaveLength(shown);
      expect(textOf(card)).toMatch(/草丛基础遇敌率：21/);
      expect(flat(textOf(card.querySelector("li")))).toMatch(/^#\d+\D+[\d.]+%草丛·Lv\.\d+(–\d+)?$/);
    }
  });

  it("names the encounter card's species with the string pack, and the pack on its button", () => {
    const settings = defaultSettings();
    settings.gameplay.showEncounterRateCard = true;
    const pack = { packName: "测试包", locale: "zh-Hans" as const, overrides: { species: { "69": "改名芬韦" } } };
    const view = mount(<WorldView {...props({ customStringPack: pack }, settings)} />);
    const card = view.container.querySelector('section[aria-label="本图野生掉率卡"]') as HTMLElement;
    expect(textOf(card.querySelector("li"))).toContain("改名芬韦");
    expect(buttons(view.container, "字串包 (测试包)")).toHaveLength(1);
  });

  it("each toggle sends its one field, and the touch mode cycles", () => {
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents })} />);
    click(button(view.container, "刷闪计数器 ON"));
    click(button(view.container, "极速文本/跳mireth台词 OFF"));
    click(button(view.container, "触屏按键:自动"));
    expect(vi.mocked(intents.onUpdateQolPrefs).mock.calls).toEqual([
      [{ showShinyCounterHud: false }],
      [{ fastTextSkipMirethDialogue: true }],
      [{ virtualTouchControlsMode: "always" }],
    ]);
    expect(textOf(view.container)).toMatch(/当前间隔:\d+ \| 总遭遇: \d+ \| 累计闪光:\d+/);
  });

  it("shows the touch controls when always on; A and the pad report", () => {
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents, qolPrefs: { ...toQolPrefs(defaultSettings()), virtualTouchControlsMode: "always" } })} />);
    const up = view.container.querySelector('.landscape-compact-dpad [aria-label="向上移动"]') as HTMLElement;
    act(() => {
      up.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
      up.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));
    });
    click(button(view.container, "A对话/确认"));
    expect(vi.mocked(intents.onVirtualDirectionChange).mock.calls).toEqual([["up"], [null]]);
    expect(intents.onTriggerVirtualActionA).toHaveBeenCalledTimes(1);
  });

  const hideGui = (view: Mounted, base: WorldViewProps) => {
    const hidden = defaultSettings();
    hidden.interface.hideGui = true;
    view.rerender(<WorldView {...base} settings={hidden} />);
  };
  it.each<[string, string, string, (view: Mounted, base: WorldViewProps) => void]>([
    ["the touch pad", "the HUD is hidden", '.landscape-compact-dpad [aria-label="向上移动"]', hideGui],
    ["the touch pad", "the touch controls are switched off", '.landscape-compact-dpad [aria-label="向上移动"]', (view, base) =>
      view.rerender(<WorldView {...base} qolPrefs={{ ...base.qolPrefs, virtualTouchControlsMode: "off" }} />)],
    ["the footer's pad", "the HUD is hidden", 'footer [aria-label="↑"]', hideGui],
    ["the footer's pad", "the world view goes (leaving, a kick, a disconnection)", 'footer [aria-label="↑"]', (view) => view.unmount()],
  ])("a direction held on %s is released when %s", (_, _how, place, goAway) => {
    const intents = intentsSpy();
    const base = props({ intents, qolPrefs: { ...toQolPrefs(defaultSettings()), virtualTouchControlsMode: "always" } });
    const view = mount(<WorldView {...base} />);
    const up = view.container.querySelector(place) as HTMLElement;
    act(() => void up.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true })));
    goAway(view, base);
    expect(vi.mocked(intents.onVirtualDirectionChange).mock.calls).toEqual([["up"], [null]]);
  });

  it("opens the string-pack editor on a request above 0, and on its button", () => {
    const editor = vi.fn((open: boolean) => (open ? <p>字串包编辑器</p> : null));
    const view = mount(<WorldView {...props({ renderStringPackEditor: editor })} />);
    expect(view.container.textContent).not.toContain("字串包编辑器");
    view.rerender(<WorldView {...props({ renderStringPackEditor: editor, stringPackEditorRequestSeq: 1 })} />);
    expect(view.container.textContent).toContain("字串包编辑器");
    const close = (editor.mock.calls.at(-1) as unknown as [boolean, () => void])[1];
    act(() => close());
    expect(view.container.textContent).not.toContain("字串包编辑器");
    click(button(view.container, "字串包 (原版标准)"));
    expect(view.container.textContent).toContain("字串包编辑器");
  });

  it("hiding the HUD keeps the canvas, the starter picker and the DEV row", () => {
    const settings = defaultSettings();
    settings.interface.hideGui = true;
    const snapshot = worldSnapshot("MAP_ROUTE1", 0, { devToolsEnabled: true });
    const view = mount(<WorldView {...props({ snapshot, devRowOpen: true, starterPickerOpen: true }, settings)} />);
    expect(view.container.querySelector("canvas")).not.toBeNull();
    expect(view.container.querySelector('[role="dialog"]')).not.toBeNull();
    expect(view.container.textContent).toContain("[DEV 仅开发环境]");
    for (const gone of ["nav", 'section[aria-label="聊天"]', 'section[aria-label="快捷键栏"]', "footer"]) {
      expect(view.container.querySelector(gone)).toBeNull();
    }
  });

  it("footer: the preset's hints, running, status and channels", () => {
    const view = mount(<WorldView {...props()} />);
    const footer = textOf(view.container.querySelector("footer"));
    expect(footer).toContain("↑↓←→ 移动 · Z 交互 · B 背包 · D 设置 · F11 截图 · F12 隐藏GUI（室外自动奔跑已就绪）");
    expect(footer).toContain("状态：已进入地图 · 活跃分线： 1线(8/60) · 2线(0/60)".replace(/ +/g, " "));
  });
});

describe("hotbar", () => {
  const withSlots = () => {
    const state = rpgState();
    return { ...state, hotbarSlots: [...state.hotbarSlots, { ...state.hotbarSlots[0]!, slotIndex: 5, slotKind: "battle" as const }] };
  };

  it("labels slots by key or number, triggers a filled slot and ignores empty and battle slots", () => {
    const intents = intentsSpy();
    const keybindings = createPresetKeybindings("varnmmo_classic");
    keybindings.bindings.hotbar_2 = [];
    const view = mount(<WorldView {...props({ intents, keybindings, rpgState: withSlots() })} />);
    const slots = [...view.container.querySelectorAll('section[aria-label="快捷键栏"] button')] as HTMLButtonElement[];
    expect(slots[0]?.title).toMatch(/^快捷键#1 \[1\]：\S+ ×3（左键使用，右键\/长按取下）$/);
    expect(slots[1]?.title).toBe("快捷键#2 [2]：空槽（在背包右键道具注册）");
    expect(textOf(slots[4] as Element)).toBe("5空");
    click(slots[0] as Element);
    click(slots[4] as Element);
    expect(vi.mocked(intents.onTriggerHotbarSlot).mock.calls).toEqual([[1]]);
  });

  it("opens the menu by right click or a long press of 420 ms, not a shorter one", () => {
    vi.useFakeTimers();
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents })} />);
    const slot = view.container.querySelector('section[aria-label="快捷键栏"] button[title^="快捷键#1"]') as HTMLElement;
    const touch = (type: string) => act(() => void slot.dispatchEvent(new Event(type, { bubbles: true })));
    touch("touchstart");
    act(() => void vi.advanceTimersByTime(419));
    touch("touchend");
    act(() => void vi.advanceTimersByTime(10));
    expect(view.container.querySelector('[role="menu"]')).toBeNull();
    touch("touchstart");
    act(() => void vi.advanceTimersByTime(420));
    const menu = view.container.querySelector('[role="menu"]') as HTMLElement;
    expect(flat(textOf(menu))).toMatch(/^快捷键#1·(\S+)使用\1取下\1取消$/);
    click(buttons(menu, /^取下/)[0] as Element);
    expect(intents.onUnregisterHotbarSlot).toHaveBeenCalledWith(1);
    act(() => void slot.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })));
    expect(view.container.querySelector('[role="menu"]')).not.toBeNull();
    act(() => void slot.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })));
    expect(view.container.querySelector('[role="menu"]')).toBeNull();
  });

  it.each<[string, number, boolean, number, boolean]>([
    ["a tap uses the slot", 100, false, 1, false],
    ["a hold opens the menu, and the click that ends it neither uses the slot nor closes the menu", 450, false, 0, true],
    ["a hold opens the menu, and the browser's long-press menu during it does not close it", 450, true, 0, true],
  ])("%s", (_, heldMs, browserMenu, used, menuOpen) => {
    vi.useFakeTimers();
    const intents = intentsSpy();
    const view = mount(<WorldView {...props({ intents })} />);
    const slot = view.container.querySelector('section[aria-label="快捷键栏"] button[title^="快捷键#1"]') as HTMLElement;
    const fire = (event: Event) => {
      act(() => void slot.dispatchEvent(event));
      return event;
    };
    fire(new Event("touchstart", { bubbles: true, cancelable: true }));
    act(() => void vi.advanceTimersByTime(heldMs));
    if (browserMenu) fire(new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
    const end = fire(new Event("touchend", { bubbles: true, cancelable: true }));
    // the browser clicks after a touch unless its end was cancelled
    if (!end.defaultPrevented) click(slot);
    expect(vi.mocked(intents.onTriggerHotbarSlot).mock.calls).toHaveLength(used);
    expect(view.container.querySelector('[role="menu"]') !== null).toBe(menuOpen);
  });
});
