/** Species rows and sprites as the index and the trainer card show them. */
import { offlineGameDatabase, type SpeciesRecord } from "./offlineGameDatabase";

/** The embedded row of a species id, if the table has one. */
export function speciesRow(id: number): SpeciesRecord | undefined {
  const key = String(id);
  return Object.hasOwn(offlineGameDatabase.species, key) ? offlineGameDatabase.species[key] : undefined;
}

/** The battle sprite's cache path; the image is requested whatever the cache state. */
export function battleSpritePath(id: number): string {
  return `sprites/battle/${id}_front.webp`;
}
