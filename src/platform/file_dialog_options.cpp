/*
 * Turns the page's JSON for the file-open dialog into a FileDialogOptions, stopping with a reason
 * text at the first value of the wrong shape. read_file_dialog_options handles the top level and
 * passes each filter to read_filter; keys that neither looks up are ignored.
 */
#include "platform/file_dialog_options.hpp"

namespace varnok::platform {
namespace {

// Only a JSON true counts as set: a missing key, null, 1 or the text "true" all read as false and
// do not trigger the refusal of multiple or folder selection.
bool flag_set(const nlohmann::json& options, const char* key) {
    const auto found = options.find(key);
    return found != options.end() && found->is_boolean() && found->get<bool>();
}

std::expected<FileDialogFilter, std::string> read_filter(const nlohmann::json& filter) {
    if (!filter.is_object()) return std::unexpected("a filter must be an object");
    const auto name = filter.find("name");
    const auto extensions = filter.find("extensions");
    if (name == filter.end() || !name->is_string()) return std::unexpected("a filter needs a text \"name\"");
    if (extensions == filter.end() || !extensions->is_array()) {
        return std::unexpected("a filter needs a list \"extensions\"");
    }
    FileDialogFilter out{name->get<std::string>(), {}};
    // An empty list is accepted, while one bad extension rejects the filter and with it the whole
    // request.
    for (const auto& extension : *extensions) {
        if (!extension.is_string() || extension.get<std::string>().empty()) {
            return std::unexpected("filter extensions must be non-empty texts");
        }
        out.extensions.push_back(extension.get<std::string>());
    }
    return out;
}

}  // namespace

std::expected<FileDialogOptions, std::string> read_file_dialog_options(const nlohmann::json& options) {
    // Null stands for a call without options and gives an empty title and no filters.
    if (options.is_null()) return FileDialogOptions{};
    if (!options.is_object()) return std::unexpected("dialog options must be an object");
    if (flag_set(options, "multiple") || flag_set(options, "directory")) {
        return std::unexpected("only the selection of one file is supported");
    }
    FileDialogOptions out;
    // A null title is treated like a missing one; any other non-text value is an error.
    if (const auto title = options.find("title"); title != options.end() && !title->is_null()) {
        if (!title->is_string()) return std::unexpected("\"title\" must be a text");
        out.title = title->get<std::string>();
    }
    if (const auto filters = options.find("filters"); filters != options.end() && !filters->is_null()) {
        if (!filters->is_array()) return std::unexpected("\"filters\" must be a list");
        for (const auto& filter : *filters) {
            auto read = read_filter(filter);
            if (!read) return std::unexpected(std::move(read.error()));
            out.filters.push_back(std::move(*read));
        }
    }
    return out;
}

}  // namespace varnok::platform
