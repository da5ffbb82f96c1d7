/** The creation form, shown while the account has a free slot. */
import type { AvatarPreset } from "../../protocol/enums";
import { chipLook, FormField, primaryButton } from "../../ui/FormField";

export interface CreateCharacterFormProps {
  freeSlots: number;
  name: string;
  rivalName: string;
  avatar: AvatarPreset;
  creating: boolean;
  onNameChange(text: string): void;
  onRivalNameChange(text: string): void;
  onAvatarChange(avatar: AvatarPreset): void;
  onSubmit(): void;
}

const avatars: readonly (readonly [AvatarPreset, string])[] = [
  ["kesh_male", "kesh (Kesh)"],
  ["ivra_female", "ivra (Ivra)"],
];

export function CreateCharacterForm(props: CreateCharacterFormProps) {
  const heading = `+ 新建角色（空余槽位 ${props.freeSlots} 个）`;
  return (
    <form
      aria-label={heading}
      className="flex flex-col gap-3 rounded-lg border border-dashed border-slate-700 bg-slate-900/50 p-4"
      onSubmit={(event) => {
        event.preventDefault();
        props.onSubmit();
      }}
    >
      <h3 className="text-sm font-semibold text-slate-100">{heading}</h3>
      <FormField
        id="new-char-name"
        label="角色昵称（2–16 位中英文/数字）"
        rule="角色昵称需为 2–16 位中英文/数字"
        required
        minLength={2}
        maxLength={16}
        placeholder="corvin镇tobin"
        value={props.name}
        onChange={props.onNameChange}
      />
      <FormField
        id="new-char-rival"
        label="宿敌名称（1–16 位，默认tarek）"
        rule="宿敌名称需为 1–16 位"
        minLength={1}
        maxLength={16}
        placeholder="tarek"
        value={props.rivalName}
        onChange={props.onRivalNameChange}
      />
      <div className="flex flex-wrap gap-2 text-xs">
        <span className={chipLook(true)}>velmora（Velmora）</span>
        <span className="rounded-md border border-slate-800 bg-slate-900 px-3 py-1.5 text-sm text-slate-500">
          dresk / orrim / thalvi / saskel（后续开放）
        </span>
      </div>
      <div className="flex flex-wrap gap-2">
        {avatars.map(([avatar, label]) => (
          <button
            key={avatar}
            type="button"
            aria-pressed={props.avatar === avatar}
            className={chipLook(props.avatar === avatar)}
            onClick={() => props.onAvatarChange(avatar)}
          >
            {label}
          </button>
        ))}
      </div>
      <button type="submit" className={`self-start ${primaryButton}`} disabled={props.creating}>
        {props.creating ? "创建中…" : "创建角色"}
      </button>
    </form>
  );
}
