// A game data file imported with "?tables" (see vite.shared.mjs): one text per table.
declare module "*.json?tables" {
  const tables: Readonly<Record<string, string>>;
  export default tables;
}
