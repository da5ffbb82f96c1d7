// @vitest-environment happy-dom
import { act, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { lookupDisplayName } from "../../data/displayName";
import { offlineGameDatabase } from "../../data/offlineGameDatabase";
import type { StringPack } from "../../data/stringPack";
import { button, buttons, click, mount, pressKey, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { sampleStringPack, stringPackDraftText } from "../../settings/customStringPack";
import { StringPackEditor } from "./StringPackEditor";

const renamed: StringPack = { packName: "测试包", locale: "zh-Hans", overrides: { species: { "25": "测试名称" } } };

/** The editor with a pack in force and a name looked up with it, as the HUD shows names. */
function Host(props: { initial?: StringPack; onApply(pack: StringPack | undefined): void }) {
  const [pack, setPack] = useState(props.initial);
  const [open, setOpen] = useState(true);
  return (
    <>
      <output>{lookupDisplayName(offlineGameDatabase, "species", 25, "zh-Hans", pack)}</output>
      <button type="button" onClick={() => setOpen(true)}>
        打开编辑器
      </button>
      <StringPackEditor
        open={open}
        customStringPack={pack}
        onApplyCustomStringPack={(next) => {
          props.onApply(next);
          setPack(next);
        }}
        onClose={() => setOpen(false)}
      />
    </>
  );
}

function open(initial?: StringPack) {
  const onApply = vi.fn<(pack: StringPack | undefined) => void>();
  const mounted = mount(<Host initial={initial} onApply={onApply} />);
  return { onApply, container: mounted.container };
}

const editor = () => document.querySelector('[role="dialog"]');
const draft = () => document.querySelector("textarea") as HTMLTextAreaElement;
const shownName = () => textOf(document.querySelector("output"));

function type(text: string): void {
  const setter = Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value")?.set;
  act(() => {
    setter?.call(draft(), text);
    draft().dispatchEvent(new Event("input", { bubbles: true }));
  });
}

const applyDraft = () => click(button(document.body, "校验并应用 JSON 字串包"));

afterEach(unmountAll);

describe("the string-pack editor", () => {
  it("starts from the sample without a pack, and from the pack in force with one", () => {
    open();
    expect(textOf(editor()?.querySelector("h3") ?? null)).toBe(
      "外挂自定义 UTF-8 字串包（仅定制客户端文本显示，不篡改服务端权威数值）",
    );
    expect(draft().value).toBe(stringPackDraftText(sampleStringPack));
    expect(buttons(document.body, "卸载恢复默认")).toHaveLength(0);
    unmountAll();
    open(renamed);
    expect(draft().value).toBe(JSON.stringify(renamed, null, 2));
    expect(buttons(document.body, "卸载恢复默认")).toHaveLength(1);
  });

  it("applies a valid draft, closes, and the name shown changes", () => {
    const { onApply } = open();
    const name = shownName();
    type(JSON.stringify(renamed));
    applyDraft();
    expect(onApply).toHaveBeenCalledWith(renamed);
    expect(editor()).toBeNull();
    expect(shownName()).toBe("测试名称");
    expect(name).not.toBe("测试名称");
  });

  it.each([
    ["text that is not JSON", "{ packName", /^校验错误：.+/],
    ["a name of no characters", JSON.stringify({ ...renamed, overrides: { species: { "25": "" } } }), /^校验错误：.+/],
    ["a locale it does not know", JSON.stringify({ ...renamed, locale: "fr" }), /^校验错误：.+/],
  ])("refuses %s, shows why, changes nothing and stays open", (_, text, shown) => {
    const { onApply } = open();
    type(text);
    applyDraft();
    expect(textOf(document.querySelector('[role="alert"]'))).toMatch(shown);
    expect(onApply).not.toHaveBeenCalled();
    expect(editor()).not.toBeNull();
    type(JSON.stringify(renamed));
    applyDraft();
    expect(document.querySelector('[role="alert"]')).toBeNull();
  });

  it("mounts the sample in one step and stays open; unloading removes the pack and closes", () => {
    const { onApply } = open(renamed);
    type("{}");
    click(button(document.body, "一键挂载极简搬砖包"));
    expect(onApply).toHaveBeenLastCalledWith(sampleStringPack);
    expect(draft().value).toBe(stringPackDraftText(sampleStringPack));
    expect(editor()).not.toBeNull();
    click(button(document.body, "卸载恢复默认"));
    expect(onApply).toHaveBeenLastCalledWith(undefined);
    expect(editor()).toBeNull();
    expect(shownName()).toBe(lookupDisplayName(offlineGameDatabase, "species", 25));
  });

  it("closes without changes by its button and by Escape, keeping the draft for the next opening", () => {
    const { onApply } = open();
    type("{ unfinished");
    click(button(document.body, "关闭"));
    expect(editor()).toBeNull();
    click(button(document.body, "打开编辑器"));
    expect(draft().value).toBe("{ unfinished");
    pressKey(window, "Escape");
    expect(editor()).toBeNull();
    expect(onApply).not.toHaveBeenCalled();
  });
});
