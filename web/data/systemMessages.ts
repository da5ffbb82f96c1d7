/** The system messages of the embedded tables, by message key. */
import type { LocalizedText } from "../protocol/map";

export const systemMessages = {
  MAP_WARP_LOCKED_PHASE1: {
    "zh-Hans": "这扇门紧锁着，一期测试暂未开放该室内区域。",
    en: "This door is locked. This interior is not open in Phase 1.",
  },
  MAP_BOUNDARY_CLOSED_PHASE1: {
    "zh-Hans": "前方道路正在整修中，一期开放动线终点为grisk道馆。",
    en: "The road ahead is under maintenance. Phase 1 ends at Grisk Gym.",
  },
  NURSE_MIRETH_FAST_HEAL: {
    "zh-Hans": "你的varnok已全部恢复健康！",
    en: "Your Varnok have been restored to full health!",
  },
  FOLLOWER_GEN5_FALLBACK_HINT: {
    "zh-Hans": "当前队首为saskel地区varnok，仅在状态栏展示队首图标。",
    en: "Lead Varnok is from Saskel; shown in HUD badge without ground follower.",
  },
} as const satisfies Record<string, LocalizedText>;

export type SystemMessageKey = keyof typeof systemMessages;
