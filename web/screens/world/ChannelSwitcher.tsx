/** "切线": a channel number from 1 to 99 and the button that moves there. */
import { useState } from "react";
import { NumberField, type NumberRange } from "../../ui/NumberField";

export interface ChannelSwitcherProps {
  /** the channel in force; the field starts from it */
  channelId: number;
  onSwitchChannel(channelId: number): void;
}

const channelRange: NumberRange = { min: 1, max: 99, fallback: 1 };

/** Keyed by the map and channel in force, so the field starts anew after each move. */
export function ChannelSwitcher(props: ChannelSwitcherProps) {
  const [value, setValue] = useState(props.channelId || 1);
  return (
    <span className="flex items-center gap-1">
      <NumberField label="切线" value={value} range={channelRange} onChange={setValue} />
      <button type="button" className="rounded bg-slate-700 px-2 py-0.5" onClick={() => props.onSwitchChannel(value)}>
        前往
      </button>
    </span>
  );
}
