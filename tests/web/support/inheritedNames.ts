/** Keys every plain object inherits: lookups by outside keys must treat them as absent. */
export const inheritedNames = ["constructor", "toString", "__proto__", "hasOwnProperty", "valueOf"] as const;
