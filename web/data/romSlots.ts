/** The five ROM slots as the import wizard shows them; the native slot table is the one that verifies. */
import knownDumps from "../../data/known-dumps.json";
import { enumeration, type EnumValue } from "../protocol/receipt";

export const RomFormat = enumeration(["gba", "nds"]);
export type RomFormat = EnumValue<typeof RomFormat>;

export const RomSlotId = enumeration([
  "slot1_tovasi",
  "slot2_quessen",
  "slot3_durn_sellor",
  "slot4_merrow_tallis",
  "slot5_ossery",
]);
export type RomSlotId = EnumValue<typeof RomSlotId>;

export const VerificationTier = enumeration(["verified_exact", "verified_compatible"]);
export type VerificationTier = EnumValue<typeof VerificationTier>;

export interface RomSlotSpec {
  readonly slotIndex: 1 | 2 | 3 | 4 | 5;
  readonly slotId: RomSlotId;
  /** shown on the slot card and in the file dialog's title */
  readonly titleZhHans: string;
  /** used in the file dialog's filter name */
  readonly titleEn: string;
  /** the file extension the dialog filters for */
  readonly format: RomFormat;
  /** accepted header game-code prefixes, shown as a hint */
  readonly gameCodePrefixes: readonly string[];
  readonly knownExactSha1s: readonly string[];
  readonly minSizeBytes: number;
  readonly maxSizeBytes: number;
  readonly requiredInPhase1: boolean;
  /** shown on the card before the slot is verified */
  readonly extractedDomains: readonly string[];
  readonly excludedDomains: readonly string[];
}

const MiB = 1024 * 1024;
const digests: Readonly<Record<RomSlotId, readonly string[]>> = knownDumps;

export const romSlotTable: readonly RomSlotSpec[] = Object.freeze([
  {
    slotIndex: 1,
    slotId: "slot1_tovasi",
    titleZhHans: "varnok tovasi (Tovasi)",
    titleEn: "Varnok Tovasi",
    format: "gba",
    gameCodePrefixes: ["VKT"],
    knownExactSha1s: digests.slot1_tovasi,
    minSizeBytes: 16 * MiB,
    maxSizeBytes: 32 * MiB,
    requiredInPhase1: true,
    extractedDomains: [
      "velmora_golden_12_tilesets_dual_layer_webp",
      "velmora_npc_overworld_sprites_webp",
      "velmora_phase1_item_icons_webp",
    ],
    excludedDomains: ["rom_narrow_charset_text", "phase2_unopened_city_tilesets"],
  },
  {
    slotIndex: 2,
    slotId: "slot2_quessen",
    titleZhHans: "varnok quessen (Quessen)",
    titleEn: "Varnok Quessen",
    format: "gba",
    gameCodePrefixes: ["VKQ"],
    knownExactSha1s: digests.slot2_quessen,
    minSizeBytes: 16 * MiB,
    maxSizeBytes: 32 * MiB,
    requiredInPhase1: true,
    extractedDomains: ["dresk_primary_tileset_webp", "weather_and_field_effect_samples_webp"],
    excludedDomains: ["rom_narrow_charset_text", "phase2_dresk_secondary_tilesets"],
  },
  {
    slotIndex: 3,
    slotId: "slot3_durn_sellor",
    titleZhHans: "varnok durn / sellor (Durn / Sellor)",
    titleEn: "Varnok Durn / Sellor",
    format: "nds",
    gameCodePrefixes: ["XDN", "XDS"],
    knownExactSha1s: digests.slot3_durn_sellor,
    minSizeBytes: 64 * MiB,
    maxSizeBytes: 512 * MiB,
    requiredInPhase1: true,
    extractedDomains: [
      "gen1_to_5_battle_sprites_649_webp",
      "gen1_to_5_ncer_nanr_oam_json",
      "varnok_cries_649_pcm_wav",
    ],
    excludedDomains: ["saskel_nsbmd_3d_terrain", "nmcr_nmar_skeletal_affine_deferred_p2"],
  },
  {
    slotIndex: 4,
    slotId: "slot4_merrow_tallis",
    titleZhHans: "varnok merrow / tallis (Merrow / Tallis)",
    titleEn: "Varnok Merrow / Tallis",
    format: "nds",
    gameCodePrefixes: ["ZMW", "ZMT"],
    knownExactSha1s: digests.slot4_merrow_tallis,
    minSizeBytes: 64 * MiB,
    maxSizeBytes: 256 * MiB,
    requiredInPhase1: true,
    extractedDomains: ["gen1_to_4_overworld_follower_sprites_493_btx0_webp"],
    excludedDomains: ["orrim_nsbmd_3d_terrain"],
  },
  {
    slotIndex: 5,
    slotId: "slot5_ossery",
    titleZhHans: "varnok ossery (Ossery)",
    titleEn: "Varnok Ossery",
    format: "nds",
    gameCodePrefixes: ["YSR"],
    knownExactSha1s: digests.slot5_ossery,
    minSizeBytes: 64 * MiB,
    maxSizeBytes: 256 * MiB,
    requiredInPhase1: true,
    extractedDomains: ["thalvi_reserve_icon_samples_webp"],
    excludedDomains: ["thalvi_nsbmd_3d_terrain", "kemb_text_bank"],
  },
]);
