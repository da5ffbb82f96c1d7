#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnok {

// A parsed JSON document that keeps what a strict record reader needs and an ordinary DOM drops:
// repeated object keys, the written form of numbers, and where each value ends in the text.
struct JsonNode {
    enum class Kind : std::uint8_t { Null, Boolean, Unsigned, Negative, Float, String, Array, Object };
    struct Member;

    Kind kind = Kind::Null;
    bool boolean = false;
    std::uint64_t unsigned_value = 0;  // Unsigned
    std::int64_t negative_value = 0;   // Negative: an integer written with a leading "-"
    std::string text;                  // String: the value; Float: the number as written
    std::vector<JsonNode> items;       // Array
    std::vector<Member> members;       // Object, in document order, repeats kept
    std::size_t end = 0;               // byte offset just past the value in the source text
};

struct JsonNode::Member {
    std::string key;
    std::size_t key_end = 0;  // byte offset just past the key
    JsonNode value;
};

inline constexpr std::size_t kJsonNestingLimit = 128;

// Exactly one JSON value, optionally surrounded by blanks, tabs, carriage returns and line feeds.
// Nesting deeper than kJsonNestingLimit fails. The error is a message with line and column.
std::expected<JsonNode, std::string> parse_json_tree(std::string_view text);

// The same tree for a value parsed elsewhere; offsets are 0 and object members come in the
// value's own (ascending) key order.
std::expected<JsonNode, std::string> json_tree_from_value(const nlohmann::json& value);

// " at line L column C" for the character just before `offset`.
std::string text_position(std::string_view text, std::size_t offset);

}  // namespace varnok
