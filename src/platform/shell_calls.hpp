#pragma once

#include <memory>
#include <string_view>

#include "config/permission_grant.hpp"
#include "platform/application.hpp"
#include "platform/file_dialog_options.hpp"
#include "platform/invocation.hpp"
#include "platform/permission_check.hpp"

namespace varnok::platform {

// The window features that shell calls reach; the backend implements them on the main thread.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void set_fullscreen(std::string_view window_label, bool fullscreen) = 0;
    // Shows the dialog and later answers `invocation` with the chosen path, or null when cancelled.
    virtual void open_file_dialog(std::string_view window_label, FileDialogOptions options,
                                  std::unique_ptr<Invocation> invocation) = 0;
};

// Decides who answers each call from a web view. Calls from pages that are not the
// application's own are refused, before their message is even read. Shell calls
// ("plugin:<module>|<command>") must be granted for the calling window and are answered by the
// shell; every other call goes to the dispatcher, and one it does not take is answered with
// `unknown_command_text`.
class ShellCalls {
public:
    ShellCalls(const PermissionGrant& grant, CommandDispatcher dispatcher, bool dialog_enabled,
               WindowControl& window);

    // A message as the bridge script posts it; one that does not read is answered with the
    // reader's text.
    void receive(const CallSource& source, std::string_view message, const AppHandle& app,
                 std::unique_ptr<InvocationResponder> responder) const;
    void route(const CallSource& source, std::unique_ptr<Invocation> invocation) const;

private:
    void shell_call(const CallSource& source, std::unique_ptr<Invocation> invocation) const;

    const PermissionGrant& grant_;
    CommandDispatcher dispatcher_;
    bool dialog_enabled_;
    WindowControl& window_;
};

}  // namespace varnok::platform
