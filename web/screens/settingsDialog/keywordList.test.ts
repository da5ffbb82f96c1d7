import { describe, expect, it } from "vitest";
import { keywordText, parseKeywordText } from "./keywordList";

const long = "长".repeat(33);
const many = Array.from({ length: 30 }, (_, i) => `k${i}`);

describe("the keyword text", () => {
  it.each([
    ["commas, a full-width comma and line feeds with blanks", " 闪光 ,grisk道馆 ，\n\n zibbet\nzz ", ["闪光", "grisk道馆", "zibbet", "zz"]],
    ["runs of separators and blank pieces", ",,， \n ,a,,", ["a"]],
    ["a piece of 33 characters dropped, one of 32 kept", `${long},${"长".repeat(32)}`, ["长".repeat(32)]],
    ["only the first 24 pieces", many.join(","), many.slice(0, 24)],
    ["nothing", "", []],
  ])("splits %s", (_, text, keywords) => {
    expect(parseKeywordText(text)).toEqual(keywords);
  });

  it("shows the stored keywords joined by a comma and a space, and reads them back", () => {
    const text = keywordText(["闪光", "grisk道馆"]);
    expect(text).toBe("闪光, grisk道馆");
    expect(parseKeywordText(text)).toEqual(["闪光", "grisk道馆"]);
  });
});
