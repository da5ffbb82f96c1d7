/** The mart tab: the shelf to buy from and the bag to sell from, at the server's prices. */
import type { RpgState } from "../../protocol/rpg";
import { itemName } from "../../data/gameNames";
import type { RpgHubPanelProps } from "./hubTypes";
import { HubButton, hintClass, rowClass, SectionTitle } from "./hubUi";

export interface HubMartTabProps extends Pick<RpgHubPanelProps, "onMartBuy" | "onMartSell"> {
  rpgState: RpgState | null;
  onMartMap: boolean;
}

const buyQuantities = [1, 5] as const;

export function HubMartTab({ rpgState, onMartMap, onMartBuy, onMartSell }: HubMartTabProps) {
  if (!onMartMap) {
    return <p className={hintClass}>请先进入ferrow市或grisk市的「友好商店」并走到店员柜台前（服务端启用位置防作弊校验）。</p>;
  }
  return (
    <div className="grid gap-4 md:grid-cols-2">
      <section>
        <SectionTitle>商店货架（买入）</SectionTitle>
        <ul className="space-y-2">
          {(rpgState?.currentMartItems ?? []).map((item) => (
            <li key={item.itemId} aria-label={itemName(item.itemId)} className={rowClass(false)}>
              <span className="flex-1 font-semibold">{itemName(item.itemId)}</span>
              <span className="text-sm text-amber-200">单价 ₽{item.unitPriceGold}</span>
              {buyQuantities.map((quantity) => (
                <HubButton key={quantity} tone="accent" onClick={() => onMartBuy(item.itemId, quantity)}>
                  买 ×{quantity}
                </HubButton>
              ))}
            </li>
          ))}
        </ul>
      </section>
      <section>
        <SectionTitle>背包回收（原价 50% 折算，重要物品/学习器禁售）</SectionTitle>
        <ul className="space-y-2">
          {(rpgState?.bag ?? []).map((item) => (
            <li key={item.itemId} aria-label={itemName(item.itemId)} className={rowClass(false)}>
              <span className="flex-1 font-semibold">
                {itemName(item.itemId)} ×{item.quantity}
              </span>
              <span className="text-sm text-slate-300">
                {item.sellUnitPrice > 0 ? `回收单价 ₽${item.sellUnitPrice}` : "不可出售"}
              </span>
              {item.sellUnitPrice > 0 ? <HubButton onClick={() => onMartSell(item.itemId, 1)}>卖 ×1</HubButton> : null}
            </li>
          ))}
        </ul>
      </section>
    </div>
  );
}
