// @vitest-environment happy-dom
import { act, useEffect, useMemo, useState } from "react";
import { createRoot, type Root } from "react-dom/client";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { audioManager } from "../../overworld/audioManager";
import { InputManager } from "../../overworld/inputManager";
import { createPresetKeybindings, type KeybindingConfig } from "../../overworld/keybindings";
import { button, click, textOf } from "../../../tests/web/support/domHarness";
import type { SocialPreferences } from "../../protocol/social";
import { defaultSettings, type ClientSettings } from "../../settings/clientSettings";
import type { CapturedKeyEvent } from "./keybindingDraft";
import { SettingsModal, type SettingsModalProps } from "./SettingsModal";

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Overrides = Partial<Pick<SettingsModalProps, "socialPreferences" | "onUpdateSocialPreferences" | "customStringPack">>;

/** What the root component does around the dialog, with one input manager on the window. */
function makeHarness(initial: ClientSettings, overrides: Overrides = {}) {
  const calls = {
    apply: vi.fn<(settings: ClientSettings, keys: KeybindingConfig) => void>(),
    preview: vi.fn<SettingsModalProps["onPreviewAudioSettings"]>(),
    editor: vi.fn(),
    reset: vi.fn(),
    capturing: vi.fn<(on: boolean) => void>(),
    close: vi.fn(),
  };
  const control: { setOpen?: (open: boolean) => void; manager?: InputManager } = {};

  function Harness() {
    const [open, setOpen] = useState(true);
    const [settings, setSettings] = useState(initial);
    const [keys, setKeys] = useState(() => createPresetKeybindings("varnmmo_classic"));
    const [captured, setCaptured] = useState<CapturedKeyEvent>();
    const [cancelSeq, setCancelSeq] = useState(0);
    const manager = useMemo(() => new InputManager(createPresetKeybindings("varnmmo_classic")), []);
    control.setOpen = setOpen;
    control.manager = manager;
    useEffect(() => {
      manager.updateCallbacks({
        onCaptureKeyCode: (code) => setCaptured((last) => ({ seq: (last?.seq ?? 0) + 1, code })),
        onCaptureCancel: () => setCancelSeq((n) => n + 1),
        onModalAction: (modal, action) => {
          if (modal === "settings" && action === "escape") setOpen(false);
        },
      });
      return manager.attach(window);
    }, [manager]);
    useEffect(() => manager.setModalStack(open ? ["settings"] : []), [manager, open]);
    return (
      <SettingsModal
        open={open}
        settings={settings}
        keybindings={keys}
        nativeRuntime={false}
        cacheReady={false}
        serverHttpUrl="http://127.0.0.1:34001"
        capturedKeyEvent={captured}
        captureCancelSeq={cancelSeq}
        onApplySettings={(next, nextKeys) => {
          calls.apply(next, nextKeys);
          setSettings(next);
          setKeys(nextKeys);
        }}
        onPreviewAudioSettings={calls.preview}
        onOpenStringPackEditor={calls.editor}
        onResetAllLocalCaches={() => {
          calls.reset();
          setSettings(defaultSettings());
          setKeys(createPresetKeybindings("varnmmo_classic"));
        }}
        onCapturingKeybindChange={(on) => {
          calls.capturing(on);
          manager.setCapturingKeybind(on);
        }}
        onClose={() => {
          calls.close();
          setOpen(false);
        }}
        {...overrides}
      />
    );
  }
  return { Harness, calls, control };
}

let root: Root | undefined;
let host: HTMLElement;

function mountDialog(initial: ClientSettings = defaultSettings(), overrides: Overrides = {}) {
  const harness = makeHarness(initial, overrides);
  host = document.body.appendChild(document.createElement("div"));
  root = createRoot(host);
  act(() => root?.render(<harness.Harness />));
  return harness;
}

const cues = () => vi.mocked(audioManager.playUiCue).mock.calls.map(([kind]) => kind);

beforeEach(() => {
  vi.spyOn(audioManager, "playUiCue").mockImplementation(() => undefined);
});

afterEach(() => {
  act(() => root?.unmount());
  root = undefined;
  document.body.innerHTML = "";
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const dialog = () => document.querySelector('[role="dialog"]');
const pane = () => document.querySelector(".settings-scroll-pane") as HTMLElement;
const alertDialog = () => document.querySelector('[role="alertdialog"]');
const showTab = (label: string) => click(button(document.querySelector(".settings-tab-nav") as HTMLElement, new RegExp(`^${label}`)));
const save = () => click(button(document.body, "保存并应用 (Save)"));
const status = () => textOf(pane().querySelector('[role="status"]'));
const alertText = () => textOf(pane().querySelector('[role="alert"]'));

function checkBox(label: string): HTMLInputElement {
  const labelElement = [...document.querySelectorAll("label")].find((element) => textOf(element) === label);
  return document.getElementById(labelElement?.htmlFor ?? "") as HTMLInputElement;
}

function radio(label: string): HTMLButtonElement {
  return [...document.querySelectorAll('[role="radio"]')].find((element) => textOf(element) === label) as HTMLButtonElement;
}

function typeInto(input: HTMLInputElement, value: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;
  act(() => {
    setter?.call(input, value);
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const labelledInput = (label: string) => checkBox(label);

/** The key table's row of an action. */
function keyRow(label: string): HTMLElement {
  return [...pane().querySelectorAll("li")].find((row) => row.querySelector("span span")?.textContent === label) as HTMLElement;
}

const keyButtons = (label: string) => [...keyRow(label).querySelectorAll("button")].slice(0, 2).map((b) => textOf(b));

function press(code: string): void {
  act(() => {
    window.dispatchEvent(new KeyboardEvent("keydown", { code, bubbles: true, cancelable: true }));
  });
}

describe("tabs", () => {
  it.each([
    ["影像", "界面缩放比例（延迟确认）", "图形 API（OpenGL / ANGLE 切换）"],
    ["声音", "主音量（Master）", "背景音乐音量（BGM）"],
    ["控制", "全部 29 项键位映射（点击键帽进入改键捕获，按 Esc 取消）", "移动端屏幕控键（Android / 触屏横屏专属 6 项）"],
    ["游戏", "对话与战斗日志文本速度", "角色级防打扰拦截（服务端持久化，跨设备与离线均生效）"],
    ["其他", "外挂自定义中文字串包", "运行宿主：Web Browser"],
    ["语言", "当前客户端语言", "多语言切换（繁体中文 / English / 日本語 / 한국어）"],
    ["聊天", "关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）", "组队（Link）频道过滤与队伍语音/共享"],
    ["工具", "转存文本 / 资源 / 剧情脚本", "角色解卡死回城（词条 #1374）"],
    ["界面", "界面主题色调预设", "移动端界面布局（3 项）"],
    ["联动", "游戏手柄原生映射支持（词条 #1349）", "Discord Rich Presence 状态同步（词条 #1387）"],
  ])("%s shows its own controls under its heading", (label, first, second) => {
    mountDialog();
    showTab(label);
    const current = document.querySelector('.settings-tab-nav [aria-current="page"]');
    expect(textOf(current).startsWith(label)).toBe(true);
    expect(textOf(pane().querySelector("h3"))).toBe(label);
    expect(textOf(pane())).toContain(first);
    expect(textOf(pane())).toContain(second);
  });

  it("names the desktop build's own web view as what picks the graphics back end", () => {
    mountDialog();
    showTab("影像");
    expect(textOf(pane())).toContain("图形后端由本机桌面壳的系统 WebView（WebKitGTK）在 Phaser WebGL 渲染器之下自动选择");
    expect(textOf(pane())).not.toMatch(/WebView2|WKWebView/);
  });

  it("marks the deferred tabs, keeps drafts across tabs and the last tab between openings", () => {
    const { control } = mountDialog();
    const badged = [...document.querySelectorAll(".settings-tab-nav button")].filter((b) => textOf(b).endsWith("二期"));
    expect(badged.map((b) => textOf(b))).toEqual(["语言二期", "工具二期", "联动二期"]);
    click(checkBox("显示 FPS 帧率计数器"));
    showTab("聊天");
    showTab("影像");
    expect(checkBox("显示 FPS 帧率计数器").checked).toBe(true);
    showTab("界面");
    act(() => control.setOpen?.(false));
    expect(dialog()).toBeNull();
    act(() => control.setOpen?.(true));
    expect(textOf(pane().querySelector("h3"))).toBe("界面");
  });

  it("shows the pack in force, the cache state and the server in the other tab", () => {
    mountDialog(defaultSettings(), {
      customStringPack: { packName: "测试包", locale: "zh-Hans", overrides: {} },
    });
    showTab("其他");
    expect(textOf(pane())).toContain("当前状态：已启用「测试包」");
    expect(textOf(pane())).toContain("ROM 缓存：未导入 / 降级占位");
    expect(textOf(pane())).toContain("服务端地址：http://127.0.0.1:34001");
  });
});

describe("save, cancel and the defaults", () => {
  it("saves the drafts with the keyword list and closes at once when the picture does not change", () => {
    const { calls } = mountDialog();
    showTab("聊天");
    typeInto(pane().querySelector('input[type="range"]') as HTMLInputElement, "55");
    expect(textOf(pane())).toContain("55%");
    typeInto(labelledInput("关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）"), " 闪光 , grisk道馆，\n\nzibbet ,, ");
    save();
    expect(calls.apply).toHaveBeenCalledTimes(1);
    const [saved] = calls.apply.mock.calls[0] ?? [];
    expect(saved?.chat.chatOpacity).toBe(0.55);
    expect(saved?.chat.wordPingKeywords).toEqual(["闪光", "grisk道馆", "zibbet"]);
    expect(dialog()).toBeNull();
    expect(cues()).toEqual(["confirm"]);
  });

  it("keeps text speed and fast text in step", () => {
    mountDialog();
    showTab("游戏");
    click(radio("极速"));
    expect(checkBox("极速跳过mireth护士重复恢复台词").checked).toBe(true);
    click(checkBox("极速跳过mireth护士重复恢复台词"));
    expect(radio("标准").getAttribute("aria-checked")).toBe("true");
  });

  it("previews every sound edit; cancel hands back the sound in force and stores nothing", () => {
    const { calls } = mountDialog();
    showTab("声音");
    typeInto(pane().querySelector('input[type="range"]') as HTMLInputElement, "40");
    expect(calls.preview).toHaveBeenLastCalledWith({ masterVolume: 0.4, sfxVolume: 0.7, muteOnUnfocus: true });
    click(button(document.body, "取消 (Cancel)"));
    expect(calls.preview).toHaveBeenLastCalledWith(defaultSettings().sound);
    expect(calls.apply).not.toHaveBeenCalled();
    expect(dialog()).toBeNull();
  });

  it("hands back the sound in force when Escape closes it through the root", () => {
    const { calls } = mountDialog();
    showTab("声音");
    typeInto(pane().querySelector('input[type="range"]') as HTMLInputElement, "40");
    press("Escape");
    expect(dialog()).toBeNull();
    expect(calls.preview).toHaveBeenLastCalledWith(defaultSettings().sound);
  });

  it("restores default drafts without saving them, and a cancel afterwards changes nothing", () => {
    const inForce = defaultSettings();
    inForce.sound.masterVolume = 0.3;
    inForce.video.showFpsCounter = true;
    const { calls } = mountDialog(inForce);
    click(button(document.body, "恢复默认"));
    expect(status()).toBe("已恢复全部默认草稿，点击「保存并应用」写入生效。");
    expect(checkBox("显示 FPS 帧率计数器").checked).toBe(false);
    expect(calls.preview).toHaveBeenLastCalledWith(defaultSettings().sound);
    click(button(document.body, "取消 (Cancel)"));
    expect(calls.preview).toHaveBeenLastCalledWith(inForce.sound);
    expect(calls.apply).not.toHaveBeenCalled();
  });

  it("resets the stored settings at once and keeps its message through the reload of the drafts", () => {
    const inForce = defaultSettings();
    inForce.video.showFpsCounter = true;
    const { calls } = mountDialog(inForce);
    showTab("其他");
    click(button(pane(), "清除本机设置与键位缓存"));
    expect(calls.reset).toHaveBeenCalledTimes(1);
    expect(status()).toBe("已清空本机设置与键位 localStorage 缓存并重置默认值。");
    showTab("影像");
    expect(checkBox("显示 FPS 帧率计数器").checked).toBe(false);
  });

  it("closes before asking for the string-pack editor", () => {
    const { calls } = mountDialog();
    showTab("其他");
    calls.editor.mockImplementation(() => expect(calls.close).toHaveBeenCalled());
    click(button(pane(), "管理字串包"));
    expect(calls.editor).toHaveBeenCalledTimes(1);
    expect(dialog()).toBeNull();
  });
});

describe("video keep-or-revert countdown", () => {
  const changeScaleAndFps = () => {
    click(radio("115%"));
    click(checkBox("显示 FPS 帧率计数器"));
    save();
  };

  it("applies at once, counts down each second and rolls the whole record back at 0", async () => {
    vi.useFakeTimers();
    const { calls } = mountDialog();
    changeScaleAndFps();
    expect(calls.apply.mock.calls[0]?.[0].video).toMatchObject({ uiScale: 1.15, showFpsCounter: true });
    expect(dialog()).not.toBeNull();
    expect(textOf(alertDialog())).toContain("影像模式已更新，请确认是否保留这些设置");
    expect(button(alertDialog() as HTMLElement, "保留设置 (15s)")).toBeDefined();
    act(() => vi.advanceTimersByTime(14_000));
    expect(textOf(alertDialog())).toContain("若画面异常或无响应，将在1秒后自动还原至上次可用配置。");
    await act(async () => vi.advanceTimersByTime(1_000));
    expect(alertDialog()).toBeNull();
    expect(calls.apply).toHaveBeenCalledTimes(2);
    expect(calls.apply.mock.calls[1]?.[0]).toEqual(defaultSettings());
    expect(status()).toBe("影像模式已还原至上次可用配置。");
    expect(radio("100%").getAttribute("aria-checked")).toBe("true");
    expect(checkBox("显示 FPS 帧率计数器").checked).toBe(false);
  });

  it("keeps the settings when asked and closes", async () => {
    vi.useFakeTimers();
    const { calls } = mountDialog();
    changeScaleAndFps();
    click(button(alertDialog() as HTMLElement, /^保留设置/));
    expect(dialog()).toBeNull();
    await act(async () => vi.advanceTimersByTime(20_000));
    expect(calls.apply).toHaveBeenCalledTimes(1);
    expect(cues()).toEqual(["confirm"]);
  });

  it("rolls back at once by the button or Escape, the settings staying open", async () => {
    vi.useFakeTimers();
    const { calls } = mountDialog();
    changeScaleAndFps();
    await act(async () => click(button(alertDialog() as HTMLElement, "立即还原")));
    expect(calls.apply).toHaveBeenCalledTimes(2);
    expect(cues()).toEqual(["cancel"]);
    click(radio("125%"));
    save();
    press("Escape");
    await act(async () => undefined);
    expect(alertDialog()).toBeNull();
    expect(dialog()).not.toBeNull();
    expect(calls.apply.mock.calls.map(([settings]) => settings.video.uiScale)).toEqual([1.15, 1, 1.25, 1]);
    press("Escape");
    expect(dialog()).toBeNull();
  });

  it("goes on counting while the dialog is closed and rolls back at 0", async () => {
    vi.useFakeTimers();
    const { calls, control } = mountDialog();
    changeScaleAndFps();
    act(() => control.setOpen?.(false));
    await act(async () => vi.advanceTimersByTime(15_000));
    expect(calls.apply.mock.calls.at(-1)?.[0]).toEqual(defaultSettings());
    act(() => control.setOpen?.(true));
    expect(alertDialog()).toBeNull();
    expect(pane().querySelector('[role="status"]')).toBeNull();
  });
});

describe("key capture through the input manager", () => {
  beforeEach(() => {
    mountDialog();
    showTab("控制");
  });

  const startCapture = (label: string, slot: 0 | 1) => {
    click([...keyRow(label).querySelectorAll("button")][slot] as HTMLButtonElement);
  };

  it("binds a pressed key, ignoring a modifier alone, and ends capture", () => {
    startCapture("A 键（确认 / 交互）", 0);
    expect(keyButtons("A 键（确认 / 交互）")).toEqual(["按下任意键...", "+ 副键"]);
    press("ShiftLeft");
    expect(keyButtons("A 键（确认 / 交互）")[0]).toBe("按下任意键...");
    press("KeyQ");
    expect(keyButtons("A 键（确认 / 交互）")).toEqual(["Q", "+ 副键"]);
    expect(status()).toBe("已将「A 键（确认 / 交互）」绑定为 Q（点击保存生效）");
    expect(cues()).toEqual(["confirm"]);
  });

  it.each([
    ["B 键（取消）", 0, "KeyZ", "按键 Z 已被「A 键（确认 / 交互）」占用，请先解绑或更换其他按键。", ["X", "+ 副键"]],
    ["背包", 0, "Digit3", "「背包」属于功能键，不可改绑为数字快捷键 3（1–9 保留给通用热键栏）。", ["B", "+ 副键"]],
    ["X 键", 1, "KeyS", "按键 S 已被「X 键」占用，请先解绑或更换其他按键。", ["S", "+ 副键"]],
  ] as const)("refuses a key for %s (slot %i, %s) with the exact message", (label, slot, code, message, keys) => {
    startCapture(label, slot);
    press(code);
    expect(alertText()).toBe(message);
    expect(keyButtons(label)).toEqual(keys);
    expect(cues()).toEqual(["error"]);
  });

  it("appends a second key, clears the last key first, and refuses to save without a required key", () => {
    const calls = vi.mocked(audioManager.playUiCue);
    startCapture("A 键（确认 / 交互）", 1);
    press("KeyK");
    expect(keyButtons("A 键（确认 / 交互）")).toEqual(["Z", "K"]);
    const clear = keyRow("A 键（确认 / 交互）").querySelector('[aria-label="清除 A 键（确认 / 交互） 绑定"]') as HTMLElement;
    click(clear);
    expect(keyButtons("A 键（确认 / 交互）")).toEqual(["Z", "+ 副键"]);
    click(clear);
    expect(keyButtons("A 键（确认 / 交互）")).toEqual(["未绑定", "+ 副键"]);
    expect(keyRow("A 键（确认 / 交互）").querySelector('[aria-label^="清除"]')).toBeNull();
    showTab("影像");
    calls.mockClear();
    save();
    expect(textOf(pane().querySelector("h3"))).toBe("控制");
    expect(alertText()).toBe('无法保存设置, "A 键（确认 / 交互）"键未绑定.');
    expect(cues()).toEqual(["error"]);
    expect(dialog()).not.toBeNull();
  });

  it("cancels a capture on Escape without closing; the next Escape closes", () => {
    startCapture("Y 键", 1);
    press("Escape");
    expect(status()).toBe("已取消本次按键捕获。");
    expect(dialog()).not.toBeNull();
    expect(keyButtons("Y 键")).toEqual(["A", "+ 副键"]);
    press("Escape");
    expect(dialog()).toBeNull();
  });

  it("switches the draft to a preset", () => {
    click(button(pane(), /^WASD 现代预设/));
    expect(status()).toBe("已切换为「WASD 现代预设」（点击保存生效）");
    expect(keyButtons("向下移动")).toEqual(["↓", "S"]);
    expect(keyButtons("X 键")).toEqual(["未绑定", "+ 副键"]);
    expect(button(pane(), /^WASD 现代预设/).querySelector('[data-hud-icon="check"]')).not.toBeNull();
  });
});

it("reports capture on and off to the root, and off when the dialog closes during a capture", () => {
  const { calls, control } = mountDialog();
  showTab("控制");
  click(button(keyRow("Y 键"), "A"));
  expect(control.manager?.isCapturingKeybind()).toBe(true);
  act(() => control.setOpen?.(false));
  expect(calls.capturing.mock.calls.map(([on]) => on)).toEqual([false, true, false]);
  expect(control.manager?.isCapturingKeybind()).toBe(false);
});

describe("social preferences", () => {
  const known: SocialPreferences = {
    autoRejectFriendRequests: false,
    autoRejectGuildInvites: false,
    autoRejectDuelRequests: true,
  };

  it("are disabled outside the world", () => {
    mountDialog(defaultSettings(), { onUpdateSocialPreferences: vi.fn() });
    showTab("游戏");
    expect(textOf(pane())).toContain("进入大世界并选中角色后可修改角色级防打扰策略");
    expect(checkBox("自动拒绝好友申请").disabled).toBe(true);
  });

  it("send each change at once as a one-field partial that cancel does not undo", () => {
    const update = vi.fn();
    const { calls } = mountDialog(defaultSettings(), { socialPreferences: known, onUpdateSocialPreferences: update });
    showTab("游戏");
    expect(textOf(pane())).toContain("切换后立即同步至服务端当前角色记录");
    expect(checkBox("自动拒绝 1v1 切磋请求").checked).toBe(true);
    click(checkBox("自动拒绝公会邀请"));
    expect(update).toHaveBeenCalledWith({ autoRejectGuildInvites: true });
    click(button(document.body, "取消 (Cancel)"));
    expect(update).toHaveBeenCalledTimes(1);
    expect(calls.apply).not.toHaveBeenCalled();
  });
});
