/** The first gym badge and the technical machine (TM39, item 343) that comes with it. */
import { moveName } from "./gameNames";

export const firstGymBadgeFlag = "FLAG_BADGE01_GET";
export const firstGymBadgeNameZh = "岩石徽章";
export const firstBadgeMachineItemId = 343;
/** The rock move that TM39 teaches. */
export const firstBadgeMachineMoveId = 150;

export const firstBadgeAwardText = (): string =>
  `获得首枚道馆徽章「${firstGymBadgeNameZh}」与招式学习器 TM39「${moveName(firstBadgeMachineMoveId)}」！`;
