/** Game-master commands: chat lines that begin with a verb, answered by "gm_command_result". */
import { z } from "zod";
import { enumeration, onFirstUse, record, text, uuid, type EnumValue, type RecordOf } from "./receipt";

export const gmCommandVerbs = enumeration(["//givevarn", "//giveitem", "//heal", "//tp", "//setgold"]);
export type GmCommandVerb = EnumValue<typeof gmCommandVerbs>;

/** Body of "gm_command_result". */
export const gmCommandResultSchema = onFirstUse(() => record({
  ok: z.boolean(),
  verb: text(),
  code: text(),
  message: text(),
  /** the server's audit record of the command */
  auditId: uuid().optional(),
}));
export type GmCommandResult = RecordOf<typeof gmCommandResultSchema>;
