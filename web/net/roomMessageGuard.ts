/**
 * The room library files message handlers in a plain object keyed by type, so a message whose type
 * names a member every object inherits ("constructor", "hasOwnProperty", …) finds that member
 * instead of a handler list and throws from inside the library, once per message. Its own API
 * cannot help: registering a handler under such a name throws the same way. So the table is given
 * no prototype; those types then reach the catch-all handler and are dropped as unknown ones.
 */
import type { Room } from "@colyseus/sdk";

interface HandlerTable {
  events?: unknown;
}

/** Call once per room, before its handlers are registered. */
export function guardMessageDispatch(room: Room): void {
  const table = (room as unknown as { onMessageHandlers?: HandlerTable }).onMessageHandlers;
  if (typeof table?.events !== "object" || table.events === null) return;
  table.events = Object.assign(Object.create(null) as object, table.events);
}
