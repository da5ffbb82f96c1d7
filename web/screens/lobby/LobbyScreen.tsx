/** The online route before the world: the login card, or the lobby with its characters. */
import { AuthCard } from "./AuthCard";
import { CharacterCard } from "./CharacterCard";
import { CreateCharacterForm } from "./CreateCharacterForm";
import { DeleteCharacterDialog } from "./DeleteCharacterDialog";
import { secondaryButton } from "../../ui/FormField";
import { canDeleteCharacter, freeCharacterSlots, maxChannelId, maxCharactersPerAccount, minChannelId } from "./lobbyRules";
import { LoginQueueBanner } from "./LoginQueueBanner";
import { ServerStatusPanel } from "./ServerStatusPanel";
import type { AccountControl } from "./useAccount";
import type { EndpointInForce } from "./useEndpointInForce";
import type { LobbyControl } from "./useLobby";

export interface LobbyScreenProps {
  account: AccountControl;
  lobby: LobbyControl;
  endpoint: EndpointInForce;
}

function AccountBar({ account, lobby }: Omit<LobbyScreenProps, "endpoint">) {
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-lg border border-slate-800 bg-slate-900/70 px-4 py-3 text-sm text-slate-200">
      <span>
        已登录账号：{account.account?.username}（角色权限：{account.account?.role}）· 角色槽位 {account.characters.length}/
        {maxCharactersPerAccount}
      </span>
      <label className="ml-auto flex items-center gap-2 text-xs text-slate-300">
        首选分线
        <input
          type="number"
          min={minChannelId}
          max={maxChannelId}
          value={lobby.preferredChannel}
          onChange={(event) => lobby.setPreferredChannel(event.target.value)}
          className="w-16 rounded-md border border-slate-700 bg-slate-950 px-2 py-1 text-sm text-slate-100"
        />
      </label>
      <button type="button" className={secondaryButton} onClick={lobby.logout}>
        退出账号
      </button>
    </div>
  );
}

function Lobby({ account, lobby }: Omit<LobbyScreenProps, "endpoint">) {
  const anyEntering = lobby.enteringCharacterId !== undefined;
  const freeSlots = freeCharacterSlots(account.characters);
  return (
    <div className="flex flex-col gap-4">
      <ServerStatusPanel
        status={lobby.serverStatus}
        loading={lobby.statusLoading}
        preferredChannel={lobby.preferredChannel}
        onRefresh={lobby.refreshStatus}
        onChooseChannel={lobby.choosePreferredChannel}
      />
      {lobby.queueWait !== undefined && <LoginQueueBanner wait={lobby.queueWait} onCancel={lobby.cancelQueue} />}
      <AccountBar account={account} lobby={lobby} />
      <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-3">
        {account.characters.map((character) => (
          <CharacterCard
            key={character.id}
            character={character}
            active={character.id === account.activeCharacterId}
            entering={character.id === lobby.enteringCharacterId}
            anyEntering={anyEntering}
            deletable={canDeleteCharacter(character, account.activeCharacterId, anyEntering)}
            onEnter={() => lobby.enterCharacter(character)}
            onDelete={() => lobby.openDeletion(character)}
          />
        ))}
        {freeSlots > 0 && (
          <CreateCharacterForm
            freeSlots={freeSlots}
            name={lobby.newCharacterName}
            rivalName={lobby.rivalName}
            avatar={lobby.avatar}
            creating={lobby.creating}
            onNameChange={lobby.setNewCharacterName}
            onRivalNameChange={lobby.setRivalName}
            onAvatarChange={lobby.setAvatar}
            onSubmit={lobby.createCharacter}
          />
        )}
      </div>
      {lobby.deletionTarget !== undefined && (
        <DeleteCharacterDialog
          character={lobby.deletionTarget}
          confirmationText={lobby.confirmationText}
          deleting={lobby.deleting}
          onConfirmationChange={lobby.setConfirmationText}
          onConfirm={lobby.confirmDeletion}
          onClose={lobby.closeDeletion}
        />
      )}
    </div>
  );
}

export function LobbyScreen({ account, lobby, endpoint }: LobbyScreenProps) {
  return (
    <section aria-label="velmora大世界联机" className="flex flex-col gap-4">
      {account.token === undefined || account.account === undefined ? (
        <AuthCard
          account={account}
          endpoint={endpoint}
          onSubmit={lobby.submitAuth}
          onSaveEndpoint={lobby.saveEndpoint}
          onResetEndpoint={lobby.resetEndpoint}
        />
      ) : (
        <Lobby account={account} lobby={lobby} />
      )}
    </section>
  );
}
