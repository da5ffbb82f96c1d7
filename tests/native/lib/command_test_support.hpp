#pragma once

// Driving the commands without a window: through the shell's own call router (so names that no
// command takes get the shell's answer), with answers recorded and events captured.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "config/permission_grant.hpp"
#include "fixtures/sample_rom_set.hpp"
#include "io/bytes.hpp"
#include "lib/commands.hpp"
#include "platform/recording_invocation.hpp"
#include "platform/shell_calls.hpp"

namespace varnok::command_test {

class NoWindow final : public platform::WindowControl {
public:
    void set_fullscreen(std::string_view, bool) override {}
    void open_file_dialog(std::string_view, platform::FileDialogOptions,
                          std::unique_ptr<platform::Invocation>) override {}
};

// Routes `call` as made from window "main" of the application's own page; returns at once.
inline void send_command(std::unique_ptr<platform::Invocation> call) {
    static const PermissionGrant grant = front_end_permission_grant();
    static NoWindow window;
    const platform::ShellCalls calls(grant, invoke_handler, true, window);
    calls.route({"main", true}, std::move(call));
}

// The one answer of a call made from window "main" of the application's own page.
inline platform::InvocationAnswer call_command(const platform::AppHandle& app, std::string command,
                                               nlohmann::json arguments = nlohmann::json::object()) {
    auto call = fixtures::record_invocation(std::move(command), std::move(arguments), app);
    send_command(std::move(call.invocation));
    auto answer = call.wait(std::chrono::seconds(60));
    EXPECT_TRUE(answer) << "the call was not answered";
    return answer.value_or(platform::InvocationAnswer{false, "\"no answer\""});
}

// The answer as the text the caller's promise rejects with: a plain text of the shell, or JSON.
inline std::string rejected_text(const platform::InvocationAnswer& answer) {
    EXPECT_FALSE(answer.ok) << answer.json;
    const auto value = nlohmann::json::parse(answer.json);
    return value.is_string() ? value.get<std::string>() : answer.json;
}

inline void write_bytes(const std::filesystem::path& path, ByteView bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bake's arguments naming `paths` per slot, in slot order.
inline nlohmann::json request_for(const std::vector<std::string>& paths) {
    auto uris = nlohmann::json::object();
    for (std::size_t i = 0; i < kAllSlots.size(); ++i) uris[std::string(slot_name(kAllSlots[i]))] = paths.at(i);
    return {{"request", {{"slotUris", uris}}}};
}

// Writes the slot's sample image under `home`/roms; returns its path.
inline std::string write_sample_rom(const std::filesystem::path& home, RomSlotId slot) {
    const auto path = home / "roms" / fixtures::sample_file_name(slot, 0);
    write_bytes(path, fixtures::build_sample_rom(slot));
    return path.string();
}

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace varnok::command_test
