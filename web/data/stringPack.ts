/** A user string pack: display-name overrides of one locale. */
import { z } from "zod";
import { enumeration, onFirstUse, record, text, type EnumValue, type RecordOf } from "../protocol/receipt";

export const StringPackLocale = enumeration(["zh-Hans", "en"]);
export type StringPackLocale = EnumValue<typeof StringPackLocale>;

const names = z.record(z.string(), text({ min: 1, max: 64 }));

export const stringPackSchema = onFirstUse(() => record({
  packName: text({ min: 1, max: 64 }),
  locale: StringPackLocale.schema,
  overrides: record({
    species: names.optional(),
    moves: names.optional(),
    abilities: names.optional(),
    items: names.optional(),
    systemMessages: z.record(z.string(), text({ min: 1, max: 256 })).optional(),
  }),
}));
export type StringPack = RecordOf<typeof stringPackSchema>;
