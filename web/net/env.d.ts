// Build-time address of the operator's public game server; both may be left unset.
interface ImportMetaEnv {
  readonly VITE_GAME_SERVER_HTTP_URL?: string;
  readonly VITE_GAME_SERVER_WS_URL?: string;
}
