/** The chat keyword list as the settings dialog edits it: one line of text. */

const keywordLimit = 24;
const keywordMaxLength = 32;

/** The stored keywords as the dialog's text. */
export function keywordText(keywords: readonly string[]): string {
  return keywords.join(", ");
}

/**
 * Splits at every run of commas (ASCII or full-width) and line feeds; keeps the trimmed pieces of
 * 1 to 32 characters, the first 24 of them.
 */
export function parseKeywordText(text: string): string[] {
  return text
    .split(/[,，\n]+/)
    .map((piece) => piece.trim())
    .filter((piece) => piece.length >= 1 && piece.length <= keywordMaxLength)
    .slice(0, keywordLimit);
}
