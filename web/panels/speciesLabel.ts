/** Species as the panels show them: "#" and the id in three digits, names from the embedded table. */
import { offlineGameDatabase, type SpeciesRecord } from "../data/offlineGameDatabase";

export function speciesNumber(id: number): string {
  return `#${String(id).padStart(3, "0")}`;
}

/** The embedded row of a species id, if the table has one. */
export function speciesRow(id: number): SpeciesRecord | undefined {
  const key = String(id);
  return Object.hasOwn(offlineGameDatabase.species, key) ? offlineGameDatabase.species[key] : undefined;
}

/** The battle sprite's cache path; the image is requested whatever the cache state. */
export function battleSpritePath(id: number): string {
  return `sprites/battle/${id}_front.webp`;
}
