/** Joining and leaving rooms with an end to every wait. */
import type { Room } from "@colyseus/sdk";
import { NetworkTimeoutError, roomJoinTimeoutMs, roomLeaveTimeoutMs, within } from "./timedFetch";

/**
 * Leaves a room with consent and waits for it, ignoring failures. A room whose connection is down
 * is not waited for: a resume under way ends in a leave, a failing one ends the room by itself. A
 * server that does not confirm the leave in time gets its connection closed instead.
 */
export async function leaveRoom(room: Room | undefined): Promise<void> {
  if (!room) return;
  room.reconnection.enabled = false;
  if (!room.connection?.isOpen) {
    // After the resumed room has flushed what was queued (a "logout" among it), not before.
    room.onReconnect(() => queueMicrotask(() => void room.leave(true).catch(() => undefined)));
    return;
  }
  try {
    await within(room.leave(true), roomLeaveTimeoutMs, () => room.connection.close());
  } catch {
    // a room that cannot be left cleanly is gone all the same
  }
}

/** The joined room, or a NetworkTimeoutError; a join that succeeds after giving up is left at once. */
export async function joinedWithin(joining: Promise<Room>): Promise<Room> {
  try {
    return await within(joining, roomJoinTimeoutMs);
  } catch (error) {
    if (error instanceof NetworkTimeoutError) joining.then((late) => leaveRoom(late), () => undefined);
    throw error;
  }
}
