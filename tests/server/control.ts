/**
 * The stand-in's control interface over loopback HTTP, for tests in another process (browser
 * suites): "POST /__control/{command}" with a JSON body of arguments, answered with JSON. Every
 * command calls the in-process interface of the same name.
 */
import type { ScriptedAnswer, StandInControl } from "./standInServer";
import type { RestAnswer } from "./restRoutes";
import type { WorldPlayerFields } from "./worldRoom";

export const controlPathPrefix = "/__control/";

type Args = Readonly<Record<string, unknown>>;

const text = (args: Args, key: string): string | undefined => (typeof args[key] === "string" ? (args[key] as string) : undefined);
const number = (args: Args, key: string): number | undefined => (typeof args[key] === "number" ? (args[key] as number) : undefined);
const record = (args: Args, key: string): Args | undefined =>
  typeof args[key] === "object" && args[key] !== null && !Array.isArray(args[key]) ? (args[key] as Args) : undefined;
const required = <T>(value: T | undefined, key: string): T => {
  if (value === undefined) throw new Error(`missing argument ${key}`);
  return value;
};

/** The commands by name; each returns the JSON to answer with. */
const commands = new Map<string, (control: StandInControl, args: Args) => unknown>([
  ["sessions", (control) => control.sessions()],
  ["messages", (control) => control.roomMessages],
  ["leaves", (control) => control.roomLeaves],
  ["requests", (control) => control.requests.map(({ method, url, bodyText }) => ({ method, url, bodyText }))],
  ["push", (control, args) => control.push(required(text(args, "type"), "type"), args.message, text(args, "sessionId"))],
  ["close", (control, args) => control.close(required(number(args, "code"), "code"), text(args, "reason"), text(args, "sessionId"))],
  ["drop", (control, args) => control.drop(text(args, "sessionId"))],
  ["kick", (control, args) => control.kick(text(args, "sessionId"))],
  ["add-player", (control, args) => control.addPlayer(required(args.player as WorldPlayerFields | undefined, "player"), text(args, "sessionId"))],
  [
    "transfer",
    (control, args) =>
      control.transfer(
        required(text(args, "targetMapId"), "targetMapId"),
        { includeBundle: args.includeBundle !== false, spawnX: number(args, "spawnX"), spawnY: number(args, "spawnY") },
        text(args, "sessionId"),
      ),
  ],
  ["start-battle", (control, args) => control.startBattle(text(args, "sessionId"), record(args, "change"))],
  ["finish-battle", (control, args) => control.finishBattle(text(args, "sessionId"), args.close !== false)],
  ["script", (control, args) => control.script(...((args.answers as ScriptedAnswer[] | undefined) ?? []))],
  ["script-world-entry", (control, args) => control.scriptWorldEntry(...((args.answers as never[] | undefined) ?? []))],
  ["set-server-full", (control, args) => control.setServerFull(args.full === true)],
  ["withhold-world-ready", (control, args) => control.withholdWorldReady(args.withheld !== false)],
  ["set-content-hash", (control, args) => control.maps.setContentHash(required(text(args, "mapId"), "mapId"), required(text(args, "contentHash"), "contentHash"))],
  [
    "resize-map",
    (control, args) =>
      control.maps.resize(required(text(args, "mapId"), "mapId"), required(number(args, "width"), "width"), required(number(args, "height"), "height")),
  ],
  [
    "refuse-map",
    (control, args) =>
      control.maps.refuse(required(text(args, "mapId"), "mapId"), { status: number(args, "status") ?? 503, json: args.json }),
  ],
  ["reset", (control) => control.reset()],
]);

/** Runs one command; an unknown command is 404, a failing one 400 with its message. */
export async function runControlCommand(control: StandInControl, name: string, args: unknown): Promise<RestAnswer> {
  const command = commands.get(name);
  if (!command) return { status: 404, json: { error: `unknown command ${name}` } };
  try {
    const result = await command(control, typeof args === "object" && args !== null ? (args as Args) : {});
    return { status: 200, json: result ?? null };
  } catch (error) {
    return { status: 400, json: { error: error instanceof Error ? error.message : String(error) } };
  }
}
