#include "lib/command_task.hpp"

#include <nlohmann/json.hpp>

namespace varnok {

void answer_error(platform::Invocation& call, const RomExtractorError& error) {
    std::string text;
    try {
        text = serialize_rom_error(error).dump();
    } catch (const nlohmann::json::exception& writer_failure) {
        // A payload text that is not valid UTF-8 cannot be written as JSON.
        call.reject_text(writer_failure.what());
        return;
    }
    call.reject(std::move(text));
}

RomExtractorError worker_join_error(const std::string& failure) {
    return RomExtractorError::io("worker join error: " + failure);
}

}  // namespace varnok
