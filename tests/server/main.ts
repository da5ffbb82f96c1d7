/**
 * Runs the stand-in game server on its own, for browser suites and trying the client by hand:
 *
 *   npm run stand-in            (port 34001, the client's default address)
 *   npx tsx tests/server/main.ts [--port N] [--keep]    (port 0: an ephemeral one)
 *
 * With --keep it remembers what clients do (accounts, characters, chat, battles played out by the
 * actions sent), for trying the program by hand; without it every answer is a fixture's.
 * Listens on 127.0.0.1 only, prints one JSON line {"httpBaseUrl", "wsBaseUrl", "controlUrl"} once
 * it accepts connections, and stops on SIGINT or SIGTERM.
 */
import { parseArgs } from "node:util";
import { startStandInServer } from "./standInServer";

const { values } = parseArgs({ options: { port: { type: "string", default: "34001" }, keep: { type: "boolean", default: false } } });
const server = await startStandInServer({ port: Number(values.port), keep: values.keep });
process.stdout.write(`${JSON.stringify({ httpBaseUrl: server.httpBaseUrl, wsBaseUrl: server.wsBaseUrl, controlUrl: server.controlUrl })}\n`);

const stop = () => {
  server.stop().then(
    () => process.exit(0),
    () => process.exit(1),
  );
};
process.once("SIGINT", stop);
process.once("SIGTERM", stop);
