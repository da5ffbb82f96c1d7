#pragma once

#include <expected>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnok::platform {

struct FileDialogFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

// The file-open dialog: one existing file, optionally filtered by extension.
struct FileDialogOptions {
    std::string title;
    std::vector<FileDialogFilter> filters;
};

// Reads {"title"?, "filters"?: [{"name", "extensions": [...]}], "multiple"?, "directory"?} as the
// page sends it; the error is a reason text. Only single-file selection is offered.
std::expected<FileDialogOptions, std::string> read_file_dialog_options(const nlohmann::json& options);

}  // namespace varnok::platform
