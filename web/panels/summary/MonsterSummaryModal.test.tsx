// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { speciesDetailFixture } from "../../../tests/server/fixtures";
import { battlePartyMemberFixture, monsterInstanceFixture } from "../../../tests/server/roomFixtures";
import { goldenMapDescriptors } from "../../data/goldenMapDescriptors";
import { fetchSpeciesDetail } from "../../net/restClient";
import { battlePartyMemberSchema } from "../../protocol/battle";
import { speciesDetailSchema } from "../../protocol/progress";
import { monsterInstanceSchema, type MonsterInstance } from "../../protocol/rpg";
import { battleState } from "../../../tests/web/support/battleFixtures";
import { BattleOverlay } from "../battle/BattleOverlay";
import { button, buttons, click, mount, pressKey, textOf, unmountAll } from "../../../tests/web/support/domHarness";
import { abilityName, itemName, speciesName } from "../../data/gameNames";
import { MonsterSummaryModal, type MonsterSummaryModalProps } from "./MonsterSummaryModal";

vi.mock("../../net/restClient", () => ({ fetchSpeciesDetail: vi.fn() }));
const fetchDetail = vi.mocked(fetchSpeciesDetail);

const instance = (change: Record<string, unknown> = {}): MonsterInstance =>
  monsterInstanceSchema.parse({ ...monsterInstanceFixture(), ...change });

const detail = (speciesId = 4) => speciesDetailSchema.parse(speciesDetailFixture(speciesId));

let closes: number;

function summary(props: Partial<MonsterSummaryModalProps> = {}) {
  return <MonsterSummaryModal target={{ kind: "instance", mon: instance() }} onClose={() => (closes += 1)} {...props} />;
}

const dialog = () => document.querySelector("[role=dialog]");

beforeEach(() => {
  closes = 0;
  fetchDetail.mockReset();
});

afterEach(() => unmountAll());

describe("MonsterSummaryModal of a full record", () => {
  it("shows identity, HP, experience, friendship and origin", () => {
    mount(summary({ target: { kind: "instance", mon: instance({ nickname: "小火", isShiny: true, metMapId: "MAP_ROUTE1", createdAtIso: "2025-01-02T03:04:05Z" }) } }));
    const text = textOf(dialog());
    expect(text).toContain(`#004 小火（${speciesName(4)}） ♂`);
    expect(text).toContain("★ 闪光");
    expect(text).toContain(`Lv.5 · 性格 hardy · 特性 ${abilityName(66)} · 初训家 本人`);
    expect(text).toContain("20 / 20 (100%)");
    expect(text).toContain("当前经验：135");
    expect(text).toContain("下一级需：179");
    expect(text).toContain("70 / 255");
    expect(text).toContain(`球种：${itemName(4)} · 初遇等级：Lv.5`);
    const route = goldenMapDescriptors.find((descriptor) => descriptor.mapId === "MAP_ROUTE1");
    expect(text).toContain(`遇见地点：${route?.name["zh-Hans"]}`);
    expect(text).toContain("捕获日期：2025-01-02");
    expect(text).toContain("质子特效：无（特效槽位就绪）");
  });

  it.each<[string, Record<string, unknown>, string[]]>([
    ["friendship absent", {}, ["70 / 255"]],
    ["an unknown map and no origin place", { metMapId: "MAP_NOWHERE" }, ["遇见地点：MAP_NOWHERE"]],
    ["no met map", { metMapId: undefined }, ["遇见地点：velmora地区"]],
    ["maximal IVs and EVs", {
      ivs: { hp: 31, atk: 31, def: 31, spa: 31, spd: 31, spe: 31 },
      evs: { hp: 252, atk: 252, def: 6, spa: 0, spd: 0, spe: 0 },
    }, ["IV 合计 186/186 · EV 合计 510/510"]],
    ["HP above its maximum", { currentHp: 30, maxHp: 20 }, ["30 / 20 (100%)"]],
    ["no HP left", { currentHp: 0 }, ["0 / 20 (0%)"]],
  ])("with %s", (_, change, texts) => {
    mount(summary({ target: { kind: "instance", mon: instance(change) } }));
    for (const text of texts) expect(textOf(dialog())).toContain(text);
  });

  it("draws the friendship bar at 27 % by default and the HP percentage of 0 / 0 as 0", () => {
    mount(summary({ target: { kind: "instance", mon: { ...instance(), currentHp: 0, maxHp: 0 } } }));
    expect(textOf(dialog())).toContain("0 / 0 (0%)");
    expect(dialog()?.querySelector('[style="width: 27%;"]')).not.toBeNull();
  });

  it("gives only ordinary bag items and takes the held one", () => {
    const given: [string, number][] = [];
    const taken: string[] = [];
    const bagItems = [
      { itemId: 17, quantity: 3, category: "medicine", sellUnitPrice: 150, destroyable: true, tradeable: true },
      { itemId: 90, quantity: 1, category: "key_items", sellUnitPrice: 0, destroyable: false, tradeable: false },
      { itemId: 91, quantity: 1, category: "cosmetics", sellUnitPrice: 0, destroyable: true, tradeable: true },
    ] as const;
    const mon = instance({ heldItemId: 55 });
    mount(summary({
      target: { kind: "instance", mon },
      bagItems: [...bagItems],
      onGiveHeldItem: (id, itemId) => given.push([id, itemId]),
      onTakeHeldItem: (id) => taken.push(id),
    }));
    const select = dialog()!.querySelector("select")!;
    expect([...select.options].map((option) => option.textContent)).toEqual(["选择背包道具交给它携带...", `${itemName(17)} (×3)`]);
    expect(button(document.body, "给予/更换").disabled).toBe(true);
    select.value = "17";
    click(select);
    select.dispatchEvent(new Event("change", { bubbles: true }));
    click(button(document.body, "给予/更换"));
    click(button(document.body, "取下道具"));
    expect(given).toEqual([[mon.id, 17]]);
    expect(taken).toEqual([mon.id]);
    expect(textOf(dialog())).toContain(itemName(55));
  });

  it("offers no take without a held item and no controls without callbacks", () => {
    mount(summary({ onTakeHeldItem: () => undefined }));
    expect(textOf(dialog())).toContain("未携带");
    expect(buttons(document.body, "取下道具")).toHaveLength(0);
    expect(dialog()?.querySelector("select")).toBeNull();
  });

  it("lists stats with IV bars and the known moves", () => {
    mount(summary({ target: { kind: "instance", mon: instance({ ivs: { hp: 31, atk: 0, def: 15, spa: 31, spd: 2, spe: 31 } }) } }));
    click(button(document.body, "六维 / IV / EV"));
    expect(textOf(dialog())).toContain("IV 110/186 · EV 0/510");
    expect(dialog()?.querySelector('[style="width: 48%;"]')).not.toBeNull();
    click(button(document.body, "已掌握招式"));
    expect(textOf(dialog())).toContain("PP 35/35");
  });
});

describe("MonsterSummaryModal of a battle entry", () => {
  const target = { kind: "battle_own" as const, mon: battlePartyMemberSchema.parse(battlePartyMemberFixture()) };

  it("shows only identity, HP and moves", () => {
    mount(summary({ target }));
    const text = textOf(dialog());
    expect(text).toContain("Lv.5 · 战斗中己方资料预览");
    expect(text).not.toContain("亲密度");
    expect(text).not.toContain("携带道具");
    expect(text).not.toContain("当前经验");
    expect(textOf(dialog()?.querySelector("[role=tabpanel]") ?? null)).toBe("");
    click(button(document.body, "六维 / IV / EV"));
    expect(textOf(dialog()?.querySelector("[role=tabpanel]") ?? null)).toBe("");
    click(button(document.body, "进化树与百科"));
    expect(textOf(dialog())).toContain("离线预览模式暂无服务端进化链详情（联网登录后自动展示）。");
    expect(fetchDetail).not.toHaveBeenCalled();
  });
});

describe("species detail", () => {
  it("is fetched with a token and shows the chain", async () => {
    fetchDetail.mockResolvedValue(detail());
    mount(summary({ accessToken: "token-1" }));
    click(button(document.body, "进化树与百科"));
    await vi.waitFor(() => expect(textOf(dialog())).toContain("焰崽 → 焰兽（等级 16）"));
    expect(fetchDetail).toHaveBeenCalledWith("token-1", 4);
    const text = textOf(dialog());
    expect(text).toContain("#004 焰崽");
    expect(text).toContain("种族值总和 BST 309 · 蛋组：monster / dragon · 捕获率 45");
  });

  it("uses a matching given detail without a request, and says when there is no further evolution", () => {
    mount(summary({ accessToken: "token-1", initialSpeciesDetail: { ...detail(), evolutionEdges: [] } }));
    click(button(document.body, "进化树与百科"));
    expect(textOf(dialog())).toContain("该物种在 Gen 1–5 无进一步进化。");
    expect(fetchDetail).not.toHaveBeenCalled();
  });

  it("shows the loading line, then the offline text after a failure", async () => {
    let fail: (reason: unknown) => void = () => undefined;
    fetchDetail.mockReturnValue(new Promise((_, reject) => (fail = reject)));
    mount(summary({ accessToken: "token-1", initialSpeciesDetail: detail(7) }));
    click(button(document.body, "进化树与百科"));
    expect(textOf(dialog())).toContain("正在加载进化链数据...");
    fail(new Error("offline"));
    await vi.waitFor(() => expect(textOf(dialog())).toContain("离线预览模式暂无服务端进化链详情"));
  });
});

describe("closing", () => {
  it("closes with its button and the backdrop", () => {
    mount(summary());
    click(button(document.body, "关闭 (Esc)"));
    click(dialog()!.parentElement!);
    click(dialog()!);
    expect(closes).toBe(2);
  });

  it("takes Escape for itself: nothing under it hears the key", () => {
    const heard = vi.fn();
    document.addEventListener("keydown", heard);
    window.addEventListener("keydown", heard);
    mount(summary());
    const event = pressKey(document.body, "Escape");
    expect(closes).toBe(1);
    expect(event.defaultPrevented).toBe(true);
    expect(heard).not.toHaveBeenCalled();
    pressKey(document.body, "KeyZ");
    expect(heard).toHaveBeenCalledTimes(2);
    document.removeEventListener("keydown", heard);
    window.removeEventListener("keydown", heard);
  });

  it("closes only itself over the battle overlay", () => {
    const battle = battleState();
    const { container } = mount(
      <BattleOverlay battle={battle} nativeRuntime={false} cacheReady={false} onSendAction={() => undefined} onCloseOrLeave={() => (closes += 100)} />,
    );
    click(button(container, "资料"));
    expect(document.querySelectorAll("[role=dialog]")).toHaveLength(2);
    expect(textOf(document.querySelectorAll("[role=dialog]")[1]!)).toContain("战斗中己方资料预览");
    pressKey(document.body, "Escape");
    expect(document.querySelectorAll("[role=dialog]")).toHaveLength(1);
    expect(closes).toBe(0);
    click(button(container, "切换"));
    click(button(container, "查看资料"));
    expect(document.querySelectorAll("[role=dialog]")).toHaveLength(2);
  });
});
