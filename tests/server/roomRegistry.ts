/**
 * Which client sits in which stand-in room, and the log of everything clients sent. The control
 * interface reaches clients through it by session id.
 */
import type { Client, Room } from "@colyseus/core";

export type StandInRoomName = "world" | "battle";

export interface LoggedRoomMessage {
  readonly roomName: StandInRoomName;
  readonly roomId: string;
  readonly sessionId: string;
  readonly type: string | number;
  /** the body exactly as it arrived */
  readonly message: unknown;
}

/** A client leaving a room, for whatever reason; 4000 is a consented leave. */
export interface LoggedRoomLeave {
  readonly roomName: StandInRoomName;
  readonly roomId: string;
  readonly sessionId: string;
  readonly code: number | undefined;
}

export interface SeatedClient {
  readonly roomName: StandInRoomName;
  readonly room: Room;
  client: Client;
}

/** What the underlying WebSocket offers for an abrupt drop. */
interface TerminableSocket {
  terminate(): void;
}

export class RoomRegistry {
  readonly log: LoggedRoomMessage[] = [];
  readonly leaves: LoggedRoomLeave[] = [];
  private readonly seats = new Map<string, SeatedClient>();

  seat(roomName: StandInRoomName, room: Room, client: Client): void {
    this.seats.set(client.sessionId, { roomName, room, client });
  }

  /** A resumed client replaces its old connection under the same session id. */
  reseat(client: Client): void {
    const seated = this.seats.get(client.sessionId);
    if (seated) seated.client = client;
  }

  /** The client left its room; the leave is logged with its close code. */
  unseat(sessionId: string, code?: number): void {
    const seated = this.seats.get(sessionId);
    if (seated) this.leaves.push({ roomName: seated.roomName, roomId: seated.room.roomId, sessionId, code });
    this.seats.delete(sessionId);
  }

  record(roomName: StandInRoomName, room: Room, client: Client, type: string | number, message: unknown): void {
    this.log.push({ roomName, roomId: room.roomId, sessionId: client.sessionId, type, message });
  }

  /** The seated clients, oldest first. */
  list(): { sessionId: string; roomName: StandInRoomName; roomId: string }[] {
    return [...this.seats].map(([sessionId, seated]) => ({ sessionId, roomName: seated.roomName, roomId: seated.room.roomId }));
  }

  find(sessionId: string): SeatedClient {
    const seated = this.seats.get(sessionId);
    if (!seated) throw new Error(`no client with session ${sessionId}`);
    return seated;
  }

  /** The most recently seated client of a room type. */
  latest(roomName: StandInRoomName): SeatedClient {
    const found = [...this.seats.values()].filter((seated) => seated.roomName === roomName).at(-1);
    if (!found) throw new Error(`no client in a ${roomName} room`);
    return found;
  }

  send(sessionId: string, type: string, message?: unknown): void {
    this.find(sessionId).client.send(type, message);
  }

  /** Ends the client's connection with a close code (4000 is a consented leave). */
  close(sessionId: string, code: number, reason?: string): void {
    this.find(sessionId).client.leave(code, reason);
  }

  /** Cuts the connection without a close frame: the client sees 1006 and may resume. */
  drop(sessionId: string): void {
    (this.find(sessionId).client.ref as unknown as TerminableSocket).terminate();
  }
}
