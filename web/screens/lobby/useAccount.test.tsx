// @vitest-environment happy-dom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { authResponseFixture, characterListFixture } from "../../../tests/server/fixtures";
import { listCharacters, loginAccount, registerAccount } from "../../net/restClient";
import { mount, unmountAll } from "../../../tests/web/support/domHarness";
import { authResponseSchema, characterListResponseSchema, type CharacterListResponse } from "../../protocol/account";
import type { FeedbackActions } from "../../ui/feedback";
import { useAccount, type AccountControl } from "./useAccount";

vi.mock("../../net/restClient", () => ({ listCharacters: vi.fn(), loginAccount: vi.fn(), registerAccount: vi.fn() }));

const feedback: FeedbackActions = { showToast: vi.fn(), clearToast: vi.fn(), showError: vi.fn(), clearError: vi.fn() };
let account: AccountControl;
function Probe() {
  account = useAccount(feedback);
  return null;
}

const auth = authResponseSchema.parse(authResponseFixture());
const listed = (activeCharacterId: string | null) => characterListResponseSchema.parse({ ...characterListFixture(), activeCharacterId });
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

async function loggedIn() {
  vi.mocked(loginAccount).mockResolvedValue(auth);
  vi.mocked(listCharacters).mockResolvedValueOnce(listed(null));
  mount(<Probe />);
  act(() => account.setUsername("kesh_trainer"));
  act(() => account.setPassword("hunter22!"));
  await act(() => account.submit());
}

describe("the account", () => {
  afterEach(() => {
    unmountAll();
    vi.clearAllMocks();
  });

  it("a login stores the token, clears the password and reloads the characters with it", async () => {
    await loggedIn();
    expect(loginAccount).toHaveBeenCalledWith({ username: "kesh_trainer", password: "hunter22!" });
    expect(registerAccount).not.toHaveBeenCalled();
    expect(listCharacters).toHaveBeenCalledWith(auth.accessToken);
    expect(account).toMatchObject({ token: auth.accessToken, username: "kesh_trainer", password: "", busy: false, activeCharacterId: null });
    expect(account.characters.map((c) => c.name)).toEqual(["凯什_01"]);
  });

  it("a failed reload after a login keeps what the login stored and shows the message", async () => {
    vi.mocked(loginAccount).mockResolvedValue(auth);
    vi.mocked(listCharacters).mockRejectedValueOnce(new Error("访问令牌无效或已过期"));
    mount(<Probe />);
    await act(() => account.submit());
    expect(feedback.showError).toHaveBeenCalledWith("访问令牌无效或已过期");
    expect(account.token).toBe(auth.accessToken);
    expect(account.busy).toBe(false);
  });

  it("a reload that answers after the account was forgotten is dropped", async () => {
    await loggedIn();
    let answer: (value: CharacterListResponse) => void = () => undefined;
    vi.mocked(listCharacters).mockReturnValueOnce(new Promise((resolve) => void (answer = resolve)));
    let reloaded: Promise<void> = Promise.resolve();
    act(() => void (reloaded = account.reload()));
    act(() => account.forget());
    answer(listed(auth.characters[0]?.id ?? null));
    await act(() => reloaded);
    await settle();
    expect(account).toMatchObject({ token: undefined, account: undefined, characters: [], activeCharacterId: null });
  });
});
