/** Friends, friend requests and the block list, managed through the game server's REST interface. */
import { useState, type FormEvent, type ReactNode } from "react";
import {
  blockCharacter,
  fetchSocialOverview,
  removeFriend,
  respondFriendRequest,
  sendFriendRequest,
  unblockCharacter,
} from "../../net/restClient";
import type { ToastTone } from "../../net/worldSessionTypes";
import type { BlockEntry, FriendEntry, FriendRequest, FriendRequestAction, SocialOverview } from "../../protocol/social";
import { PixelIcon } from "../../ui/PixelIcon";
import { locationText } from "../../data/locationText";
import {
  AnswerButtons,
  buttonClass,
  dangerButtonClass,
  ErrorBanner,
  OneFieldForm,
  OnlineDot,
  PanelDialog,
  rowClass,
  TextField,
  TitleChip,
} from "../../ui/PanelDialog";
import type { ToastCallback } from "../../ui/panelFeedback";
import { useOverviewDialog, type DialogActionProps } from "../../ui/useOverviewDialog";

export type SocialTab = "friends" | "requests" | "blocks";

export interface SocialPanelProps {
  accessToken: string;
  characterId: string;
  initialOverview?: SocialOverview;
  initialTab?: SocialTab;
  onOverviewSynced: (overview: SocialOverview) => void;
  onStartWhisper?: (characterName: string) => void;
  onToast?: ToastCallback;
  onClose: () => void;
}

/** A display cap only; the panel enforces no limit. */
const listCap = 100;
const nameMax = 16;
const reasonMax = 120;

const requestAnswers: Readonly<Record<FriendRequestAction, { text: (name: string) => string; tone: ToastTone }>> = {
  accept: { text: (name) => `已同意「${name}」的好友申请`, tone: "info" },
  decline: { text: (name) => `已拒绝「${name}」的好友申请`, tone: "info" },
  cancel: { text: (name) => `已撤回发给「${name}」的好友申请`, tone: "info" },
};

export function SocialPanel(props: SocialPanelProps) {
  const { accessToken: token, characterId } = props;
  const [tab, setTab] = useState<SocialTab>(props.initialTab ?? "friends");
  const dialog = useOverviewDialog<SocialOverview>({
    initial: props.initialOverview,
    load: () => fetchSocialOverview(token, characterId),
    loadFallback: "加载社交列表失败",
    onLoaded: props.onOverviewSynced,
    onToast: props.onToast,
  });
  const { overview, loading, busy, run } = dialog;

  const respond = (request: FriendRequest, action: FriendRequestAction): void =>
    run({
      call: () => respondFriendRequest(token, characterId, request.requestId, action),
      toast: () => [requestAnswers[action].text(request.characterName), requestAnswers[action].tone],
      fallback: "处理好友申请失败",
    });

  const tabs: readonly (readonly [SocialTab, ReactNode])[] = [
    ["friends", `好友列表 (${overview?.friends.length ?? 0})`],
    [
      "requests",
      <>
        好友申请
        {(overview?.incomingRequests.length ?? 0) > 0 ? (
          <span className="ml-1 rounded-full bg-rose-600 px-1.5 text-xs text-white">{overview?.incomingRequests.length}</span>
        ) : null}
      </>,
    ],
    ["blocks", `黑名单 (${overview?.blocks.length ?? 0}/${listCap})`],
  ];

  return (
    <PanelDialog
      label="好友与黑名单"
      title={
        <>
          <PixelIcon kind="friends" size={18} />
          好友与黑名单（V）
        </>
      }
      titleExtra={
        overview === undefined ? null : (
          <TitleChip>
            好友 {overview.friends.length}/{listCap}
          </TitleChip>
        )
      }
      refresh={{ onRefresh: dialog.reload, disabled: loading || busy }}
      closeLabel="关闭好友与黑名单"
      widthClass="max-w-2xl"
      onClose={props.onClose}
    >
      <div role="tablist" className="flex gap-1 border-b border-slate-800 pb-2">
        {tabs.map(([value, label]) => (
          <button
            key={value}
            type="button"
            role="tab"
            aria-selected={tab === value}
            onClick={() => setTab(value)}
            className={`${buttonClass} flex items-center ${tab === value ? "border-sky-400 bg-sky-900/60" : ""}`}
          >
            {label}
          </button>
        ))}
      </div>
      <ErrorBanner text={dialog.error} />
      {overview === undefined ? (
        loading ? <p className="text-sm text-slate-400">正在加载社交关系…</p> : null
      ) : tab === "friends" ? (
        <FriendsTab
          {...{ token, characterId, busy, run }}
          friends={overview.friends}
          onStartWhisper={
            props.onStartWhisper === undefined
              ? undefined
              : (name) => {
                  props.onStartWhisper?.(name);
                  props.onClose();
                }
          }
        />
      ) : tab === "requests" ? (
        <RequestsTab overview={overview} busy={busy} respond={respond} />
      ) : (
        <BlocksTab {...{ token, characterId, busy, run }} blocks={overview.blocks} />
      )}
    </PanelDialog>
  );
}

function FriendsTab({
  token,
  characterId,
  busy,
  run,
  friends,
  onStartWhisper,
}: DialogActionProps & { friends: readonly FriendEntry[]; onStartWhisper: ((name: string) => void) | undefined }) {
  const [name, setName] = useState("");
  const add = (): void => {
    const targetCharacterName = name.trim();
    if (targetCharacterName === "") return;
    run({
      call: () => sendFriendRequest(token, characterId, { targetCharacterName }),
      toast: (answer) => [
        answer.status === "accepted"
          ? `与「${answer.targetCharacterName}」互加好友成功`
          : `已向「${answer.targetCharacterName}」发送好友申请`,
        "success",
      ],
      fallback: "发送好友申请失败",
      done: () => setName(""),
    });
  };
  const remove = (friend: FriendEntry): void =>
    run({
      call: () => removeFriend(token, characterId, friend.characterId),
      toast: () => [`已将「${friend.characterName}」从好友列表移除`, "info"],
      fallback: "移除好友失败",
    });

  return (
    <div className="flex flex-col gap-2">
      <OneFieldForm
        value={name}
        onChange={setName}
        maxLength={nameMax}
        placeholder="输入角色名发送好友申请"
        submitLabel="添加好友"
        disabled={busy || name.trim() === ""}
        onSubmit={add}
      />
      {friends.length === 0 ? (
        <p className="text-sm text-slate-400">暂无好友。可输入对方角色名或点击同屏玩家菜单添加好友。</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {friends.map((friend) => (
            <li key={friend.characterId} className={rowClass}>
              <OnlineDot online={friend.online} />
              <span className="font-medium">{friend.characterName}</span>
              <span className="text-xs text-slate-400">{locationText(friend)}</span>
              <span className="ml-auto flex gap-1">
                {onStartWhisper === undefined ? null : (
                  <button
                    type="button"
                    className={buttonClass}
                    disabled={!friend.online}
                    onClick={() => onStartWhisper(friend.characterName)}
                  >
                    私聊
                  </button>
                )}
                <button type="button" className={dangerButtonClass} disabled={busy} onClick={() => remove(friend)}>
                  移除
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

/** "2025-01-02 03:04" from an ISO time. */
const requestTime = (iso: string): string => iso.slice(0, 16).replace("T", " ");

function RequestsTab({
  overview,
  busy,
  respond,
}: {
  overview: SocialOverview;
  busy: boolean;
  respond: (request: FriendRequest, action: FriendRequestAction) => void;
}) {
  const { incomingRequests: incoming, outgoingRequests: outgoing } = overview;
  return (
    <div className="flex flex-col gap-3 text-sm">
      <section className="flex flex-col gap-1">
        <h3 className="font-semibold">收到的好友申请 ({incoming.length})</h3>
        {incoming.length === 0 ? (
          <p className="text-slate-400">暂无待处理的好友申请</p>
        ) : (
          incoming.map((request) => (
            <div key={request.requestId} className={rowClass}>
              <span className="font-medium">{request.characterName}</span>
              <span className="text-xs text-slate-400">申请时间：{requestTime(request.createdAtIso)}</span>
              <span className="ml-auto">
                <AnswerButtons acceptLabel="同意" busy={busy} onAnswer={(action) => respond(request, action)} />
              </span>
            </div>
          ))
        )}
      </section>
      <section className="flex flex-col gap-1">
        <h3 className="font-semibold">发出的好友申请 ({outgoing.length})</h3>
        {outgoing.length === 0 ? (
          <p className="text-slate-400">暂无已发出且待回应的申请</p>
        ) : (
          outgoing.map((request) => (
            <div key={request.requestId} className={rowClass}>
              <span className="font-medium">{request.characterName}</span>
              <span className="text-xs text-slate-400">等待对方同意</span>
              <button
                type="button"
                className={`${buttonClass} ml-auto`}
                disabled={busy}
                onClick={() => respond(request, "cancel")}
              >
                撤回
              </button>
            </div>
          ))
        )}
      </section>
    </div>
  );
}

function BlocksTab({ token, characterId, busy, run, blocks }: DialogActionProps & { blocks: readonly BlockEntry[] }) {
  const [name, setName] = useState("");
  const [reason, setReason] = useState("");
  const block = (event: FormEvent): void => {
    event.preventDefault();
    const targetCharacterName = name.trim();
    if (targetCharacterName === "") return;
    run({
      call: () => blockCharacter(token, characterId, { targetCharacterName, reason: reason.trim() }),
      toast: (answer) => [`已将「${answer.blockedCharacterName}」加入黑名单`, "info"],
      fallback: "拉黑玩家失败",
      done: () => {
        setName("");
        setReason("");
      },
    });
  };
  const unblock = (entry: BlockEntry): void =>
    run({
      call: () => unblockCharacter(token, characterId, entry.blockedCharacterId),
      toast: () => [`已将「${entry.blockedCharacterName}」移出黑名单`, "success"],
      fallback: "解除拉黑失败",
    });

  return (
    <div className="flex flex-col gap-2 text-sm">
      <form onSubmit={block} className="flex flex-wrap gap-2">
        <TextField value={name} onChange={setName} maxLength={nameMax} placeholder="目标角色名" />
        <TextField value={reason} onChange={setReason} maxLength={reasonMax} placeholder="拉黑原因（可选）" />
        <button type="submit" disabled={busy || name.trim() === ""} className={dangerButtonClass}>
          加入黑名单
        </button>
      </form>
      <p className="text-xs text-slate-400">
        加入黑名单后将自动解除好友关系，并由服务端硬拦截双方之间的私聊、好友申请、公会邀请与切磋请求。
      </p>
      {blocks.length === 0 ? (
        <p className="text-slate-400">黑名单为空</p>
      ) : (
        blocks.map((entry) => (
          <div key={entry.blockedCharacterId} className={rowClass}>
            <span className="font-medium">{entry.blockedCharacterName}</span>
            <span className="text-xs text-slate-400">
              原因：{entry.reason === "" ? "未填写" : entry.reason} · 日期：{entry.createdAtIso.slice(0, 10)}
            </span>
            <button type="button" className={`${buttonClass} ml-auto`} disabled={busy} onClick={() => unblock(entry)}>
              解除拉黑
            </button>
          </div>
        ))
      )}
    </div>
  );
}
