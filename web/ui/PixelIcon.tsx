/** Every small icon of the interface; kinds without a glyph yet draw a dashed placeholder. */
import type { CSSProperties } from "react";
import {
  ArrowDown,
  ArrowLeft,
  ArrowLeftRight,
  ArrowUp,
  Backpack,
  BookmarkPlus,
  BookOpen,
  Camera,
  Check,
  ChevronDown,
  ChevronLeft,
  ChevronRight,
  ChevronsUp,
  ChevronUp,
  CircleQuestionMark,
  Clock,
  Coins,
  Compass,
  Copy,
  EyeOff,
  FileText,
  Footprints,
  Info,
  Layers,
  Lock,
  LockOpen,
  LogOut,
  Map as MapGlyph,
  Menu,
  MessageSquare,
  Monitor,
  Radio,
  RotateCcw,
  Search,
  Send,
  Settings,
  Shield,
  Sparkles,
  Swords,
  Timer,
  Trash,
  Trophy,
  User,
  Users,
  Volume2,
  VolumeX,
  X,
  Zap,
  type LucideIcon,
} from "lucide-react";

export const hudIconKinds = [
  "ability", "back", "bag", "battery", "battle", "bolt", "channel", "chat", "check", "chevron-down",
  "chevron-left", "chevron-right", "chevron-up", "client", "clock", "close", "coin", "community", "copy", "crown",
  "customization", "dex", "drag", "egg", "encounter", "exit", "expand", "external", "eye-off", "field",
  "follower", "forgot-password", "forgot-user", "friends", "gift", "grid", "gtl", "help", "info", "layout-column",
  "layout-row", "link", "lock", "logout", "lure", "mail", "map", "matchmaking", "memory", "menu",
  "mods", "move-down", "move-front", "move-up", "nature", "nearby", "network", "others", "pages", "party",
  "pc", "pin", "player", "player-search", "pvp", "recycle", "register", "shunnet", "reset", "resize",
  "safari", "search", "send", "settings", "shield", "sign", "signup", "slot-follow", "sound", "sound-off",
  "stats", "stopwatch", "summary", "support", "swap", "take", "team", "teleport", "tools", "trainer",
  "trophy", "unlock", "unsummon", "vip",
] as const;

export type HudIconKind = (typeof hudIconKinds)[number];

const glyphs: Partial<Record<HudIconKind, LucideIcon>> = {
  back: ArrowLeft,
  bag: Backpack,
  battle: Swords,
  pvp: Swords,
  bolt: Zap,
  channel: Layers,
  chat: MessageSquare,
  check: Check,
  "chevron-down": ChevronDown,
  "chevron-left": ChevronLeft,
  "chevron-right": ChevronRight,
  "chevron-up": ChevronUp,
  clock: Clock,
  close: X,
  coin: Coins,
  copy: Copy,
  dex: BookOpen,
  encounter: Compass,
  exit: LogOut,
  logout: LogOut,
  "eye-off": EyeOff,
  follower: Footprints,
  "slot-follow": Footprints,
  help: CircleQuestionMark,
  info: Info,
  lock: Lock,
  map: MapGlyph,
  menu: Menu,
  "move-down": ArrowDown,
  "move-front": ChevronsUp,
  "move-up": ArrowUp,
  nearby: Radio,
  network: Camera,
  party: Users,
  pc: Monitor,
  player: User,
  recycle: Trash,
  register: BookmarkPlus,
  shunnet: Sparkles,
  reset: RotateCcw,
  search: Search,
  send: Send,
  settings: Settings,
  shield: Shield,
  sound: Volume2,
  "sound-off": VolumeX,
  stopwatch: Timer,
  summary: FileText,
  swap: ArrowLeftRight,
  trophy: Trophy,
  unlock: LockOpen,
};

/** Whether a kind is drawn from the icon set rather than as a placeholder. */
export function isMappedIconKind(kind: HudIconKind): boolean {
  return glyphs[kind] !== undefined;
}

export interface PixelIconProps {
  kind: HudIconKind;
  /** pixels; 16 by default */
  size?: number;
  /** accessible text; without it the icon is hidden from assistive technology */
  label?: string;
  className?: string;
  style?: CSSProperties;
}

const classes = (base: string, extra?: string): string => (extra ? `${base} ${extra}` : base);

function accessibility(label: string | undefined) {
  return label === undefined ? { "aria-hidden": true as const } : { role: "img", "aria-label": label };
}

export function PixelIcon({ kind, size = 16, label, className, style }: PixelIconProps) {
  const Glyph = glyphs[kind];
  if (Glyph !== undefined) {
    return (
      <Glyph
        size={size}
        strokeWidth={2}
        className={classes("inline-block shrink-0", className)}
        style={style}
        data-hud-icon={kind}
        data-hud-icon-status="implemented"
        {...accessibility(label)}
      />
    );
  }
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 16 16"
      fill="none"
      className={classes("inline-block shrink-0 opacity-60", className)}
      style={style}
      data-hud-icon={kind}
      data-hud-icon-status="placeholder"
      {...accessibility(label)}
    >
      {label === undefined ? null : <title>{label}</title>}
      <rect x="2" y="2" width="12" height="12" rx="2.5" stroke="currentColor" strokeWidth="1.4" strokeDasharray="2 1.5" />
      <circle cx="8" cy="8" r="2" fill="currentColor" fillOpacity="0.7" />
    </svg>
  );
}
