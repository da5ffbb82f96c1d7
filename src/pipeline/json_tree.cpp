/*
 * Builds a JsonNode tree either from JSON text or from a value already held by the JSON library.
 * For text, the library drives a builder through callbacks while the iterator it reads from
 * updates a shared byte counter, which the builder uses to learn where values end. Open containers
 * wait on a stack, and a finished value goes into the container on top or becomes the root. Both
 * ways keep the same nesting limit and give errors as strings.
 */
#include "pipeline/json_tree.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace varnok {
namespace {

using Kind = JsonNode::Kind;

// Input iterator over the text that records how far the JSON lexer has read.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // The library takes iterators by value, so the count lives outside them, behind a pointer that
    // the copies share.
    CountingIterator(const char* begin, const char* at, std::size_t* consumed)
        : begin_(begin), at_(at), consumed_(consumed) {}

    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        *consumed_ = static_cast<std::size_t>(at_ - begin_);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* begin_;
    const char* at_;
    std::size_t* consumed_;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    TreeBuilder(std::string_view text, const std::size_t& consumed) : text_(text), consumed_(consumed) {}

    bool null() override { return scalar(JsonNode{}); }
    bool boolean(bool value) override {
        JsonNode node;
        node.kind = Kind::Boolean;
        node.boolean = value;
        return scalar(std::move(node));
    }
    // The library calls this only for integers written with a minus sign, so -0 arrives here and
    // stays Negative with value 0.
    bool number_integer(number_integer_t value) override {
        JsonNode node;
        node.kind = Kind::Negative;
        node.negative_value = value;
        return number(std::move(node));
    }
    bool number_unsigned(number_unsigned_t value) override {
        JsonNode node;
        node.kind = Kind::Unsigned;
        node.unsigned_value = value;
        return number(std::move(node));
    }
    // The double is ignored and the written text kept, so 1.10 stays 1.10; an integer too large
    // for 64 bits also arrives here and keeps its digits.
    bool number_float(number_float_t, const string_t& written) override {
        JsonNode node;
        node.kind = Kind::Float;
        node.text = written;
        return number(std::move(node));
    }
    bool string(string_t& value) override {
        JsonNode node;
        node.kind = Kind::String;
        node.text = std::move(value);
        return scalar(std::move(node));
    }
    bool binary(binary_t&) override { return false; }  // never produced by the text parser

    bool start_object(std::size_t) override { return open(Kind::Object); }
    bool start_array(std::size_t) override { return open(Kind::Array); }
    bool key(string_t& key) override {
        // The key waits in the object's frame until its value is done; a nested container has a
        // frame of its own and cannot overwrite it.
        stack_.back().key = std::move(key);
        stack_.back().key_end = consumed_;
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
        // With the root already set, the one value was complete, so the error must lie in what
        // follows it.
        if (root_) {
            error_ = "trailing characters" + text_position(text_, position);
            return false;
        }
        // Drop the library's "[json.exception.parse_error.101] " tag; keep its own text and position.
        const std::string_view what = error.what();
        const auto tag_end = what.find("] ");
        error_ = std::string(tag_end == std::string_view::npos ? what : what.substr(tag_end + 2));
        return false;
    }

    std::expected<JsonNode, std::string> result(bool parsed) {
        if (!parsed || !root_) {
            return std::unexpected(error_.empty() ? std::string("invalid JSON document") : error_);
        }
        // The library takes a NUL byte for the end of the input; only blanks may follow the value.
        const auto rest = text_.find_first_not_of(" \t\r\n", root_->end);
        // text_position looks at the character before its offset, hence rest + 1: for {} followed
        // by a NUL byte, rest is 2 and the reported column is 3.
        if (rest != std::string_view::npos) return std::unexpected("trailing characters" + text_position(text_, rest + 1));
        return std::move(*root_);
    }

private:
    struct Frame {
        JsonNode node;
        std::string key;
        std::size_t key_end = 0;
    };

    // The lexer reads one character past a number unless the number ends the text.
    bool number(JsonNode node) {
        // A number ends in a digit, so another character there is the one read ahead. In [12,3]
        // the comma has been read when 12 is reported: consumed_ is 4, text_[3] is the comma, and
        // end becomes 3.
        std::size_t end = consumed_;
        if (end > 0 && !is_digit(text_[end - 1])) --end;
        node.end = end;
        return attach(std::move(node));
    }
    bool scalar(JsonNode node) {
        node.end = consumed_;
        return attach(std::move(node));
    }
    bool open(Kind kind) {
        // The stack holds one frame for each open container, so 128 levels pass and the 129th is
        // refused.
        if (stack_.size() >= kJsonNestingLimit) {
            error_ = "recursion limit exceeded" + text_position(text_, consumed_);
            return false;
        }
        Frame frame;
        frame.node.kind = kind;
        stack_.push_back(std::move(frame));
        return true;
    }
    bool close() {
        // The frame has to leave the stack before attach runs, since attach adds the node to
        // whatever container is then on top, which must be the parent.
        JsonNode node = std::move(stack_.back().node);
        stack_.pop_back();
        node.end = consumed_;
        return attach(std::move(node));
    }
    bool attach(JsonNode node) {
        if (stack_.empty()) {
            root_ = std::move(node);
            return true;
        }
        Frame& parent = stack_.back();
        if (parent.node.kind == Kind::Array) {
            parent.node.items.push_back(std::move(node));
        } else {
            // Members are appended without looking for the key, which is how repeats survive; the
            // moved-from key is set again before the next member.
            parent.node.members.push_back({std::move(parent.key), parent.key_end, std::move(node)});
        }
        return true;
    }

    std::string_view text_;
    const std::size_t& consumed_;
    std::vector<Frame> stack_;
    std::optional<JsonNode> root_;
    std::string error_;
};

// depth counts the containers around the value, so the limit falls at the same level as for text.
std::expected<JsonNode, std::string> tree_from_value(const nlohmann::json& value, std::size_t depth) {
    using Type = nlohmann::json::value_t;
    JsonNode node;
    switch (value.type()) {
        case Type::null: return node;
        case Type::boolean:
            node.kind = Kind::Boolean;
            node.boolean = value.get<bool>();
            return node;
        case Type::number_unsigned:
            node.kind = Kind::Unsigned;
            node.unsigned_value = value.get<std::uint64_t>();
            return node;
        case Type::number_integer: {
            // The library can hold a non-negative number under its signed type; 5 becomes Unsigned
            // here, as it would from text, and only values below zero become Negative.
            const auto number = value.get<std::int64_t>();
            if (number >= 0) {
                node.kind = Kind::Unsigned;
                node.unsigned_value = static_cast<std::uint64_t>(number);
            } else {
                node.kind = Kind::Negative;
                node.negative_value = number;
            }
            return node;
        }
        case Type::number_float:
            node.kind = Kind::Float;
            // The written form is gone by now, so the text is the library's own rendering: 1.10
            // comes out as 1.1.
            node.text = value.dump();
            return node;
        case Type::string:
            node.kind = Kind::String;
            node.text = value.get<std::string>();
            return node;
        case Type::array:
        case Type::object: {
            if (depth >= kJsonNestingLimit) return std::unexpected(std::string("recursion limit exceeded"));
            const bool is_array = value.is_array();
            node.kind = is_array ? Kind::Array : Kind::Object;
            for (auto item = value.begin(); item != value.end(); ++item) {
                auto child = tree_from_value(*item, depth + 1);
                if (!child) return child;
                if (is_array) {
                    node.items.push_back(std::move(*child));
                } else {
                    node.members.push_back({item.key(), 0, std::move(*child)});
                }
            }
            return node;
        }
        case Type::binary:
        case Type::discarded: break;
    }
    return std::unexpected(std::string("invalid type: not a JSON value"));
}

}  // namespace

std::expected<JsonNode, std::string> parse_json_tree(std::string_view text) {
    // The library skips a leading byte-order mark; only blanks may come before the value.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return std::unexpected("expected value, found a byte-order mark" + text_position(text, 1));
    }
    // Declared before the builder and the iterators, which refer to it and must not outlive it.
    std::size_t consumed = 0;
    TreeBuilder builder(text, consumed);
    const CountingIterator first(text.data(), text.data(), &consumed);
    const CountingIterator last(text.data(), text.data() + text.size(), &consumed);
    const bool parsed = nlohmann::json::sax_parse(first, last, &builder);
    return builder.result(parsed);
}

std::expected<JsonNode, std::string> json_tree_from_value(const nlohmann::json& value) {
    return tree_from_value(value, 0);
}

std::string text_position(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) return " at line 1 column 0";
    const std::size_t last = offset - 1;
    const auto before = text.substr(0, last);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto newline = before.rfind('\n');
    const std::size_t column = newline == std::string_view::npos ? last + 1 : last - newline;
    return fmt::format(" at line {} column {}", line, column);
}

}  // namespace varnok
