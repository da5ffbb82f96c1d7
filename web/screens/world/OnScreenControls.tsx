/** Touch controls over the world: a direction pad and the A and B buttons, and the press-and-hold direction button. */
import { useEffect, useRef, type ReactNode } from "react";
import type { Direction } from "../../overworld/inputManager";
import type { ClientSettings } from "../../settings/clientSettings";
import { PixelIcon } from "../../ui/PixelIcon";

type MobileSettings = ClientSettings["mobile"];

/**
 * Holds a virtual direction while pressed; releasing, cancelling or leaving clears it, and so does
 * the button going away while held (the HUD hidden, the world left), which no pointer event reports.
 */
export function DirectionButton(props: {
  direction: Direction;
  label: string;
  className?: string;
  children: ReactNode;
  onDirectionChange(direction: Direction | null): void;
}) {
  const held = useRef(false);
  const latestChange = useRef(props.onDirectionChange);
  latestChange.current = props.onDirectionChange;
  useEffect(
    () => () => {
      if (held.current) latestChange.current(null);
    },
    [],
  );
  const release = () => {
    held.current = false;
    props.onDirectionChange(null);
  };
  return (
    <button
      type="button"
      aria-label={props.label}
      className={props.className}
      onPointerDown={() => {
        held.current = true;
        props.onDirectionChange(props.direction);
      }}
      onPointerUp={release}
      onPointerCancel={release}
      onPointerLeave={release}
    >
      {props.children}
    </button>
  );
}

export interface OnScreenControlsProps {
  mobile: MobileSettings;
  virtualRunHeld: boolean;
  allowRunningOnMap: boolean;
  onVirtualDirectionChange(direction: Direction | null): void;
  onToggleVirtualRun(): void;
  onTriggerVirtualActionA(): void;
}

const padButton = "flex size-12 items-center justify-center rounded-lg bg-slate-800/85 text-slate-100 active:bg-sky-700";
const padCells: readonly { direction: Direction; label: string; icon: "chevron-up" | "chevron-left" | "chevron-right" | "chevron-down"; cell: string }[] = [
  { direction: "up", label: "向上移动", icon: "chevron-up", cell: "col-start-2 row-start-1" },
  { direction: "left", label: "向左移动", icon: "chevron-left", cell: "col-start-1 row-start-2" },
  { direction: "right", label: "向右移动", icon: "chevron-right", cell: "col-start-3 row-start-2" },
  { direction: "down", label: "向下移动", icon: "chevron-down", cell: "col-start-2 row-start-3" },
];

export function OnScreenControls(props: OnScreenControlsProps) {
  const { mobile } = props;
  const running = props.virtualRunHeld && props.allowRunningOnMap;
  const runButton = (
    <button
      key="b"
      type="button"
      className={`flex size-16 flex-col items-center justify-center rounded-full ${running ? "bg-amber-600" : "bg-slate-800/85"} text-slate-100`}
      onClick={props.onToggleVirtualRun}
    >
      <span className="text-lg font-bold">B</span>
      <span className="text-xs">{props.virtualRunHeld ? "跑步ON" : "跑步"}</span>
    </button>
  );
  const actionButton = (
    <button
      key="a"
      type="button"
      className="flex size-16 flex-col items-center justify-center rounded-full bg-emerald-700/90 text-white"
      onClick={props.onTriggerVirtualActionA}
    >
      <span className="text-lg font-bold">A</span>
      <span className="text-xs">对话/确认</span>
    </button>
  );
  return (
    <div
      className={`landscape-compact-dpad pointer-events-none fixed inset-x-0 bottom-4 z-30 flex items-end justify-between ${mobile.notchSafeArea ? "px-12" : "px-4"}`}
    >
      <div
        className="pointer-events-auto grid grid-cols-3 grid-rows-3 gap-1"
        style={{ transform: `scale(${mobile.dpadScale})`, transformOrigin: "bottom left" }}
      >
        {padCells.map((cell) => (
          <DirectionButton
            key={cell.direction}
            direction={cell.direction}
            label={cell.label}
            className={`${padButton} ${cell.cell}`}
            onDirectionChange={props.onVirtualDirectionChange}
          >
            <PixelIcon kind={cell.icon} size={22} />
          </DirectionButton>
        ))}
        <span className="dpad-center col-start-2 row-start-2 flex items-center justify-center text-[10px] text-slate-400">D-PAD</span>
      </div>
      <div
        className="pointer-events-auto flex items-end gap-3"
        style={{ transform: `scale(${mobile.abScale})`, transformOrigin: "bottom right" }}
      >
        {mobile.abReversed ? [actionButton, runButton] : [runButton, actionButton]}
      </div>
    </div>
  );
}
