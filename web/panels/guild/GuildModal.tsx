/** The character's guild: members and roles, message of the day, invitations; or creating and joining one. */
import { useState, type FormEvent } from "react";
import {
  createGuild,
  disbandGuild,
  fetchGuildOverview,
  inviteToGuild,
  kickGuildMember,
  leaveGuild,
  respondGuildInvite,
  setGuildMemberRole,
  transferGuildLeader,
  updateGuildMotd,
} from "../../net/restClient";
import {
  canManageGuild,
  guildRoleLabels,
  type AssignableGuildRole,
  type Guild,
  type GuildInvite,
  type GuildInviteAction,
  type GuildMember,
  type GuildOverview,
  type GuildRole,
} from "../../protocol/guild";
import { PixelIcon } from "../../ui/PixelIcon";
import { locationText } from "../../data/locationText";
import {
  AnswerButtons,
  buttonClass,
  dangerButtonClass,
  ErrorBanner,
  inputClass,
  OneFieldForm,
  OnlineDot,
  PanelDialog,
  primaryButtonClass,
  rowClass,
  TextField,
  TitleChip,
} from "../../ui/PanelDialog";
import type { ToastCallback } from "../../ui/panelFeedback";
import { useOverviewDialog, type DialogActionProps } from "../../ui/useOverviewDialog";

export interface GuildModalProps {
  accessToken: string;
  characterId: string;
  /** the character's gold, when the RPG state is known */
  currentGold?: number;
  initialState?: GuildOverview;
  onGuildStateSynced: (overview: GuildOverview) => void;
  onToast?: ToastCallback;
  onClose: () => void;
}

const nameMax = 16;
const guildNameMax = 24;
const guildTagMax = 4;
const mottoMax = 200;

const grouped = (value: number): string => value.toLocaleString();

export function GuildModal(props: GuildModalProps) {
  const { accessToken: token, characterId } = props;
  const [motdDraft, setMotdDraft] = useState(props.initialState?.guild?.motto ?? "");
  const dialog = useOverviewDialog<GuildOverview>({
    initial: props.initialState,
    load: () => fetchGuildOverview(token, characterId),
    loadFallback: "加载公会信息失败",
    onLoaded: (overview) => {
      setMotdDraft(overview.guild?.motto ?? "");
      props.onGuildStateSynced(overview);
    },
    onToast: props.onToast,
  });
  const { overview, loading, busy, run } = dialog;
  const guild = overview?.guild ?? null;
  const actions = { token, characterId, busy, run };

  return (
    <PanelDialog
      label="公会"
      title={
        <>
          <PixelIcon kind="team" size={18} />
          {guild === null ? "公会（Team · G）" : `[${guild.tag}] ${guild.name}`}
        </>
      }
      titleExtra={
        guild === null ? null : (
          <TitleChip>
            成员 {guild.memberCount}/{guild.maxMembers} · 你的职位：{guildRoleLabels[guild.myRole]}
          </TitleChip>
        )
      }
      refresh={{ onRefresh: dialog.reload, disabled: loading || busy }}
      closeLabel="关闭公会窗口"
      widthClass="max-w-3xl"
      onClose={props.onClose}
    >
      <ErrorBanner text={dialog.error} />
      {overview === undefined && loading ? <p className="text-sm text-slate-400">正在加载公会数据…</p> : null}
      {/* without a loaded overview nothing is known: a member must not be offered to found a guild */}
      {guild !== null ? (
        <GuildView {...actions} guild={guild} motdDraft={motdDraft} onMotdDraft={setMotdDraft} />
      ) : overview === undefined ? null : (
        <NoGuildView
          {...actions}
          createCost={overview.createCostGold}
          currentGold={props.currentGold}
          invites={overview.incomingInvites}
        />
      )}
    </PanelDialog>
  );
}

const sectionClass = "flex flex-col gap-2 rounded-lg border border-slate-700 bg-slate-950/60 p-3 text-sm";
const sectionTitleClass = "font-semibold text-slate-200";

interface GuildViewProps extends DialogActionProps {
  guild: Guild;
  motdDraft: string;
  onMotdDraft: (draft: string) => void;
}

function GuildView({ token, characterId, busy, run, guild, motdDraft, onMotdDraft }: GuildViewProps) {
  const [inviteName, setInviteName] = useState("");
  const [confirmingDisband, setConfirmingDisband] = useState(false);
  const manager = canManageGuild(guild.myRole);

  const saveMotd = (): void =>
    run({
      call: () => updateGuildMotd(token, characterId, motdDraft.trim()),
      toast: () => ["公会公告（MOTD）已更新", "success"],
      fallback: "更新公会公告失败",
    });
  const invite = (): void => {
    const targetCharacterName = inviteName.trim();
    if (targetCharacterName === "") return;
    run({
      call: () => inviteToGuild(token, characterId, { targetCharacterName }),
      toast: (answer) => [`已向「${answer.targetCharacterName}」发出公会邀请`, "success"],
      fallback: "发送公会邀请失败",
      done: () => setInviteName(""),
    });
  };
  const leave = (): void =>
    run({ call: () => leaveGuild(token, characterId), toast: () => ["你已退出当前公会", "info"], fallback: "退出公会失败" });
  const disband = (): void =>
    run({
      call: () => disbandGuild(token, characterId),
      toast: () => ["公会已解散", "info"],
      fallback: "解散公会失败",
      done: () => setConfirmingDisband(false),
    });

  return (
    <div className="flex flex-col gap-3">
      <section className={sectionClass}>
        <h3 className={sectionTitleClass}>公会公告（MOTD）</h3>
        <p className="text-xs text-slate-400">聊天框选择「公会」频道即可跨地图分线与全会成员对话</p>
        {manager ? (
          <OneFieldForm
            value={motdDraft}
            onChange={onMotdDraft}
            maxLength={mottoMax}
            placeholder="编辑公会每日公告…"
            submitLabel="保存公告"
            disabled={busy}
            onSubmit={saveMotd}
          />
        ) : (
          <p className="text-slate-300">{guild.motto === "" ? "会长暂未设置公会公告。" : guild.motto}</p>
        )}
        {manager ? (
          <OneFieldForm
            value={inviteName}
            onChange={setInviteName}
            maxLength={nameMax}
            placeholder="输入目标角色名邀请入会"
            submitLabel="邀请入会"
            disabled={busy || inviteName.trim() === ""}
            onSubmit={invite}
          />
        ) : null}
      </section>

      <section className={sectionClass}>
        <h3 className={sectionTitleClass}>
          公会成员（{guild.memberCount}/{guild.maxMembers}）
        </h3>
        <ul className="flex flex-col gap-1">
          {guild.members.map((member) => (
            <MemberRow
              key={member.characterId}
              {...{ token, characterId, busy, run }}
              member={member}
              viewerRole={guild.myRole}
            />
          ))}
        </ul>
      </section>

      <footer className="flex flex-wrap items-center justify-end gap-2">
        {guild.myRole !== "leader" ? (
          <button type="button" className={dangerButtonClass} disabled={busy} onClick={leave}>
            退出公会
          </button>
        ) : confirmingDisband ? (
          <>
            <span className="text-sm text-rose-200">确认解散公会？此操作不可撤销。</span>
            <button type="button" className={dangerButtonClass} disabled={busy} onClick={disband}>
              确认解散
            </button>
            <button type="button" className={buttonClass} onClick={() => setConfirmingDisband(false)}>
              取消
            </button>
          </>
        ) : (
          <button type="button" className={dangerButtonClass} onClick={() => setConfirmingDisband(true)}>
            解散公会
          </button>
        )}
      </footer>
    </div>
  );
}

const mayKick = (viewer: GuildRole, member: GuildRole): boolean =>
  (viewer === "leader" && member !== "leader") || (viewer === "officer" && member === "member");

function MemberRow({
  token,
  characterId,
  busy,
  run,
  member,
  viewerRole,
}: DialogActionProps & { member: GuildMember; viewerRole: GuildRole }) {
  const own = member.characterId === characterId;
  const name = member.characterName;
  const setRole = (role: AssignableGuildRole): void =>
    run({
      call: () => setGuildMemberRole(token, characterId, member.characterId, role),
      toast: () => [`已将「${name}」设为${guildRoleLabels[role]}`, "success"],
      fallback: "调整职位失败",
    });
  const transfer = (): void =>
    run({
      call: () => transferGuildLeader(token, characterId, member.characterId),
      toast: () => [`已将会长职务转让给「${name}」`, "success"],
      fallback: "转让会长失败",
    });
  const kick = (): void =>
    run({
      call: () => kickGuildMember(token, characterId, member.characterId),
      toast: () => [`已将「${name}」移出公会`, "info"],
      fallback: "移除成员失败",
    });

  return (
    <li className={rowClass}>
      <OnlineDot online={member.online} />
      <span className="font-medium">{name}</span>
      <span className="rounded-full bg-indigo-900/70 px-2 py-0.5 text-xs">{guildRoleLabels[member.role]}</span>
      <span className="text-xs text-slate-400">{locationText(member)}</span>
      {own ? null : (
        <span className="ml-auto flex flex-wrap gap-1">
          {viewerRole === "leader" ? (
            <>
              {member.role === "officer" ? (
                <button type="button" className={buttonClass} disabled={busy} onClick={() => setRole("member")}>
                  降为成员
                </button>
              ) : (
                <button type="button" className={buttonClass} disabled={busy} onClick={() => setRole("officer")}>
                  升为副会长
                </button>
              )}
              <button type="button" className={buttonClass} disabled={busy} onClick={transfer}>
                转让会长
              </button>
            </>
          ) : null}
          {mayKick(viewerRole, member.role) ? (
            <button type="button" className={dangerButtonClass} disabled={busy} onClick={kick}>
              踢出
            </button>
          ) : null}
        </span>
      )}
    </li>
  );
}

interface NoGuildViewProps extends DialogActionProps {
  createCost: number;
  currentGold: number | undefined;
  invites: readonly GuildInvite[];
}

const labelClass = "flex flex-col gap-1 text-xs text-slate-300";

function NoGuildView({ token, characterId, busy, run, createCost, currentGold, invites }: NoGuildViewProps) {
  const [name, setName] = useState("");
  const [tag, setTag] = useState("");
  const [motto, setMotto] = useState("");
  const ready = name.trim().length >= 2 && tag.trim().length >= 2;

  const create = (event: FormEvent): void => {
    event.preventDefault();
    if (!ready) return;
    run({
      call: () =>
        createGuild(token, characterId, { name: name.trim(), tag: tag.trim().toUpperCase(), motto: motto.trim() }),
      toast: (answer) => [`已创建公会 [${answer.tag}] ${answer.name}（剩余金币 ${answer.remainingGold}）`, "success"],
      fallback: "创建公会失败",
      done: () => {
        setName("");
        setTag("");
        setMotto("");
      },
    });
  };
  const respond = (invite: GuildInvite, action: GuildInviteAction): void =>
    run({
      call: () => respondGuildInvite(token, characterId, invite.inviteId, action),
      toast: () =>
        action === "accept"
          ? [`已加入公会「${invite.guildName}」`, "success"]
          : [`已拒绝公会「${invite.guildName}」的邀请`, "info"],
      fallback: "处理公会邀请失败",
    });

  return (
    <div className="grid gap-3 md:grid-cols-2">
      <form onSubmit={create} className={sectionClass}>
        <h3 className={`${sectionTitleClass} flex flex-wrap items-center gap-2`}>
          创建新公会
          <span className="rounded-full bg-amber-900/60 px-2 py-0.5 text-xs font-normal text-amber-200">
            费用：{grouped(createCost)} 金币{currentGold === undefined ? "" : `（持有 ${grouped(currentGold)}）`}
          </span>
        </h3>
        <label className={labelClass}>
          公会名称（2～24 字符）
          <TextField value={name} onChange={setName} maxLength={guildNameMax} placeholder="例如：corvin镇冒险团" />
        </label>
        <label className={labelClass}>
          公会短标（2～4 位英文字母/数字，如 VLM）
          <TextField value={tag} onChange={(typed) => setTag(typed.toUpperCase())} maxLength={guildTagMax} placeholder="VLM" />
        </label>
        <label className={labelClass}>
          初始公会公告（MOTD，可选）
          <textarea
            value={motto}
            rows={2}
            maxLength={mottoMax}
            onChange={(event) => setMotto(event.target.value)}
            placeholder="欢迎加入，友好交流！"
            className={inputClass}
          />
        </label>
        <button type="submit" disabled={busy || !ready} className={primaryButtonClass}>
          支付 {grouped(createCost)} 金币并创建公会
        </button>
      </form>

      <section className={sectionClass}>
        <h3 className={sectionTitleClass}>收到的公会邀请 ({invites.length})</h3>
        {invites.length === 0 ? (
          <p className="text-slate-400">暂无待处理的公会邀请</p>
        ) : (
          invites.map((invite) => (
            <div key={invite.inviteId} className="flex flex-col gap-1 rounded-md border border-slate-800 bg-slate-900 p-2">
              <span className="font-medium">
                [{invite.guildTag}] {invite.guildName}
              </span>
              <span className="text-xs text-slate-400">邀请人：{invite.inviterCharacterName}</span>
              <AnswerButtons acceptLabel="接受加入" busy={busy} onAnswer={(action) => respond(invite, action)} />
            </div>
          ))
        )}
      </section>
    </div>
  );
}
