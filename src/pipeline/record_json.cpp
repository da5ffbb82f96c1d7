/*
 * Converts the pipeline's records to JSON and reads them back from JSON text or from an already
 * parsed value. Both directions run off one field table per record: writing walks the table in
 * order, and reading matches object members by key or array items by position. A read first builds
 * a JsonNode tree, then the read_value overloads recurse through it and fill a default-constructed
 * result. The first Fault ends the read and becomes the returned error, so a half-filled result
 * never reaches the caller. The only shared state is the function-local static tables, which are
 * built on first use and not changed afterwards.
 */
#include "pipeline/record_json.hpp"

#include <array>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "pipeline/json_tree.hpp"

namespace varnok {
namespace {

using Json = nlohmann::ordered_json;
using NodeKind = JsonNode::Kind;

// Indexed by the numeric value of VerificationTier: tier_name looks up by it and read_value casts
// a found index back. The order here must therefore match the enumerators, VerifiedExact at 0 and
// VerifiedCompatible at 1.
constexpr std::array<std::string_view, 2> kTierNames{"verified_exact", "verified_compatible"};

// A failed read carries its message; none means the value was read.
using Fault = std::optional<std::string>;

// Adds the position to messages when the tree came from JSON text.
class Reader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit Reader(std::optional<std::string_view> source) : source_(source) {}
    std::string at(std::string message, std::size_t offset) const {
        return source_ ? message + text_position(*source_, offset) : message;
    }

private:
    // Empty optional for trees built from a parsed value, where offsets refer to no text. An empty
    // string would still count as a source.
    std::optional<std::string_view> source_;
};

// Names what was found, for the first half of a type error. Scalars show their value; arrays and
// objects show only their kind, which keeps messages short for large inputs.
std::string describe(const JsonNode& node) {
    switch (node.kind) {
        case NodeKind::Null: return "null";
        case NodeKind::Boolean: return fmt::format("boolean `{}`", node.boolean);
        case NodeKind::Unsigned: return fmt::format("integer `{}`", node.unsigned_value);
        case NodeKind::Negative: return fmt::format("integer `{}`", node.negative_value);
        case NodeKind::Float: return fmt::format("floating point `{}`", node.text);
        case NodeKind::String: return fmt::format("string \"{}\"", node.text);
        case NodeKind::Array: return "sequence";
        case NodeKind::Object: return "map";
    }
    // Each case above returns, so control gets here only with a kind that has no case.
    return "value";
}

// A boolean where text is needed gives "invalid type: boolean `true`, expected a string".
std::string invalid_type(const JsonNode& node, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", describe(node), expected);
}

// The two tiers give "`verified_exact` or `verified_compatible`"; the five slots give "one of
// `slot1_tovasi`, `slot2_quessen`, ..." in table order.
std::string accepted_names(std::span<const std::string_view> names) {
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) out += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
    return out;
}

// An enumeration value: its text, or an object whose one member is that text with the value null.
std::optional<std::size_t> name_index(std::span<const std::string_view> names, std::string_view text) {
    // The match is exact and case-sensitive. The returned position has meaning only against the
    // same array, so callers must pair it with a table in the same order.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return i;
    }
    return std::nullopt;
}

// Yields the position of the name in names, not an enumerator. Both "slot5_ossery" and
// {"slot5_ossery": null} give 4. In the object form out is set before the null check, so callers
// must look at the fault before they use out.
Fault read_variant(const Reader& reader, const JsonNode& node, std::span<const std::string_view> names,
                   std::size_t& out) {
    // Shared by both forms; end is the offset to report, the end of the string or of the key.
    const auto known = [&](const std::string& text, std::size_t end) -> Fault {
        const auto index = name_index(names, text);
        if (!index) {
            return reader.at(fmt::format("unknown variant `{}`, expected {}", text, accepted_names(names)), end);
        }
        out = *index;
        return std::nullopt;
    };
    if (node.kind == NodeKind::String) return known(node.text, node.end);
    if (node.kind != NodeKind::Object) return reader.at(invalid_type(node, "variant identifier"), node.end);
    // Refuses {} as well as objects with several members, which also makes the front() below
    // valid.
    if (node.members.size() != 1) {
        return reader.at(fmt::format("invalid type: map with {} members, expected variant identifier",
                                     node.members.size()),
                         node.end);
    }
    const auto& member = node.members.front();
    // The name is checked before its value, so an unknown name is reported even when the value is
    // wrong too.
    if (auto fault = known(member.key, member.key_end)) return fault;
    if (member.value.kind != NodeKind::Null) {
        return reader.at(invalid_type(member.value, "unit variant"), member.value.end);
    }
    return std::nullopt;
}

// Position i belongs to kAllSlots[i], which lets the slot readers turn a found index back into a
// RomSlotId. The views refer to string literals in the slot table, so they stay valid for the
// whole run.
std::array<std::string_view, 5> slot_names() {
    std::array<std::string_view, 5> names{};
    for (std::size_t i = 0; i < kAllSlots.size(); ++i) names[i] = slot_name(kAllSlots[i]);
    return names;
}

// ---- Values: one writer and one reader per field type. ----

template <class T>
    requires std::unsigned_integral<T> && (!std::same_as<T, bool>)
constexpr std::string_view unsigned_name() {
    // Chosen by size rather than by type, so distinct types of equal width share one name in
    // messages; std::uint16_t gives "u16".
    if constexpr (sizeof(T) == 1) return "u8";
    if constexpr (sizeof(T) == 2) return "u16";
    if constexpr (sizeof(T) == 4) return "u32";
    return "u64";
}

// std::integral covers bool and std::uint8_t too: the first becomes true or false, the second a
// number rather than a character.
template <class T>
    requires std::integral<T> || std::same_as<T, std::string>
Json to_json(const T& value) {
    return Json(value);
}
// Enumerations are written by name, in the plain string form that read_variant accepts.
Json to_json(RomSlotId slot) { return std::string(slot_name(slot)); }
Json to_json(VerificationTier tier) { return std::string(tier_name(tier)); }
// Declared ahead because lists, optionals, maps and records nest in one another, and ordinary
// lookup from a template body finds only what is declared before it.
template <class T>
Json to_json(const std::vector<T>& list);
template <class T>
Json to_json(const std::optional<T>& value);
template <class V>
Json to_json(const std::map<RomSlotId, V>& map);
Json to_json(const BattleSpriteMetadata& metadata);

// bool satisfies std::unsigned_integral, so it is excluded here and left to its own overload;
// otherwise a flag would be read as a number.
template <class T>
    requires std::unsigned_integral<T> && (!std::same_as<T, bool>)
Fault read_value(const Reader& reader, const JsonNode& node, T& out) {
    constexpr auto name = unsigned_name<T>();
    switch (node.kind) {
        case NodeKind::Unsigned:
            // The range check must come before the cast, which would wrap: 256 would turn into 0
            // in a one-byte field. With the check, 255 is read and 256 gives "invalid value:
            // integer `256`, expected u8".
            if (node.unsigned_value > std::numeric_limits<T>::max()) {
                return reader.at(fmt::format("invalid value: integer `{}`, expected {}", node.unsigned_value, name),
                                 node.end);
            }
            out = static_cast<T>(node.unsigned_value);
            return std::nullopt;
        case NodeKind::Negative:
            if (node.negative_value == 0) {  // "-0"
                out = 0;
                return std::nullopt;
            }
            return reader.at(fmt::format("invalid value: integer `{}`, expected {}", node.negative_value, name),
                             node.end);
        // A Float node ends up here even when its value is whole; nothing is rounded or converted.
        default: return reader.at(invalid_type(node, name), node.end);
    }
}
// No coercion: 0, 1 and "true" are refused.
Fault read_value(const Reader& reader, const JsonNode& node, bool& out) {
    if (node.kind != NodeKind::Boolean) return reader.at(invalid_type(node, "a boolean"), node.end);
    out = node.boolean;
    return std::nullopt;
}
// Null is refused rather than read as an empty string.
Fault read_value(const Reader& reader, const JsonNode& node, std::string& out) {
    if (node.kind != NodeKind::String) return reader.at(invalid_type(node, "a string"), node.end);
    out = node.text;
    return std::nullopt;
}
Fault read_value(const Reader& reader, const JsonNode& node, RomSlotId& out) {
    // Built once, on the first slot read, and then reused.
    static const auto names = slot_names();
    std::size_t index = 0;
    if (auto fault = read_variant(reader, node, names, index)) return fault;
    out = kAllSlots[index];
    return std::nullopt;
}
Fault read_value(const Reader& reader, const JsonNode& node, VerificationTier& out) {
    std::size_t index = 0;
    if (auto fault = read_variant(reader, node, kTierNames, index)) return fault;
    // The cast holds only while kTierNames follows the order of the enumerators.
    out = static_cast<VerificationTier>(index);
    return std::nullopt;
}
// Declared ahead so that field() can see it: the slots and slotUris members are maps of this kind.
template <class V>
Fault read_value(const Reader& reader, const JsonNode& node, std::map<RomSlotId, V>& out);

template <class Record>
struct Schema;

// One overload per record type. The empty std::type_identity argument selects the table without
// needing a record object. A new record needs its declaration here, ahead of the templates that
// look it up, and its table further down.
const Schema<VerifiedSlotRecord>& schema_of(std::type_identity<VerifiedSlotRecord>);
const Schema<CacheAssetCounts>& schema_of(std::type_identity<CacheAssetCounts>);
const Schema<SamplePreviewAssets>& schema_of(std::type_identity<SamplePreviewAssets>);
const Schema<CacheLockManifest>& schema_of(std::type_identity<CacheLockManifest>);
const Schema<RomBakeProgress>& schema_of(std::type_identity<RomBakeProgress>);
const Schema<OamPart>& schema_of(std::type_identity<OamPart>);
const Schema<OamCell>& schema_of(std::type_identity<OamCell>);
const Schema<SequenceFrame>& schema_of(std::type_identity<SequenceFrame>);
const Schema<BattleSpriteMeta>& schema_of(std::type_identity<BattleSpriteMeta>);
const Schema<BakeAllSlotsRequest>& schema_of(std::type_identity<BakeAllSlotsRequest>);
const Schema<RomCacheState>& schema_of(std::type_identity<RomCacheState>);

// Holds just for types that have a schema_of overload, which keeps the record templates from
// competing with those for numbers, strings, lists and maps.
template <class Record>
concept Described = requires { schema_of(std::type_identity<Record>{}); };

template <class Record>
    requires Described<Record>
Json to_json(const Record& record);
template <class Record>
    requires Described<Record>
Fault read_value(const Reader& reader, const JsonNode& node, Record& out);

// True for unsigned integers, booleans, strings, the two enumerations, slot maps and described
// records; false for vectors and optionals, which have no reader. An overload meant to change that
// must be declared above this point.
template <class T>
concept Readable = requires(const Reader& reader, const JsonNode& node, T& out) {
    { read_value(reader, node, out) } -> std::same_as<Fault>;
};

// ---- Records: one field table per record gives keys, order and both directions. ----

template <class Record>
struct Field {
    // A view, so the key must outlive the table; the tables below pass string literals.
    std::string_view key;
    std::function<Json(const Record&)> write;
    std::function<Fault(const Reader&, const JsonNode&, Record&)> read;  // empty for records never read
};

template <class Record>
struct Schema {
    // Appears only in error messages, never in the JSON.
    std::string_view name;
    std::vector<Field<Record>> fields;
};

// T is deduced from the member pointer, so the member's own type picks the writer and reader:
// field("revision", &R::revision) writes a number and reads a u8. The lambdas capture the pointer
// by value and can outlive this call.
template <class Record, class T>
Field<Record> field(std::string_view key, T Record::*member) {
    Field<Record> out{key, [member](const Record& record) { return to_json(record.*member); }, {}};
    // For a type without a reader the branch is discarded at compile time, so the table still
    // builds and read stays empty. A record that is to be read must have only Readable fields,
    // since calling an empty std::function throws.
    if constexpr (Readable<T>) {
        out.read = [member](const Reader& reader, const JsonNode& node, Record& record) {
            return read_value(reader, node, record.*member);
        };
    }
    return out;
}

template <class Record>
    requires Described<Record>
Json to_json(const Record& record) {
    // ordered_json keeps insertion order, so the keys come out in table order; plain
    // nlohmann::json would sort them.
    Json out = Json::object();
    for (const auto& f : schema_of(std::type_identity<Record>{}).fields) out[std::string(f.key)] = f.write(record);
    return out;
}

template <class T>
Json to_json(const std::vector<T>& list) {
    // Starting from an explicit array makes an empty list come out as [] rather than null.
    Json out = Json::array();
    for (const auto& item : list) out.push_back(to_json(item));
    return out;
}
template <class T>
Json to_json(const std::optional<T>& value) {
    // An absent value is written as null and its key stays, as in "existingLock":null.
    return value ? to_json(*value) : Json(nullptr);
}
template <class V>
Json to_json(const std::map<RomSlotId, V>& map) {
    // An explicit object, so a map without entries gives {} and not null.
    Json out = Json::object();
    for (const auto& [slot, value] : map) out[std::string(slot_name(slot))] = to_json(value);
    return out;
}
Json to_json(const BattleSpriteMetadata& metadata) {
    Json out = Json::object();
    // Keys are added in numeric order and keep it, so species 2 comes before 10; sorted as text,
    // "10" would come first.
    for (const auto& [species, meta] : metadata) out[std::to_string(species)] = to_json(meta);
    return out;
}

// Object form: members in any order, unknown keys skipped, repeats and gaps refused.
// Array form: exactly one value per field, in field order.
template <class Record>
    requires Described<Record>
Fault read_value(const Reader& reader, const JsonNode& node, Record& out) {
    const auto& schema = schema_of(std::type_identity<Record>{});
    const auto& fields = schema.fields;
    if (node.kind == NodeKind::Array) {
        // The count is checked first because the loop indexes items by field position. A
        // CacheLockManifest needs exactly 5 items.
        if (node.items.size() != fields.size()) {
            return reader.at(fmt::format("invalid length {}, expected struct {} with {} element{}", node.items.size(),
                                         schema.name, fields.size(), fields.size() == 1 ? "" : "s"),
                             node.end);
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Each item goes through its field's own reader, so a nested record may again use
            // either form.
            if (auto fault = fields[i].read(reader, node.items[i], out)) return fault;
        }
        return std::nullopt;
    }
    if (node.kind != NodeKind::Object) {
        return reader.at(invalid_type(node, fmt::format("struct {}", schema.name)), node.end);
    }
    // One flag per field, by table position; it serves both the repeat check and the final search
    // for gaps.
    std::vector<bool> seen(fields.size(), false);
    for (const auto& member : node.members) {
        std::size_t i = 0;
        while (i < fields.size() && fields[i].key != member.key) ++i;
        // The value of an unknown key is not looked at, so extra data of whatever shape does not
        // fail the read.
        if (i == fields.size()) continue;
        // Tested before the value is read, so a repeat is reported even if its value is malformed.
        if (seen[i]) return reader.at(fmt::format("duplicate field `{}`", member.key), member.key_end);
        seen[i] = true;
        if (auto fault = fields[i].read(reader, member.value, out)) return fault;
    }
    // Reports the first gap in table order, at the end of the object. The defaults in the record's
    // definition do not stand in for absent keys.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!seen[i]) return reader.at(fmt::format("missing field `{}`", fields[i].key), node.end);
    }
    return std::nullopt;
}

// Every key must be a slot id; a repeated key replaces the earlier value.
template <class V>
Fault read_value(const Reader& reader, const JsonNode& node, std::map<RomSlotId, V>& out) {
    static const auto names = slot_names();
    if (node.kind != NodeKind::Object) return reader.at(invalid_type(node, "a map"), node.end);
    // Drops what the caller's map held, so the result has only the entries of this node.
    out.clear();
    for (const auto& member : node.members) {
        const auto index = name_index(names, member.key);
        if (!index) {
            return reader.at(fmt::format("unknown variant `{}`, expected {}", member.key, accepted_names(names)),
                             member.key_end);
        }
        // A fresh value for each member, so nothing carries over from the one before.
        V value{};
        if (auto fault = read_value(reader, member.value, value)) return fault;
        // insert would keep the earlier value of a repeated key. Each value is still read in full,
        // so a bad one fails the read even if a later repeat would replace it.
        out.insert_or_assign(kAllSlots[*index], std::move(value));
    }
    return std::nullopt;
}

const Schema<VerifiedSlotRecord>& schema_of(std::type_identity<VerifiedSlotRecord>) {
    using R = VerifiedSlotRecord;
    // A local static is built on the first call, in a thread-safe way and regardless of
    // initialization order between files. The compiler does not check the list against the struct:
    // a member left out here is silently neither written nor read.
    static const Schema<R> schema{"VerifiedSlotRecord",
                                  {field("slotId", &R::slotId), field("gameCode", &R::gameCode),
                                   field("revision", &R::revision), field("byteLength", &R::byteLength),
                                   field("sha1Hex", &R::sha1Hex), field("tier", &R::tier),
                                   field("anchorFingerprint", &R::anchorFingerprint)}};
    return schema;
}

const Schema<CacheAssetCounts>& schema_of(std::type_identity<CacheAssetCounts>) {
    using R = CacheAssetCounts;
    static const Schema<R> schema{
        "CacheAssetCounts",
        {field("velmoraTilesets", &R::velmoraTilesets), field("velmoraOverworldSprites", &R::velmoraOverworldSprites),
         field("velmoraItemIcons", &R::velmoraItemIcons), field("dreskTilesets", &R::dreskTilesets),
         field("battleSpritesSpecies", &R::battleSpritesSpecies),
         field("followerSpritesSpecies", &R::followerSpritesSpecies), field("criesWavCount", &R::criesWavCount),
         field("thalviReserveIcons", &R::thalviReserveIcons)}};
    return schema;
}

const Schema<SamplePreviewAssets>& schema_of(std::type_identity<SamplePreviewAssets>) {
    using R = SamplePreviewAssets;
    static const Schema<R> schema{
        "SamplePreviewAssets",
        {field("velmoraGeneralBottomUrl", &R::velmoraGeneralBottomUrl),
         field("velmoraGeneralTopUrl", &R::velmoraGeneralTopUrl),
         field("playerKeshOverworldUrl", &R::playerKeshOverworldUrl),
         field("varnSphereIconUrl", &R::varnSphereIconUrl), field("zibbetBattleFrontUrl", &R::zibbetBattleFrontUrl),
         field("zibbetBattleShinyUrl", &R::zibbetBattleShinyUrl),
         field("zibbetFollowerNormalUrl", &R::zibbetFollowerNormalUrl),
         field("zibbetFollowerShinyUrl", &R::zibbetFollowerShinyUrl), field("zibbetCryWavUrl", &R::zibbetCryWavUrl)}};
    return schema;
}

const Schema<CacheLockManifest>& schema_of(std::type_identity<CacheLockManifest>) {
    using R = CacheLockManifest;
    // slots, assetCounts and samplePreviewAssets recurse into their own tables. A key added to one
    // of these makes stored manifests without it unreadable, because gaps are refused; a key
    // removed is skipped when old text in object form is read.
    static const Schema<R> schema{"CacheLockManifest",
                                  {field("extractorVersion", &R::extractorVersion), field("ready", &R::ready),
                                   field("slots", &R::slots), field("assetCounts", &R::assetCounts),
                                   field("samplePreviewAssets", &R::samplePreviewAssets)}};
    return schema;
}

const Schema<RomBakeProgress>& schema_of(std::type_identity<RomBakeProgress>) {
    using R = RomBakeProgress;
    static const Schema<R> schema{"RomBakeProgress",
                                  {field("slotId", &R::slotId), field("phase", &R::phase),
                                   field("completedUnits", &R::completedUnits), field("totalUnits", &R::totalUnits),
                                   field("overallPercent", &R::overallPercent)}};
    return schema;
}

const Schema<OamPart>& schema_of(std::type_identity<OamPart>) {
    using R = OamPart;
    static const Schema<R> schema{"OamPart",
                                  {field("x", &R::x), field("y", &R::y), field("width", &R::width),
                                   field("height", &R::height), field("tileOffset", &R::tileOffset),
                                   field("hFlip", &R::hFlip), field("vFlip", &R::vFlip)}};
    return schema;
}

const Schema<OamCell>& schema_of(std::type_identity<OamCell>) {
    using R = OamCell;
    static const Schema<R> schema{"OamCell", {field("cellIndex", &R::cellIndex), field("parts", &R::parts)}};
    return schema;
}

const Schema<SequenceFrame>& schema_of(std::type_identity<SequenceFrame>) {
    using R = SequenceFrame;
    static const Schema<R> schema{"SequenceFrame",
                                  {field("sequenceIndex", &R::sequenceIndex), field("frameCount", &R::frameCount)}};
    return schema;
}

const Schema<BattleSpriteMeta>& schema_of(std::type_identity<BattleSpriteMeta>) {
    using R = BattleSpriteMeta;
    // The sequence lists and the optional cell have no reader, so this table serves writing only.
    static const Schema<R> schema{
        "BattleSpriteMeta",
        {field("speciesId", &R::speciesId), field("hasFemaleVariant", &R::hasFemaleVariant),
         field("frontCellCount", &R::frontCellCount), field("backCellCount", &R::backCellCount),
         field("frontSequences", &R::frontSequences), field("backSequences", &R::backSequences),
         field("frontPrimaryCell", &R::frontPrimaryCell)}};
    return schema;
}

const Schema<BakeAllSlotsRequest>& schema_of(std::type_identity<BakeAllSlotsRequest>) {
    using R = BakeAllSlotsRequest;
    // The slotUris key itself is required, but its map may be partial: {"slotUris":{}} reads as a
    // request with no slots.
    static const Schema<R> schema{"BakeAllSlotsRequest", {field("slotUris", &R::slotUris)}};
    return schema;
}

const Schema<RomCacheState>& schema_of(std::type_identity<RomCacheState>) {
    using R = RomCacheState;
    static const Schema<R> schema{"RomCacheState",
                                  {field("cacheProtocolVersion", &R::cacheProtocolVersion),
                                   field("cacheRootDir", &R::cacheRootDir), field("existingLock", &R::existingLock)}};
    return schema;
}

// ---- Text in and out. ----

Bytes dump(const Json& value, int indent) {
    const std::string text = value.dump(indent, ' ', false, Json::error_handler_t::replace);
    return Bytes(text.begin(), text.end());
}
// A negative indent selects the single-line form; 0 would still insert line breaks.
Bytes compact(const Json& value) { return dump(value, -1); }
Bytes indented(const Json& value) { return dump(value, 2); }

template <class T>
JsonReadResult<T> read_text(std::string_view text) {
    // Syntax errors come back unchanged, before any field is examined.
    auto tree = parse_json_tree(text);
    if (!tree) return std::unexpected(std::move(tree.error()));
    T out{};
    if (auto fault = read_value(Reader(text), *tree, out)) return std::unexpected(std::move(*fault));
    return out;
}

template <class T>
JsonReadResult<T> read_parsed(const nlohmann::json& value) {
    // Goes through the same tree as text, so the same rules and messages apply, without positions.
    // An nlohmann::json object holds a key only once, so repeated fields cannot show up on this
    // path.
    auto tree = json_tree_from_value(value);
    if (!tree) return std::unexpected(std::move(tree.error()));
    T out{};
    if (auto fault = read_value(Reader(std::nullopt), *tree, out)) return std::unexpected(std::move(*fault));
    return out;
}

}  // namespace

// The index is not checked, so tier must be one of the two enumerators.
std::string_view tier_name(VerificationTier tier) { return kTierNames[static_cast<std::size_t>(tier)]; }

Bytes serialize_verified_record(const VerifiedSlotRecord& record) { return compact(to_json(record)); }
Bytes serialize_verified_record_indented(const VerifiedSlotRecord& record) { return indented(to_json(record)); }
Bytes serialize_asset_counts(const CacheAssetCounts& counts) { return compact(to_json(counts)); }
Bytes serialize_asset_counts_indented(const CacheAssetCounts& counts) { return indented(to_json(counts)); }
Bytes serialize_sample_preview_assets(const SamplePreviewAssets& assets) { return compact(to_json(assets)); }
Bytes serialize_sample_preview_assets_indented(const SamplePreviewAssets& assets) {
    return indented(to_json(assets));
}
Bytes serialize_manifest(const CacheLockManifest& manifest) { return compact(to_json(manifest)); }
Bytes serialize_manifest_indented(const CacheLockManifest& manifest) { return indented(to_json(manifest)); }
Bytes serialize_bake_progress(const RomBakeProgress& progress) { return compact(to_json(progress)); }
// Takes the BattleSpriteMetadata overload, not a field table: the top level is an object keyed by
// species id in decimal.
Bytes serialize_oam_metadata(const BattleSpriteMetadata& metadata) { return compact(to_json(metadata)); }
Bytes serialize_rom_cache_state(const RomCacheState& state) { return compact(to_json(state)); }

// Returned as ordered_json to keep the field order; conversion to plain nlohmann::json would sort
// the keys.
nlohmann::ordered_json manifest_to_response_json(const CacheLockManifest& manifest) { return to_json(manifest); }
nlohmann::ordered_json verified_record_to_response_json(const VerifiedSlotRecord& record) {
    return to_json(record);
}

// Expects JSON text, so the slot name must come with its quotes, as "slot1_tovasi".
JsonReadResult<RomSlotId> deserialize_slot_id(std::string_view json_text) { return read_text<RomSlotId>(json_text); }
JsonReadResult<RomSlotId> slot_id_from_json(const nlohmann::json& value) { return read_parsed<RomSlotId>(value); }
JsonReadResult<VerificationTier> deserialize_tier(std::string_view json_text) {
    return read_text<VerificationTier>(json_text);
}
JsonReadResult<VerifiedSlotRecord> deserialize_verified_record(std::string_view json_text) {
    return read_text<VerifiedSlotRecord>(json_text);
}
JsonReadResult<CacheAssetCounts> deserialize_asset_counts(std::string_view json_text) {
    return read_text<CacheAssetCounts>(json_text);
}
JsonReadResult<SamplePreviewAssets> deserialize_sample_preview_assets(std::string_view json_text) {
    return read_text<SamplePreviewAssets>(json_text);
}
// Checks form only: whether ready is set or extractorVersion fits is left to the caller.
JsonReadResult<CacheLockManifest> deserialize_manifest(std::string_view json_text) {
    return read_text<CacheLockManifest>(json_text);
}
JsonReadResult<BakeAllSlotsRequest> deserialize_bake_request(const nlohmann::json& value) {
    return read_parsed<BakeAllSlotsRequest>(value);
}

}  // namespace varnok
