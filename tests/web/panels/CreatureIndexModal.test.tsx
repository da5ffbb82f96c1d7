// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from "vitest";
import { audioManager } from "../../../web/overworld/audioManager";
import { CreatureIndexModal } from "../../../web/panels/creatureIndex/CreatureIndexModal";
import { speciesRow } from "../../../web/data/speciesLabel";
import type { SpeciesDetail, VarndexProgress } from "../../../web/protocol/progress";
import { localAssetUrl } from "../../../web/shell/nativeBridge";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import {
  bannerText,
  button,
  click,
  fire,
  mount,
  pageText,
  withStandInServer,
  sentSince,
  type,
  until,
  untilText,
} from "../support/panelHarness";
import { mount as mountWithInput } from "../support/domHarness";

const stand = withStandInServer();
const progressPath = `/api/v1/characters/${ids.character}/varndex`;
const speciesPath = (id: number) => `/api/v1/varndex/species/${id}`;
const searchField = "搜索编号 / 中文名 / 英文名（如 25 / zibbet）...";

afterEach(() => {
  vi.restoreAllMocks();
});

function renderIndex(props: { initialSpeciesId?: number; initialSummary?: VarndexProgress; initialDetail?: SpeciesDetail } = {}) {
  const onClose = vi.fn();
  const ready = mount(
    <CreatureIndexModal accessToken={accessToken} characterId={ids.character} {...props} onClose={onClose} />,
  );
  return { ready, onClose };
}

const gets = () => sentSince(stand.server, 0).map((sent) => `${sent.method} ${sent.url}`);
const rowNumbers = (): string[] =>
  [...document.querySelectorAll('[aria-label="物种列表"] button')].map((row) => row.textContent?.slice(0, 4) ?? "");

async function openLoaded() {
  const index = renderIndex();
  await index.ready;
  // the first entry's page, after the page of species 1 that shows before the progress arrives
  await untilText("遇过 1 次 · 捕获 1 次");
  return index;
}

async function selectGeneration(value: string): Promise<void> {
  const select = document.querySelector("select")!;
  select.value = value;
  await fire(select, new Event("change", { bubbles: true }));
}

describe("CreatureIndexModal", () => {
  it("loads the progress, selects its first species and shows that species' page", async () => {
    const index = renderIndex();
    await index.ready;
    expect(pageText()).toContain("正在同步图鉴记录...");
    await untilText("遇过 1 次 · 捕获 1 次");
    expect(gets()).toEqual([`GET ${progressPath}`, `GET ${speciesPath(1)}`, `GET ${speciesPath(4)}`]);
    const text = pageText();
    for (const expected of [
      "全国图鉴（Gen 1–5 · #001–#649）",
      "已遇 2 / 649 · 已捕获 1 · 闪光 0",
      "#004焰崽EmberkitGen 1",
      "火苗 · 支持merrow大世界跟随",
      "遇过 1 次 · 捕获 1 次",
      "太阳之力（梦特）",
      "蛋组：monster / dragon",
      "性别比：♂ 87.5% / ♀ 12.5% · 捕获率：45",
      "身高 0.6m · 体重 8.5kg · 成长：中慢 (105万)",
      "基础经验：62 · 努力值产出：速度+1",
      "焰崽 → 焰兽（等级 16）",
      "Lv.2–4 (12.5%)",
      "共 649 条结果，已显示前 200 条，请用搜索或世代筛选定位",
    ]) {
      expect(text).toContain(expected);
    }
    expect(document.querySelector<HTMLElement>('[data-stat-bar="hp"]')?.style.width).toBe("20%");
    expect(rowNumbers()).toHaveLength(200);
    expect(button(`#004${speciesRow(4)!.names["zh-Hans"]}${speciesRow(4)!.names.en}已捕获`).getAttribute("aria-pressed")).toBe("true");
    expect(pageText()).toContain(`#016${speciesRow(16)!.names["zh-Hans"]}${speciesRow(16)!.names.en}已遇`);
    expect(pageText()).toContain(`#001${speciesRow(1)!.names["zh-Hans"]}${speciesRow(1)!.names.en}未发现`);
  });

  it("keeps a given species selected and asks only for it", async () => {
    const index = renderIndex({ initialSpeciesId: 25 });
    await index.ready;
    await untilText("#025");
    await until(() => gets().length === 2);
    expect(gets().sort()).toEqual([`GET ${progressPath}`, `GET ${speciesPath(25)}`]);
  });

  it("asks nothing when opened with a summary and the detail of the selected species", async () => {
    const detail = fixtures.speciesDetailFixture(4) as SpeciesDetail;
    const index = renderIndex({ initialSpeciesId: 4, initialSummary: fixtures.varndexProgressFixture() as VarndexProgress, initialDetail: detail });
    await index.ready;
    expect(pageText()).toContain("总和 BST 309");
    expect(stand.server.requests).toHaveLength(0);
  });

  it("shows the server's lists entry by entry, repeated entries too, before and after an update", async () => {
    const errors = vi.spyOn(console, "error");
    const base = fixtures.speciesDetailFixture(4);
    const habitat = base.wildHabitats[0]!;
    const repeated = {
      ...base,
      types: ["fire", "fire", "ghost"],
      abilities: [base.abilities[0]!, base.abilities[0]!],
      wildHabitats: [habitat, { ...habitat, maxLevel: 6, ratePercent: 3 }, habitat],
      levelUpMoves: [base.levelUpMoves[0]!, base.levelUpMoves[0]!],
    };
    const updated = {
      ...base,
      types: ["ghost", "fire"],
      abilities: [base.abilities[1]!],
      wildHabitats: [{ ...habitat, ratePercent: 7 }],
      levelUpMoves: [{ ...base.levelUpMoves[0]!, learnLevel: 9 }],
    };
    const shown = (heading: string) => {
      const section = [...document.querySelectorAll("section")].find((candidate) => candidate.querySelector("h3")?.textContent?.startsWith(heading));
      return [...(section?.querySelectorAll("li, span.rounded-full") ?? [])].map((item) => item.textContent);
    };
    const types = () => [...document.querySelectorAll("span.bg-indigo-900\\/70")].map((chip) => chip.textContent);
    const view = mountWithInput(<CreatureIndexModal accessToken={accessToken} characterId={ids.character} initialSpeciesId={4} initialSummary={fixtures.varndexProgressFixture() as VarndexProgress} initialDetail={repeated as SpeciesDetail} onClose={() => undefined} />);
    expect([types(), shown("特性"), shown("velmora开放地图分布"), shown("代表升级招式")]).toEqual([
      ["fire", "fire", "ghost"],
      ["猛火", "猛火"],
      ["1号道路Lv.2–4 (12.5%)", "1号道路Lv.2–6 (3%)", "1号道路Lv.2–4 (12.5%)"],
      ["Lv.1抓normal", "Lv.1抓normal"],
    ]);
    view.rerender(<CreatureIndexModal accessToken={accessToken} characterId={ids.character} initialSpeciesId={4} initialSummary={fixtures.varndexProgressFixture() as VarndexProgress} initialDetail={updated as SpeciesDetail} onClose={() => undefined} />);
    expect([types(), shown("特性"), shown("velmora开放地图分布"), shown("代表升级招式")]).toEqual([
      ["ghost", "fire"],
      ["太阳之力（梦特）"],
      ["1号道路Lv.2–4 (7%)"],
      ["Lv.9抓normal"],
    ]);
    expect(errors.mock.calls.filter(([text]) => String(text).includes("same key"))).toEqual([]);
  });

  it("searches ids and names, filters by progress and by generation", async () => {
    await openLoaded();
    await type(searchField, "25");
    expect(rowNumbers().slice(0, 4)).toEqual(["#025", "#125", "#225", "#250"]);
    expect(pageText()).not.toContain("已显示前 200 条");
    await type(searchField, speciesRow(25)!.names.en.toUpperCase());
    expect(rowNumbers()).toContain("#025");
    await type(searchField, "");
    await click(button("已捕获"));
    expect(rowNumbers()).toEqual(["#004"]);
    await click(button("仅遇过"));
    expect(rowNumbers()).toEqual(["#016"]);
    await click(button("未发现"));
    expect(pageText()).toContain("共 647 条结果");
    await click(button("全部"));
    await selectGeneration("2");
    expect(rowNumbers()).toHaveLength(100);
    expect(rowNumbers()[0]).toBe("#152");
    await type(searchField, "没有这种物种");
    expect(pageText()).toContain("无匹配物种");
  });

  it("fetches the page of a pressed row or evolution node", async () => {
    await openLoaded();
    stand.server.requests.length = 0;
    await click(button(`#016${speciesRow(16)!.names["zh-Hans"]}${speciesRow(16)!.names.en}已遇`));
    await until(() => gets().includes(`GET ${speciesPath(16)}`));
    await click(button("#005 焰兽"));
    await until(() => gets().includes(`GET ${speciesPath(5)}`));
    await untilText("遇过");
  });

  it("plays the species' cry from the cache", async () => {
    const play = vi.spyOn(audioManager, "playCryAudio").mockReturnValue(undefined);
    await openLoaded();
    await click(button("试听叫声"));
    expect(play).toHaveBeenCalledWith(localAssetUrl("audio/cries/4.wav"));
  });

  it("hides the battle sprite when it does not load", async () => {
    await openLoaded();
    const sprite = document.querySelector<HTMLImageElement>('img[alt="焰崽"]')!;
    expect(sprite.getAttribute("src")).toBe(localAssetUrl("sprites/battle/4_front.webp"));
    await fire(sprite, new Event("error"));
    expect(document.querySelector('img[alt="焰崽"]')).toBeNull();
    expect(pageText()).toContain("#004焰崽");
  });

  it("shows load failures with the server's text or the fallbacks, keeping the shown page", async () => {
    stand.server.script({ status: 500, json: { error: { message: "" } } });
    const index = renderIndex({ initialSpeciesId: 4 });
    await index.ready;
    await until(() => bannerText() !== undefined);
    expect(bannerText()).toBe("加载图鉴进度失败");
    await untilText("总和 BST");
    stand.server.script({ status: 404, json: { error: { code: "SPECIES_NOT_FOUND", message: "物种不存在" } } });
    await click(button("#005 焰兽"));
    await until(() => bannerText() === "物种不存在");
    expect(pageText()).toContain("#004焰崽");
  });
});
