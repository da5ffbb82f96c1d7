/** What each tab of the settings dialog shows; every control edits the draft it is given. */
import type { ReactNode } from "react";
import type { StringPack } from "../../data/stringPack";
import { audioManager } from "../../overworld/audioManager";
import type { SocialPreferences } from "../../protocol/social";
import { uiScaleChoices, type ClientSettings } from "../../settings/clientSettings";
import { withFastText, withTextSpeed } from "../../settings/settingsEffects";
import { KeybindingEditor, type KeybindingEditorProps } from "./KeybindingEditor";
import { PixelIcon } from "../../ui/PixelIcon";
import { CheckRow, ChoiceRow, SettingsBlock, SliderRow, UnavailableRows, type Choice } from "./SettingsControls";
import { unavailableRowsHeading, unavailableSettingRows, type SettingsTabId } from "./settingsTabs";

type SettingsGroup = Exclude<keyof ClientSettings, "version">;

export interface SettingsPaneProps {
  draft: ClientSettings;
  /** replaces the whole draft (for edits that keep two fields in step) */
  onEdit(next: ClientSettings): void;
  /** a sound edit, previewed at once */
  onEditSound(partial: Partial<ClientSettings["sound"]>): void;
  keybindingEditor: KeybindingEditorProps;
  keywordText: string;
  onKeywordTextChange(text: string): void;
  nativeRuntime: boolean;
  cacheReady: boolean;
  serverHttpUrl: string;
  customStringPack: StringPack | undefined;
  socialPreferences: SocialPreferences | undefined;
  onUpdateSocialPreferences: ((partial: Partial<SocialPreferences>) => void) | undefined;
  onManageStringPack(): void;
  onResetAllLocalCaches(): void;
}

function patch<G extends SettingsGroup>(
  props: SettingsPaneProps,
  group: G,
  partial: Partial<ClientSettings[G]>,
): void {
  props.onEdit({ ...props.draft, [group]: { ...props.draft[group], ...partial } });
}

type BooleanField<G extends SettingsGroup> = {
  [K in keyof ClientSettings[G]]: ClientSettings[G][K] extends boolean ? K : never;
}[keyof ClientSettings[G]];

interface CheckField<G extends SettingsGroup> {
  readonly field: BooleanField<G>;
  readonly label: string;
  readonly hint?: string;
}

/** A check box per boolean field of one group. */
function CheckFields<G extends SettingsGroup>(props: { pane: SettingsPaneProps; group: G; rows: readonly CheckField<G>[] }) {
  const values = props.pane.draft[props.group];
  return props.rows.map((row) => (
    <CheckRow
      key={String(row.field)}
      label={row.label}
      hint={row.hint}
      checked={values[row.field] as boolean}
      onChange={(checked) => patch(props.pane, props.group, { [row.field]: checked } as Partial<ClientSettings[G]>)}
    />
  ));
}

const videoChecks: readonly CheckField<"video">[] = [
  { field: "showFpsCounter", label: "显示 FPS 帧率计数器", hint: "在大世界画布左上角显示实时 Phaser 渲染帧率" },
  {
    field: "battleBackgroundEnabled",
    label: "战斗舞台背景渲染",
    hint: "关闭后战斗舞台切为低耗纯暗色底板（适合低配设备省电）",
  },
];

const scaleChoices: readonly Choice<string>[] = uiScaleChoices.map((scale) => ({
  value: String(scale),
  label: `${Math.round(scale * 100)}%`,
}));

function VideoPane(props: SettingsPaneProps) {
  const video = props.draft.video;
  return (
    <>
      <ChoiceRow
        label="界面缩放比例（延迟确认）"
        hint="保存时将触发 15 秒安全倒计时弹窗，超时自动回滚"
        choices={scaleChoices}
        value={String(video.uiScale)}
        onChange={(value) => patch(props, "video", { uiScale: Number(value) as ClientSettings["video"]["uiScale"] })}
      />
      <CheckRow
        label="全屏模式（延迟确认）"
        hint={
          props.nativeRuntime
            ? "桌面客户端由原生窗口直接切换全屏；保存后需在 15 秒内确认，否则自动还原"
            : "纯浏览器模式下调用 Web Fullscreen API 回退"
        }
        checked={video.fullscreen}
        onChange={(fullscreen) => patch(props, "video", { fullscreen })}
      />
      <CheckFields pane={props} group="video" rows={videoChecks} />
    </>
  );
}

function SoundPane(props: SettingsPaneProps) {
  const sound = props.draft.sound;
  return (
    <>
      <SliderRow
        label="主音量（Master）"
        minPercent={0}
        maxPercent={100}
        value={sound.masterVolume}
        onChange={(masterVolume) => props.onEditSound({ masterVolume })}
      />
      <SliderRow
        label="音效与varnok叫声音量（SFX）"
        hint={
          <span className="flex flex-wrap items-center gap-2">
            实时控制所有 649 只varnok叫声（ROM 预览与战斗）及 UI 反馈音
            <button
              type="button"
              className="inline-flex items-center gap-1 rounded bg-slate-800 px-2 py-0.5 text-xs text-slate-200 hover:bg-slate-700"
              onClick={() => audioManager.playUiCue("confirm")}
            >
              <PixelIcon kind="sound" size={12} />
              试听提示音
            </button>
          </span>
        }
        minPercent={0}
        maxPercent={100}
        value={sound.sfxVolume}
        onChange={(sfxVolume) => props.onEditSound({ sfxVolume })}
      />
      <CheckRow
        label="窗口失焦时自动静音"
        hint="切到后台或最小化窗口时自动将游戏音量降为 0"
        checked={sound.muteOnUnfocus}
        onChange={(muteOnUnfocus) => props.onEditSound({ muteOnUnfocus })}
      />
    </>
  );
}

const onScreenControlChoices: readonly Choice<ClientSettings["mobile"]["showOnScreenControls"]>[] = [
  { value: "auto", label: "自动（触屏开启）" },
  { value: "always", label: "始终开启" },
  { value: "off", label: "关闭" },
];

function ControlPane(props: SettingsPaneProps) {
  const mobile = props.draft.mobile;
  return (
    <>
      <KeybindingEditor {...props.keybindingEditor} />
      <SettingsBlock title="移动端屏幕控键（Android / 触屏横屏专属 6 项）">
        <ChoiceRow
          label="显示虚拟屏幕控键"
          choices={onScreenControlChoices}
          value={mobile.showOnScreenControls}
          onChange={(showOnScreenControls) => patch(props, "mobile", { showOnScreenControls })}
        />
        <SliderRow label="十字键缩放" minPercent={80} maxPercent={140} value={mobile.dpadScale}
          onChange={(dpadScale) => patch(props, "mobile", { dpadScale })} />
        <SliderRow label="十字键死区半径" minPercent={10} maxPercent={40} value={mobile.dpadDeadzoneRadius}
          onChange={(dpadDeadzoneRadius) => patch(props, "mobile", { dpadDeadzoneRadius })} />
        <SliderRow label="方向粘性辅助强度" minPercent={0} maxPercent={100} value={mobile.dpadStickyStrength}
          onChange={(dpadStickyStrength) => patch(props, "mobile", { dpadStickyStrength })} />
        <SliderRow label="A / B 动作键缩放" minPercent={80} maxPercent={140} value={mobile.abScale}
          onChange={(abScale) => patch(props, "mobile", { abScale })} />
        <CheckFields pane={props} group="mobile" rows={[{ field: "abReversed", label: "互换 A / B 屏幕按键位置" }]} />
      </SettingsBlock>
    </>
  );
}

const textSpeedChoices: readonly Choice<ClientSettings["gameplay"]["textSpeed"]>[] = [
  { value: "normal", label: "标准" },
  { value: "fast", label: "极速" },
];

const damagePercentageChoices: readonly Choice<ClientSettings["gameplay"]["showDamagePercentageLevel"]>[] = [
  { value: 0, label: "0 · 从不显示" },
  { value: 1, label: "1 · 仅 PvP 对战显示" },
  { value: 2, label: "2 · 始终显示（含野生/训练家）" },
];

const socialPreferenceRows: readonly { field: keyof SocialPreferences; label: string }[] = [
  { field: "autoRejectFriendRequests", label: "自动拒绝好友申请" },
  { field: "autoRejectGuildInvites", label: "自动拒绝公会邀请" },
  { field: "autoRejectDuelRequests", label: "自动拒绝 1v1 切磋请求" },
];

function SocialPreferencesBlock(props: SettingsPaneProps) {
  const known = props.socialPreferences;
  const update = props.onUpdateSocialPreferences;
  return (
    <SettingsBlock
      title="角色级防打扰拦截（服务端持久化，跨设备与离线均生效）"
      hint={known ? "切换后立即同步至服务端当前角色记录" : "进入大世界并选中角色后可修改角色级防打扰策略"}
    >
      {socialPreferenceRows.map(({ field, label }) => (
        <CheckRow
          key={field}
          label={label}
          checked={known?.[field] ?? false}
          disabled={known === undefined || update === undefined}
          onChange={(checked) => update?.({ [field]: checked })}
        />
      ))}
    </SettingsBlock>
  );
}

const autoSprintCheck: readonly CheckField<"gameplay">[] = [
  {
    field: "autoSprint",
    label: "室外地图默认自动奔跑（autosprint）",
    hint: "对齐 Varnmmo 默认体验，无需长按 Shift 即可在允许奔跑的地图快步移动",
  },
];

const battleChecks: readonly CheckField<"gameplay">[] = [
  { field: "fastBattleReplay", label: "快速战斗重放（词条 #1234）", hint: "记录最近战斗实况并提供快速回放入口（1B 战斗补齐联动）" },
  {
    field: "alwaysShowBattleInfo",
    label: "始终显示对战信息面板（词条 #1319）",
    hint: "在战斗画面中常驻显示属性克制与回合计时详情",
  },
  { field: "showShinyCounterHud", label: "显示刷闪遭遇计数器悬浮窗" },
  { field: "showEncounterRateCard", label: "默认展开本图野生掉率分布卡" },
];

function GameplayPane(props: SettingsPaneProps) {
  const gameplay = props.draft.gameplay;
  return (
    <>
      <ChoiceRow
        label="对话与战斗日志文本速度"
        hint="与极速文本 QoL 联动控制滚动与台词反馈节奏"
        choices={textSpeedChoices}
        value={gameplay.textSpeed}
        onChange={(speed) => props.onEdit(withTextSpeed(props.draft, speed))}
      />
      <CheckRow
        label="极速跳过mireth护士重复恢复台词"
        hint="在varnok中心一键回血时跳过冗长确认对话"
        checked={gameplay.fastTextSkipMirethDialogue}
        onChange={(on) => props.onEdit(withFastText(props.draft, on))}
      />
      <CheckFields pane={props} group="gameplay" rows={autoSprintCheck} />
      <ChoiceRow
        label="显示战斗伤害百分比（词条 #1318）"
        hint="基于服务端权威实伤事件计算（1B 战斗模块全量联动）"
        choices={damagePercentageChoices}
        value={gameplay.showDamagePercentageLevel}
        onChange={(showDamagePercentageLevel) => patch(props, "gameplay", { showDamagePercentageLevel })}
      />
      <CheckFields pane={props} group="gameplay" rows={battleChecks} />
      <SocialPreferencesBlock {...props} />
    </>
  );
}

function InfoLine(props: { label: string; value: string }) {
  return (
    <p className="text-sm text-slate-300">
      {props.label}
      <span className="font-medium text-slate-100">{props.value}</span>
    </p>
  );
}

const actionButtonLook =
  "inline-flex items-center gap-1.5 rounded-md bg-slate-800 px-3 py-1.5 text-sm text-slate-100 hover:bg-slate-700";

function OtherPane(props: SettingsPaneProps) {
  const pack = props.customStringPack;
  return (
    <>
      <SettingsBlock title="外挂自定义中文字串包">
        <div className="flex flex-wrap items-center justify-between gap-2 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
          <InfoLine label="当前状态：" value={pack ? `已启用「${pack.packName}」` : "原版标准 UTF-8 词典"} />
          <button type="button" className={actionButtonLook} onClick={props.onManageStringPack}>
            <PixelIcon kind="summary" size={14} />
            管理字串包
          </button>
        </div>
      </SettingsBlock>
      <SettingsBlock title="本机运行诊断">
        <div className="space-y-1.5 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
          <InfoLine label="运行宿主：" value={props.nativeRuntime ? "game-varnok 原生桌面壳（系统 WebView）" : "Web Browser"} />
          <InfoLine label="ROM 缓存：" value={props.cacheReady ? "已就绪 (v1)" : "未导入 / 降级占位"} />
          <InfoLine label="服务端地址：" value={props.serverHttpUrl} />
          <button type="button" className={`${actionButtonLook} mt-1`} onClick={props.onResetAllLocalCaches}>
            <PixelIcon kind="reset" size={14} />
            清除本机设置与键位缓存
          </button>
        </div>
      </SettingsBlock>
    </>
  );
}

function LanguagePane() {
  return (
    <div className="flex items-start justify-between gap-4 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
      <div>
        <p className="text-sm font-medium text-slate-100">当前客户端语言</p>
        <p className="mt-0.5 text-xs text-slate-400">varnok、招式与道具名称均来自基于公开数据集离线编译的简体中文全量词典</p>
      </div>
      <span className="shrink-0 rounded bg-sky-500/20 px-2 py-0.5 text-xs text-sky-200">简体中文 (zh-Hans)</span>
    </div>
  );
}

const chatLineChecks: readonly CheckField<"chat">[] = [
  { field: "showTimestamps", label: "显示消息时间戳（词条 #1335）", hint: "在每条聊天消息前显示 HH:mm 时间标记" },
  {
    field: "showChannelPrefix",
    label: "显示频道类型前缀（词条 #1336）",
    hint: "例如 [全服] / [正常] / [交易] / [私聊] / [战斗] 标签前缀",
  },
  { field: "showChatBubbles", label: "显示头顶聊天气泡（词条 #1330）", hint: "在大世界同图角色头顶显示正常/附近发言气泡" },
];

const dndCheck: readonly CheckField<"chat">[] = [
  { field: "dndEnabled", label: "勿扰模式（DND）", hint: "开启后收到私聊时自动发送下方回复语（1B 聊天补齐生效）" },
];

function ChatPane(props: SettingsPaneProps) {
  const chat = props.draft.chat;
  return (
    <>
      <CheckFields pane={props} group="chat" rows={chatLineChecks} />
      <SliderRow label="聊天框背景不透明度（词条 #1550）" minPercent={30} maxPercent={100} value={chat.chatOpacity}
        onChange={(chatOpacity) => patch(props, "chat", { chatOpacity })} />
      <div className="space-y-1 rounded-lg border border-slate-800 bg-slate-900/60 px-3 py-2">
        <label htmlFor="settings-keyword-text" className="block text-sm font-medium text-slate-100">
          关键词高亮提醒表（词条 #1547，逗号分隔，1B 聊天联动）
        </label>
        <input
          id="settings-keyword-text"
          type="text"
          className="w-full rounded-md border border-slate-700 bg-slate-950 px-2 py-1 text-sm text-slate-100"
          placeholder="如：闪光, grisk道馆, zibbet"
          value={props.keywordText}
          onChange={(event) => props.onKeywordTextChange(event.target.value)}
        />
      </div>
      <CheckFields pane={props} group="chat" rows={dndCheck} />
      <input
        type="text"
        aria-label="勿扰自动回复文案"
        maxLength={120}
        className="w-full rounded-md border border-slate-700 bg-slate-950 px-2 py-1 text-sm text-slate-100"
        value={chat.dndAutoReply}
        onChange={(event) => patch(props, "chat", { dndAutoReply: event.target.value })}
      />
      <p className="text-xs text-emerald-300">Phase 2B-1 已激活：公会（Team）跨线聊天频道与双向黑名单私聊硬拦截现已全面生效。</p>
    </>
  );
}

const themeChoices: readonly Choice<ClientSettings["interface"]["themeTone"]>[] = [
  { value: "slate_night", label: "深夜石板（默认）" },
  { value: "velmora_classic", label: "velmora经典蓝" },
  { value: "high_contrast", label: "高对比度清晰" },
];

const hideGuiCheck: readonly CheckField<"interface">[] = [
  {
    field: "hideGui",
    label: "隐藏大世界 HUD（快捷键 F12）",
    hint: "隐藏所有大世界浮层以便观景或截图，可随时按 F12 或右上角提示恢复",
  },
];

const selfNameCheck: readonly CheckField<"interface">[] = [{ field: "showSelfName", label: "在大世界头顶显示自己名字" }];

const mobileLayoutChecks: readonly CheckField<"mobile">[] = [
  { field: "hotbarVertical", label: "快捷键栏竖排显示（hotbar.vertical）" },
  { field: "hotbarSwapParty", label: "快捷键栏与队伍栏互换位置（hotbar.swap_party）" },
  { field: "notchSafeArea", label: "刘海 / 挖孔屏安全区避让（notch）" },
];

function InterfacePane(props: SettingsPaneProps) {
  const ui = props.draft.interface;
  return (
    <>
      <CheckFields pane={props} group="interface" rows={hideGuiCheck} />
      <SliderRow label="HUD 面板整体不透明度" minPercent={40} maxPercent={100} value={ui.hudOpacity}
        onChange={(hudOpacity) => patch(props, "interface", { hudOpacity })} />
      <CheckFields pane={props} group="interface" rows={selfNameCheck} />
      <ChoiceRow label="界面主题色调预设" choices={themeChoices} value={ui.themeTone}
        onChange={(themeTone) => patch(props, "interface", { themeTone })} />
      <SettingsBlock title="移动端界面布局（3 项）">
        <CheckFields pane={props} group="mobile" rows={mobileLayoutChecks} />
      </SettingsBlock>
    </>
  );
}

const panes: ReadonlyMap<SettingsTabId, (props: SettingsPaneProps) => ReactNode> = new Map([
  ["video", VideoPane],
  ["sound", SoundPane],
  ["control", ControlPane],
  ["gameplay", GameplayPane],
  ["other", OtherPane],
  ["language", LanguagePane],
  ["chat", ChatPane],
  ["interface", InterfacePane],
]);

/** The tab's controls, then the rows it cannot offer yet. */
export function SettingsTabPane(props: SettingsPaneProps & { tab: SettingsTabId }) {
  const Pane = panes.get(props.tab);
  const unavailable = unavailableSettingRows.get(props.tab);
  return (
    <div className="space-y-2">
      {Pane && <Pane {...props} />}
      {unavailable && <UnavailableRows rows={unavailable} heading={unavailableRowsHeading.get(props.tab)} />}
    </div>
  );
}
