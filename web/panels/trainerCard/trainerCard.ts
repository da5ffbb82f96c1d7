/** Play time and the favourite-species field of the trainer card. */

export function formatPlayTime(seconds: number): string {
  const total = Number.isFinite(seconds) ? Math.max(0, Math.floor(seconds)) : 0;
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = total % 60;
  if (hours > 0) return `${hours} 小时 ${minutes} 分`;
  if (minutes > 0) return `${minutes} 分 ${rest} 秒`;
  return `${rest} 秒`;
}

export const favoriteDraftError = "展示精灵编号须为 1–649 之间的整数，或留空";

/** The favourite to send: null for an empty draft, the id for 1 to 649 in plain decimal, else undefined (refused). */
export function readFavoriteDraft(draft: string): number | null | undefined {
  const trimmed = draft.trim();
  if (trimmed === "") return null;
  if (!/^\d+$/.test(trimmed)) return undefined;
  const id = Number(trimmed);
  return id >= 1 && id <= 649 ? id : undefined;
}
