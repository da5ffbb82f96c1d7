/**
 * The account held by the page: the login and registration form, the access token (memory only),
 * the account, its characters and the active character id.
 */
import { useCallback, useMemo, useRef, useState } from "react";
import { listCharacters, loginAccount, registerAccount } from "../../net/restClient";
import type { Account, Character } from "../../protocol/account";
import type { FeedbackActions } from "../../ui/feedback";
import { errorMessage } from "./lobbyRules";

export type AuthFormMode = "login" | "register";

export interface AccountState {
  formMode: AuthFormMode;
  username: string;
  password: string;
  busy: boolean;
  token: string | undefined;
  account: Account | undefined;
  characters: Character[];
  activeCharacterId: string | null;
}

export interface AccountActions {
  setFormMode(mode: AuthFormMode): void;
  setUsername(text: string): void;
  setPassword(text: string): void;
  /** logs in or registers by the form mode, then reloads; a failure goes to the error banner */
  submit(): Promise<void>;
  /**
   * Reloads the account and characters with the token held; rejects on failure. An answer for a
   * token that was dropped or replaced meanwhile is dropped.
   */
  reload(): Promise<void>;
  setCharacters(characters: Character[]): void;
  /** forgets the token, the account, the characters and the active character id */
  forget(): void;
  /** the token held now, for callbacks that outlive a render */
  latestToken(): string | undefined;
}

export type AccountControl = AccountState & AccountActions;

const loggedOut: Pick<AccountState, "token" | "account" | "characters" | "activeCharacterId"> = {
  token: undefined,
  account: undefined,
  characters: [],
  activeCharacterId: null,
};

export function useAccount(feedback: FeedbackActions): AccountControl {
  const [state, setState] = useState<AccountState>({
    formMode: "login",
    username: "",
    password: "",
    busy: false,
    ...loggedOut,
  });
  const tokenRef = useRef<string | undefined>(undefined);
  const formRef = useRef(state);
  formRef.current = state;

  const reloadWith = useCallback(async (token: string) => {
    const answer = await listCharacters(token);
    if (tokenRef.current !== token) return;
    setState((s) => ({
      ...s,
      account: answer.account,
      characters: answer.characters,
      activeCharacterId: answer.activeCharacterId,
    }));
  }, []);

  const actions = useMemo<AccountActions>(
    () => ({
      setFormMode: (formMode) => setState((s) => ({ ...s, formMode })),
      setUsername: (username) => setState((s) => ({ ...s, username })),
      setPassword: (password) => setState((s) => ({ ...s, password })),
      submit: async () => {
        const { formMode, username, password } = formRef.current;
        feedback.clearError();
        setState((s) => ({ ...s, busy: true }));
        try {
          const authorise = formMode === "register" ? registerAccount : loginAccount;
          const answer = await authorise({ username, password });
          tokenRef.current = answer.accessToken;
          setState((s) => ({
            ...s,
            token: answer.accessToken,
            account: answer.account,
            characters: answer.characters,
            password: "",
          }));
          await reloadWith(answer.accessToken);
        } catch (error) {
          feedback.showError(errorMessage(error));
        } finally {
          setState((s) => ({ ...s, busy: false }));
        }
      },
      reload: async () => {
        const token = tokenRef.current;
        if (token !== undefined) await reloadWith(token);
      },
      setCharacters: (characters) => setState((s) => ({ ...s, characters })),
      forget: () => {
        tokenRef.current = undefined;
        setState((s) => ({ ...s, ...loggedOut }));
      },
      latestToken: () => tokenRef.current,
    }),
    [feedback, reloadWith],
  );

  return { ...state, ...actions };
}
