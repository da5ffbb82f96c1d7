/** Constants shared with the game server. */

/** Host of the fallback game-server endpoint. */
export const defaultServerHost = "127.0.0.1";
/** Port of the fallback endpoint, for http and ws alike. */
export const defaultServerPort = 34001;
/** Close code (and "session_kicked" code) when a newer login of the same account takes the connection over. */
export const duplicateLoginCloseCode = 4001;
/** The only species a "claim_starter" may name, in the order the starter picker shows them. */
export const starterSpeciesIds = [1, 4, 7] as const;
export type StarterSpeciesId = (typeof starterSpeciesIds)[number];
/** Default rival name of a new character. */
export const defaultRivalName = "tarek";
/** The selectable starting regions. */
export const startingRegions = ["velmora"] as const;
export type StartingRegion = (typeof startingRegions)[number];
