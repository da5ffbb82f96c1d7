/** The two screens of the root component. */
export type AppScreen = "rom_cache" | "online_lobby";
