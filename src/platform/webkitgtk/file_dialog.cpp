/*
 * Shows an asynchronous open dialog and answers the invocation from its response signal. Ownership
 * of the invocation passes through the signal's user data: show_file_dialog() releases it and
 * on_response() takes it back.
 */
#include "platform/webkitgtk/file_dialog.hpp"

#include <cctype>
#include <string>

#include <nlohmann/json.hpp>

namespace varnok::platform::webkitgtk {
namespace {

// "*.gba" matching any letter case: "*.[gG][bB][aA]".
std::string extension_pattern(const std::string& extension) {
    std::string pattern = "*.";
    for (const char c : extension) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte)) {
            pattern.append("[").append(1, static_cast<char>(std::tolower(byte)));
            pattern.append(1, static_cast<char>(std::toupper(byte))).append("]");
        } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
            // Brackets make a glob character stand for itself: extension "a?" becomes "*.[aA][?]",
            // so the question mark does not match just any character.
            pattern.append("[").append(1, c).append("]");
        } else {
            pattern.push_back(c);
        }
    }
    return pattern;
}

std::string chosen_file(GtkFileChooser* chooser) {
    gchar* path = gtk_file_chooser_get_filename(chooser);
    // nlohmann's dump() throws on text that is not UTF-8, so such a path goes on to the URI below,
    // which is percent-encoded.
    if (path != nullptr && g_utf8_validate(path, -1, nullptr)) {
        std::string answer = nlohmann::json(path).dump();
        g_free(path);
        return answer;
    }
    g_free(path);
    gchar* uri = gtk_file_chooser_get_uri(chooser);
    std::string answer = uri ? nlohmann::json(uri).dump() : "null";
    g_free(uri);
    return answer;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<Invocation> invocation(static_cast<Invocation*>(data));
    // The file is read from the dialog before the unref below drops the reference that
    // show_file_dialog() created.
    invocation->resolve(response == GTK_RESPONSE_ACCEPT ? chosen_file(GTK_FILE_CHOOSER(dialog)) : "null");
    g_object_unref(dialog);
}

}  // namespace

void show_file_dialog(GtkWindow* parent, const FileDialogOptions& options, std::unique_ptr<Invocation> invocation) {
    const char* title = options.title.empty() ? "Open File" : options.title.c_str();
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(title, parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    for (const auto& filter : options.filters) {
        // A new filter has a floating reference, which the chooser takes over when the filter is
        // added.
        GtkFileFilter* gtk_filter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
        for (const auto& extension : filter.extensions) {
            gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
        }
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), gtk_filter);
    }
    // From here the signal handler owns the invocation, and the dialog lives until it responds.
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), invocation.release());
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace varnok::platform::webkitgtk
