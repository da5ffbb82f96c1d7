/** The texts drawn over characters: name labels and chat bubbles. */

const bubbleMaxCodePoints = 26;

/** A player's name label: marked and tinted while in battle, the local player's in yellow. */
export function playerLabel(
  player: { name: string; battleMode: string },
  local: boolean,
): { text: string; color: string } {
  if (player.battleMode !== "none") return { text: `[对战] ${player.name}`, color: "#fda4af" };
  return { text: player.name, color: local ? "#fde047" : "#e2e8f0" };
}

/** A bubble keeps its first 26 code points; emoji count as one each. */
export function bubbleText(text: string): string {
  const points = Array.from(text);
  return points.length > bubbleMaxCodePoints ? `${points.slice(0, bubbleMaxCodePoints).join("")}…` : text;
}
