/** The settings dialog's ten tabs and the rows that are not open yet. */
import type { HudIconKind } from "../../ui/PixelIcon";

export type SettingsTabId =
  | "video"
  | "sound"
  | "control"
  | "gameplay"
  | "other"
  | "language"
  | "chat"
  | "utilities"
  | "interface"
  | "integrations";

export type SettingsTabAvailability = "full" | "partial" | "deferred";

export interface SettingsTab {
  readonly id: SettingsTabId;
  readonly labelZh: string;
  readonly stringId: number;
  readonly availability: SettingsTabAvailability;
  readonly icon: HudIconKind;
}

export const settingsTabs: readonly SettingsTab[] = [
  { id: "video", labelZh: "影像", stringId: 1201, availability: "partial", icon: "pc" },
  { id: "sound", labelZh: "声音", stringId: 1202, availability: "partial", icon: "sound" },
  { id: "control", labelZh: "控制", stringId: 1203, availability: "full", icon: "settings" },
  { id: "gameplay", labelZh: "游戏", stringId: 1204, availability: "full", icon: "battle" },
  { id: "other", labelZh: "其他", stringId: 1205, availability: "partial", icon: "info" },
  { id: "language", labelZh: "语言", stringId: 1206, availability: "deferred", icon: "dex" },
  { id: "chat", labelZh: "聊天", stringId: 1208, availability: "partial", icon: "chat" },
  { id: "utilities", labelZh: "工具", stringId: 1209, availability: "deferred", icon: "reset" },
  { id: "interface", labelZh: "界面", stringId: 1210, availability: "full", icon: "channel" },
  { id: "integrations", labelZh: "联动", stringId: 1211, availability: "deferred", icon: "lock" },
];

/** A greyed row for something a later phase (or the platform) decides. */
export interface UnavailableSettingRow {
  readonly label: string;
  readonly phase: string;
  readonly reason: string;
}

export const unavailableSettingRows: ReadonlyMap<SettingsTabId, readonly UnavailableSettingRow[]> = new Map([
  [
    "video",
    [
      {
        label: "图形 API（OpenGL / ANGLE 切换）",
        phase: "平台受限",
        reason: "图形后端由本机桌面壳的系统 WebView（WebKitGTK）在 Phaser WebGL 渲染器之下自动选择，客户端无需也无法手动切换。",
      },
      {
        label: "MSAA 多重采样抗锯齿",
        phase: "二期",
        reason: "一期 2D 像素画布采用 pixelArt 整数像素对齐渲染，抗锯齿控制延后至二期画质包评估。",
      },
      {
        label: "GBA / NDS 混合缩放与硬件渲染器",
        phase: "二期",
        reason: "二期随dresk/多世代图块扩展后再开放高级混合渲染器选项。",
      },
    ],
  ],
  [
    "sound",
    [
      {
        label: "背景音乐音量（BGM）",
        phase: "二期",
        reason: "一期 ROM 本地烘焙仅提取 649 条精灵叫声 WAV，背景音乐资产解码与播放管线归二期接入。",
      },
      {
        label: "立体声声道 / 输出设备选择 / GBA 音频质量",
        phase: "二期",
        reason: "待二期引入完整混音器与原生音频设备枚举后开放。",
      },
    ],
  ],
  [
    "gameplay",
    [
      {
        label: "跟随varnok弹跳动画 / 孵蛋动画跳过",
        phase: "二期",
        reason: "孵蛋系统归属二期 Phase 2B-3，跟随特效扩展将在后续开放。",
      },
      {
        label: "自动拒绝交易 / 邮件请求（词条 #1351 / #1355）",
        phase: "二期",
        reason: "面对面交易与带附件邮件归属二期 Phase 2B-2，届时接入自动拒绝。",
      },
    ],
  ],
  [
    "other",
    [
      {
        label: "强制 IPv6 协议栈开关",
        phase: "平台受限",
        reason: "WebView WebSocket / Fetch 协议栈由操作系统网络层决定，客户端无法单控 IPv6 开关。",
      },
      {
        label: "MOD 资源包管理 / 客户端错误自动上报",
        phase: "二期",
        reason: "外置合规 MOD 包加载器与遥测上报中心排期在二期。",
      },
    ],
  ],
  [
    "language",
    [
      {
        label: "多语言切换（繁体中文 / English / 日本語 / 한국어）",
        phase: "二期",
        reason: "一期交付简体中文 UTF-8 标准层，多语种 UI 词条切换将于二期开放。",
      },
    ],
  ],
  [
    "chat",
    [
      {
        label: "组队（Link）频道过滤与队伍语音/共享",
        phase: "三期",
        reason: "组队（Link）副本协作系统归属三期 P3-02。",
      },
    ],
  ],
  [
    "utilities",
    [
      { label: "转存文本 / 资源 / 剧情脚本", phase: "二期", reason: "开发与本地化辅助导出工具，排期二期按需提供。" },
      {
        label: "角色解卡死回城（词条 #1374）",
        phase: "二期",
        reason: "需服务端增加反滥用冷却与战斗锁校验，一期暂由 GM //tp 指令兜底。",
      },
    ],
  ],
  [
    "integrations",
    [
      { label: "游戏手柄原生映射支持（词条 #1349）", phase: "二期", reason: "Gamepad API 映射与震动反馈排期二期接入。" },
      {
        label: "Discord Rich Presence 状态同步（词条 #1387）",
        phase: "二期",
        reason: "依赖桌面本机 IPC 且 Android 端不支持，阶段 1A 按决策 N 统一置灰。",
      },
    ],
  ],
]);

/** The heading over a tab's unavailable rows, where the tab has one. */
export const unavailableRowsHeading: ReadonlyMap<SettingsTabId, string> = new Map([
  ["video", "未开放 / 平台受限项"],
  ["sound", "未开放项"],
  ["gameplay", "未开放项"],
]);
