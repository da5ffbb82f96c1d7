// @vitest-environment happy-dom
import { describe, expect, it, vi } from "vitest";
import { TrainerCardModal } from "../../../web/panels/trainerCard/TrainerCardModal";
import { speciesRow } from "../../../web/data/speciesLabel";
import type { TrainerCard } from "../../../web/protocol/progress";
import * as fixtures from "../../server/fixtures";
import { accessToken, ids } from "../../server/fixtures";
import { bannerText, button, click, field, fire, mount, pageText, sentSince, type, until, untilText, withStandInServer } from "../support/panelHarness";

const stand = withStandInServer();
const cardPath = `/api/v1/characters/${ids.character}/trainer-card`;
const mottoField = "写下你的训练家个性签名（最多 120 字）...";
const favoriteField = "展示精灵编号 (1-649)";


function renderCard(initialCard?: TrainerCard) {
  const onClose = vi.fn();
  const ready = mount(
    <TrainerCardModal accessToken={accessToken} characterId={ids.character} initialCard={initialCard} onClose={onClose} />,
  );
  return { ready, onClose };
}

const zhName = (id: number): string => speciesRow(id)!.names["zh-Hans"];

async function openLoaded() {
  const card = renderCard();
  await card.ready;
  await untilText("凯什_01");
  stand.server.requests.length = 0;
  return card;
}

describe("TrainerCardModal", () => {
  it("loads the card and shows its fields", async () => {
    const card = renderCard();
    await card.ready;
    expect(pageText()).toContain("正在加载训练家名片...");
    await untilText("凯什_01");
    expect(sentSince(stand.server, 0)).toEqual([{ method: "GET", url: cardPath, body: undefined }]);
    const text = pageText();
    for (const expected of [
      "训练家名片（Trainer Card）",
      "TC-0001 · 起始地区：velmora（Velmora）",
      "男性训练家 (kesh)",
      "宿敌：tarek",
      "生日（建角）：2025-01-02",
      "游戏时长：6 分 0 秒",
      "持有金币：3000 G",
      `展示：#004 ${zhName(4)}`,
      "图鉴进度1 / 2已拥 / 已遇",
      "1v1 PvP 战绩1 胜 / 2 负击败训练家 3",
      "捕获 / 进化1 / 0累计成长记录",
      "刷闪计数★ 0总遇 12",
      "velmora地区道馆徽章（8 槽）",
      "已获得 0 / 8",
      "岩石徽章",
      "格里斯克市 · 布洛",
      "可挑战",
    ]) {
      expect(text).toContain(expected);
    }
    expect(field(mottoField).value).toBe("向前冲");
    expect(field(favoriteField).value).toBe("4");
  });

  it("shows badge states, a favourite without a table row, none, and the ivra avatar", async () => {
    const base = fixtures.trainerCardFixture();
    const badge = base.badges[0]!;
    const card = {
      ...base,
      avatarPreset: "ivra_female",
      favoriteSpeciesId: null,
      badges: [
        { ...badge, earned: true, earnedAtIso: fixtures.isoTime },
        { ...badge, index: 2, nameZh: "潮汐徽章", availableNow: false },
      ],
    } as TrainerCard;
    const panel = renderCard(card);
    await panel.ready;
    expect(stand.server.requests).toHaveLength(0);
    const text = pageText();
    expect(text).toContain("女性训练家 (ivra)");
    expect(text).toContain("未设置展示精灵");
    expect(text).toContain("已获得 1 / 8");
    expect(text).toContain("潮汐徽章格里斯克市 · 布洛二期开放 (P2-03)");
    expect(document.querySelector('[data-hud-icon="trophy"]')).not.toBeNull();
    expect(document.querySelector('[data-hud-icon="lock"]')).not.toBeNull();
  });

  it("saves the trimmed motto and the favourite, and shows the card the server answers", async () => {
    await openLoaded();
    await type(mottoField, "  冲向冠军  ");
    await type(favoriteField, "25");
    await click(button("保存名片"), 2);
    await untilText("名片签名与展示精灵已保存");
    expect(sentSince(stand.server, 0)).toEqual([
      { method: "PATCH", url: cardPath, body: { motto: "冲向冠军", favoriteSpeciesId: 25 } },
    ]);
    expect(pageText()).toContain(`展示：#025 ${zhName(25)}`);
    expect(field(mottoField).value).toBe("冲向冠军");
    expect(field(favoriteField).value).toBe("25");
  });

  it("sends null for an empty favourite", async () => {
    await openLoaded();
    await type(favoriteField, "");
    await click(button("保存名片"));
    await untilText("未设置展示精灵");
    expect(sentSince(stand.server, 0)).toEqual([
      { method: "PATCH", url: cardPath, body: { motto: "向前冲", favoriteSpeciesId: null } },
    ]);
  });

  it.each(["0", "650", "12.5", "1e3"])("refuses the favourite %s without sending", async (draft) => {
    await openLoaded();
    await type(favoriteField, draft);
    await click(button("保存名片"));
    expect(bannerText()).toBe("展示精灵编号须为 1–649 之间的整数，或留空");
    expect(stand.server.requests).toHaveLength(0);
  });

  it("limits the motto field to 120 characters", async () => {
    await openLoaded();
    expect(field(mottoField).maxLength).toBe(120);
  });

  it("shows the server's refusal, or the fallback without a message", async () => {
    await openLoaded();
    stand.server.script({ status: 400, json: { error: { code: "VALIDATION_ERROR", message: "个性签名最多 120 字" } } });
    await click(button("保存名片"));
    await until(() => bannerText() !== undefined);
    expect(bannerText()).toBe("个性签名最多 120 字");
    stand.server.script({ status: 500, json: { error: { message: "" } } });
    await click(button("保存名片"));
    await until(() => bannerText() === "保存名片失败");
  });

  it("shows a failed load in place of the card", async () => {
    stand.server.script({ status: 404, json: { error: { code: "NOT_FOUND", message: "角色不存在" } } });
    const card = renderCard();
    await card.ready;
    await untilText("角色不存在");
    expect(document.querySelector('[placeholder="写下你的训练家个性签名（最多 120 字）..."]')).toBeNull();
  });

  it("hides the favourite sprite when it does not load", async () => {
    await renderCard(fixtures.trainerCardFixture() as TrainerCard).ready;
    const sprite = document.querySelector<HTMLImageElement>('img[alt="展示精灵"]')!;
    expect(sprite.getAttribute("src")).toMatch(/sprites\/battle\/4_front\.webp$/);
    await fire(sprite, new Event("error"));
    await until(() => document.querySelector('img[alt="展示精灵"]') === null, "the sprite to hide");
    expect(pageText()).toContain(`展示：#004 ${zhName(4)}`);
  });
});
