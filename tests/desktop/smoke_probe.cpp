// A GTK module that the desktop tests load into the program (GTK_MODULES). When the page has
// loaded it checks the page from inside (including a navigation to VARNOK_PROBE_FOREIGN and a
// download of its own), presses F11 and F12 on the window, prints one
// line "SMOKE <json>" on standard output and closes the window.
// With VARNOK_PROBE_SCRIPT (a file holding the body of an async function) it runs that script
// instead, with VARNOK_PROBE_SAMPLES passed as its argument "samples", prints
// "ROAD {"page": <its result>, "loads": [[uri, status], ...]}" and closes the window. The loads
// are the "local-asset" answers as the web view saw them: a failed answer carries no CORS header,
// so the page itself cannot read its status.
// With VARNOK_PROBE_DIALOG_ANSWERS (a file of lines "<dialog title>\t<path>") the probe answers
// each file dialog the page opens with the path given for its title, and adds "dialogs" (title
// and filters of each) to the result; with VARNOK_PROBE_SNAPSHOT (a PNG path) it saves what the
// window shows once the script is done, and adds "snapshot" (size and number of colours).
// With VARNOK_PROBE_STEPS (a folder) the script runs in rounds: an answer {"next": ..., "actions":
// {...}} makes the probe act and then call the script again with argument "carry", the JSON text
// of "next" (the first round gets VARNOK_PROBE_CARRY). The actions, in this order: "keys", a list
// of [X keysym name, milliseconds held] pressed one after another as real X key events (XTest)
// on the window; "snapshot", a name: what the window shows is saved as <folder>/<name>.png and
// handed to the next round as argument "snapshot" (the PNG in base64); "reload": true, the page
// is reloaded and the next round runs once it has loaded. An answer without "next" ends the road.
// Every round also gets argument "loads", the JSON text of the "local-asset" answers so far.
// With VARNOK_PROBE_EARLY_SCRIPT (a file) that script is injected into the program's pages at
// document start, after the shell's own scripts and before any page script, and the result gets
// "resources": [uri, requested, finished] for every resource of the program's own pages (ms since
// the epoch; the page cannot time them itself, since its own scheme gives no resource timing).

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Runs in the page once it has loaded; its result is printed for the test to judge.
constexpr const char* kPageChecks = R"js(
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const result = {};
  // A "local-asset:" audio source must play through the shell's blob: shim. The page's fetch is
  // stubbed to answer a short silent WAV, since no cache exists in this run.
  const silentWav = () => {
    const samples = 800, view = new DataView(new ArrayBuffer(44 + samples * 2));
    const text = (at, s) => [...s].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
    text(0, "RIFF"); view.setUint32(4, 36 + samples * 2, true); text(8, "WAVEfmt ");
    view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
    view.setUint32(24, 8000, true); view.setUint32(28, 16000, true); view.setUint16(32, 2, true);
    view.setUint16(34, 16, true); text(36, "data"); view.setUint32(40, samples * 2, true);
    return view.buffer;
  };
  const mediaCheck = async () => {
    const realFetch = window.fetch;
    window.fetch = async (url, init) => String(url).startsWith("local-asset:")
      ? new Response(new Blob([silentWav()], { type: "audio/wav" })) : realFetch(url, init);
    try {
      const url = "local-asset://localhost/cries/001.wav";
      const audio = new Audio(url);
      const loaded = new Promise((resolve) => {
        audio.addEventListener("loadedmetadata", () => resolve("loaded"));
        audio.addEventListener("error", () => resolve("error " + audio.error?.code));
        setTimeout(() => resolve("timeout"), 5000);
      });
      let played;
      try { await audio.play(); played = true; } catch (error) { played = String(error); }
      const load = await loaded;
      return { srcKept: audio.src === url, blob: audio.currentSrc.startsWith("blob:"), load, played };
    } finally {
      window.fetch = realFetch;
    }
  };
  window.__smokeKeys = [];
  window.addEventListener("keydown", (event) => window.__smokeKeys.push(event.code), true);
  for (let i = 0; i < 100 && !(document.getElementById("root")?.childElementCount > 0); i++) await sleep(100);
  result.rootMounted = document.getElementById("root")?.childElementCount > 0;
  result.bridge = typeof window.__FERRY__?.invoke === "function" && typeof window.__FERRY__?.listen === "function";
  const rejection = async (call) => {
    try { return { resolved: await call() }; } catch (error) { return { rejected: error }; }
  };
  result.unknownCommand = await rejection(() => window.__FERRY__.invoke("no_such_command", {}));
  result.refusedShellCall = await rejection(() => window.__FERRY__.invoke("plugin:fs|write", {}));
  result.missingArgument = await rejection(() => window.__FERRY__.invoke("plugin:window|set_fullscreen", {}));
  result.listen = await rejection(() => window.__FERRY__.listen("rom-bake-progress", () => {}));
  // Events from a worker thread (the event host's test command; the program itself lacks it).
  const events = [];
  const id = await window.__FERRY__.listen("worker-event", (e) => events.push(e.payload.n));
  const emitted = await rejection(() => window.__FERRY__.invoke("emit_from_worker", {}));
  for (let i = 0; i < 30 && "resolved" in emitted && events.length < 2; i++) await sleep(100);
  await window.__FERRY__.unlisten(id);
  if ("resolved" in emitted) await window.__FERRY__.invoke("emit_from_worker", {});
  await sleep(300);
  result.events = "resolved" in emitted ? events : emitted;
  const violations = [];
  document.addEventListener("securitypolicyviolation", (event) => violations.push(event.violatedDirective));
  const inline = document.createElement("script");
  inline.textContent = "window.__smokeInlineRan = true;";
  document.head.appendChild(inline);
  await sleep(200);
  result.inlineScriptRan = window.__smokeInlineRan === true;
  result.violations = violations;
  result.media = await mediaCheck();
  // A page script cannot send the window to another origin (`foreign`, a page on loopback that the
  // shell must not even ask for); a download the page starts itself still lands in the home folder.
  window.__smokeStayed = true;
  if (foreign) window.location.href = foreign;
  await sleep(1000);
  result.stayed = window.__smokeStayed === true;
  const shot = document.createElement("a");
  shot.href = URL.createObjectURL(new Blob(["varnok smoke shot"], { type: "image/png" }));
  shot.download = "varnok-smoke-shot.png";
  document.body.appendChild(shot);
  shot.click();
  shot.remove();
  await sleep(1500);
  result.innerSize = [window.innerWidth, window.innerHeight];
  result.location = window.location.href;
  return result;
)js";

constexpr const char* kKeyCheck = R"js(
  for (let i = 0; i < 30 && !(window.__smokeKeys.includes("F11") && window.__smokeKeys.includes("F12")); i++) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return window.__smokeKeys;
)js";

std::string page_result;

// Takes both: the value (null on failure) and the error.
std::string json_text(JSCValue* value, GError* error) {
    if (value == nullptr) {
        std::string text = std::string("{\"probeError\":\"") + error->message + "\"}";
        g_error_free(error);
        return text;
    }
    gchar* json = jsc_value_to_json(value, 0);
    std::string text = json ? json : "null";
    g_free(json);
    g_object_unref(value);
    return text;
}

std::string json_of(GObject* view, GAsyncResult* result) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    return json_text(value, error);
}

void press(GtkWidget* widget, guint keyval) {
    GdkWindow* window = gtk_widget_get_window(widget);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window)));
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval, &keys,
                                      &count);
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys[0].keycode) : 0;
        gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
}

void on_keys_checked(GObject* view, GAsyncResult* result, gpointer) {
    std::printf("SMOKE {\"page\":%s,\"keys\":%s}\n", page_result.c_str(), json_of(view, result).c_str());
    std::fflush(stdout);
    gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
}

void on_page_checked(GObject* view, GAsyncResult* result, gpointer) {
    page_result = json_of(view, result);
    gtk_widget_grab_focus(GTK_WIDGET(view));
    press(GTK_WIDGET(view), GDK_KEY_F11);
    press(GTK_WIDGET(view), GDK_KEY_F12);
    webkit_web_view_call_async_javascript_function(WEBKIT_WEB_VIEW(view), kKeyCheck, -1, nullptr, nullptr, nullptr,
                                                   nullptr, on_keys_checked, nullptr);
}

std::string asset_loads;

void on_asset_answered(WebKitWebResource* resource, gpointer) {
    WebKitURIResponse* response = webkit_web_resource_get_response(resource);
    gchar* uri = g_strescape(webkit_web_resource_get_uri(resource), nullptr);
    asset_loads += std::string(asset_loads.empty() ? "" : ",") + "[\"" + uri + "\"," +
                   std::to_string(response ? webkit_uri_response_get_status_code(response) : 0) + "]";
    g_free(uri);
}

void on_resource_load_started(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
    if (!g_str_has_prefix(webkit_web_resource_get_uri(resource), "local-asset:")) return;
    g_signal_connect(resource, "finished", G_CALLBACK(on_asset_answered), nullptr);
    g_signal_connect(resource, "failed", G_CALLBACK(+[](WebKitWebResource* r, GError*, gpointer data) {
                         on_asset_answered(r, data);
                     }), nullptr);
}

std::string road_page;
std::string dialogs_seen;

// A JSON string; UTF-8 passes unchanged (g_strescape would turn it into octal escapes).
std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text ? text : ""; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (*c == '"' || *c == '\\') {
            out.append(1, '\\').append(1, *c);
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out.push_back(*c);
        }
    }
    return out + "\"";
}

std::string resource_times;

double epoch_ms() { return static_cast<double>(g_get_real_time()) / 1000.0; }

void on_resource_load_started_timed(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*, gpointer) {
    const char* uri = webkit_web_resource_get_uri(resource);
    if (g_str_has_prefix(uri, "local-asset:")) return;
    auto* requested = new double(epoch_ms());
    g_signal_connect_data(resource, "finished", G_CALLBACK(+[](WebKitWebResource* r, gpointer data) {
                              resource_times += std::string(resource_times.empty() ? "" : ",") + "[" +
                                                quoted(webkit_web_resource_get_uri(r)) + "," +
                                                std::to_string(*static_cast<double*>(data)) + "," +
                                                std::to_string(epoch_ms()) + "]";
                          }),
                          requested, +[](gpointer data, GClosure*) { delete static_cast<double*>(data); },
                          GConnectFlags{});
}

void print_road(GtkWidget* view, const std::string& snapshot) {
    const std::string resources = resource_times.empty() ? "" : ",\"resources\":[" + resource_times + "]";
    std::printf("ROAD {\"page\":%s,\"loads\":[%s],\"dialogs\":[%s]%s%s}\n", road_page.c_str(), asset_loads.c_str(),
                dialogs_seen.c_str(), snapshot.c_str(), resources.c_str());
    std::fflush(stdout);
    gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(view)));
}

// Saves the snapshot as PNG and counts its colours, so the test can tell a blank window apart.
std::string save_snapshot(cairo_surface_t* surface, const char* path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::unordered_set<std::uint32_t> colours;
    for (int y = 0; data != nullptr && y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) colours.insert(row[x]);
    }
    const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    return ",\"snapshot\":{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
           ",\"colours\":" + std::to_string(colours.size()) + ",\"written\":" + (written ? "true" : "false") + "}";
}

void on_snapshot(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, &error);
    std::string snapshot;
    if (surface == nullptr) {
        snapshot = ",\"snapshot\":{\"error\":" + quoted(error->message) + "}";
        g_error_free(error);
    } else {
        snapshot = save_snapshot(surface, g_getenv("VARNOK_PROBE_SNAPSHOT"));
        cairo_surface_destroy(surface);
    }
    print_road(GTK_WIDGET(view), snapshot);
}

void finish_road(GObject* view) {
    if (g_getenv("VARNOK_PROBE_SNAPSHOT") == nullptr) {
        print_road(GTK_WIDGET(view), "");
        return;
    }
    webkit_web_view_get_snapshot(WEBKIT_WEB_VIEW(view), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
                                 nullptr, on_snapshot, nullptr);
}

void on_script_done(GObject* view, GAsyncResult* result, gpointer) {
    road_page = json_of(view, result);
    finish_road(view);
}

// The rounds of a stepped script (VARNOK_PROBE_STEPS).
struct Steps {
    std::string folder;
    std::string carry;
    std::string snapshot_png;  // base64, for the next round
    std::vector<std::pair<std::string, guint>> keys;
    std::size_t next_key = 0;
    std::string snapshot_name;
    bool reload = false;
    bool awaiting_load = false;
};
Steps steps;

void run_round(WebKitWebView* view);

std::string text_property(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        gchar* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    g_object_unref(value);
    return text;
}

void read_actions(JSCValue* answer) {
    JSCValue* actions = jsc_value_object_get_property(answer, "actions");
    steps.keys.clear();
    steps.next_key = 0;
    steps.snapshot_name.clear();
    steps.reload = false;
    if (jsc_value_is_object(actions)) {
        JSCValue* keys = jsc_value_object_get_property(actions, "keys");
        for (guint i = 0; jsc_value_is_array(keys); ++i) {
            JSCValue* key = jsc_value_object_get_property_at_index(keys, i);
            const bool present = jsc_value_is_array(key);
            if (present) {
                JSCValue* held = jsc_value_object_get_property_at_index(key, 1);
                JSCValue* name = jsc_value_object_get_property_at_index(key, 0);
                gchar* chars = jsc_value_to_string(name);
                steps.keys.emplace_back(chars, static_cast<guint>(jsc_value_to_int32(held)));
                g_free(chars);
                g_object_unref(name);
                g_object_unref(held);
            }
            g_object_unref(key);
            if (!present) break;
        }
        g_object_unref(keys);
        steps.snapshot_name = text_property(actions, "snapshot");
        JSCValue* reload = jsc_value_object_get_property(actions, "reload");
        steps.reload = jsc_value_to_boolean(reload);
        g_object_unref(reload);
    }
    g_object_unref(actions);
}

void after_keys(WebKitWebView* view);

// A key through the X server, as a keyboard would send it: GDK reads it like any other. A name
// without a key on this keymap sends nothing (the script then waits in vain and says for what).
void send_x_key(GtkWidget* view, const std::string& name, bool down) {
    GdkDisplay* gdk_display = gtk_widget_get_display(view);
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display);
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name.c_str()));
    if (code == 0) return;
    gdk_x11_display_error_trap_push(gdk_display);
    if (down) {
        XSetInputFocus(display, GDK_WINDOW_XID(gtk_widget_get_window(gtk_widget_get_toplevel(view))), RevertToParent,
                       CurrentTime);
    }
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    XFlush(display);
    gdk_x11_display_error_trap_pop_ignored(gdk_display);
}

gboolean release_key(gpointer view);

gboolean press_next_key(gpointer view) {
    if (steps.next_key == steps.keys.size()) {
        after_keys(WEBKIT_WEB_VIEW(view));
        return G_SOURCE_REMOVE;
    }
    const auto& [name, held] = steps.keys[steps.next_key];
    send_x_key(GTK_WIDGET(view), name, true);
    g_timeout_add(held, release_key, view);
    return G_SOURCE_REMOVE;
}

gboolean release_key(gpointer view) {
    send_x_key(GTK_WIDGET(view), steps.keys[steps.next_key].first, false);
    ++steps.next_key;
    g_timeout_add(30, press_next_key, view);
    return G_SOURCE_REMOVE;
}

void reload_or_run(WebKitWebView* view) {
    if (!steps.reload) {
        run_round(view);
        return;
    }
    steps.awaiting_load = true;
    webkit_web_view_reload(view);
}

void on_round_snapshot(GObject* view, GAsyncResult* result, gpointer) {
    cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    const std::string path = steps.folder + "/" + steps.snapshot_name + ".png";
    gchar* bytes = nullptr;
    gsize size = 0;
    if (surface != nullptr && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS &&
        g_file_get_contents(path.c_str(), &bytes, &size, nullptr)) {
        gchar* base64 = g_base64_encode(reinterpret_cast<const guchar*>(bytes), size);
        steps.snapshot_png = base64;
        g_free(base64);
    }
    g_free(bytes);
    if (surface != nullptr) cairo_surface_destroy(surface);
    reload_or_run(WEBKIT_WEB_VIEW(view));
}

void after_keys(WebKitWebView* view) {
    steps.snapshot_png.clear();
    if (steps.snapshot_name.empty()) {
        reload_or_run(view);
        return;
    }
    webkit_web_view_get_snapshot(view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                                 on_round_snapshot, nullptr);
}

void on_round_done(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* answer = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool more = answer != nullptr && jsc_value_is_object(answer) && jsc_value_object_has_property(answer, "next");
    if (!more) {
        road_page = json_text(answer, error);
        finish_road(view);
        return;
    }
    JSCValue* next = jsc_value_object_get_property(answer, "next");
    gchar* carry = jsc_value_to_json(next, 0);
    steps.carry = carry ? carry : "null";
    g_free(carry);
    g_object_unref(next);
    read_actions(answer);
    g_object_unref(answer);
    press_next_key(view);
}

// The file dialog, answered as the test asked: title -> path.
std::map<std::string, std::string> dialog_answers;

void load_dialog_answers() {
    const char* path = g_getenv("VARNOK_PROBE_DIALOG_ANSWERS");
    if (path == nullptr) return;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) dialog_answers[line.substr(0, tab)] = line.substr(tab + 1);
    }
}

std::string filters_of(GtkFileChooser* chooser) {
    std::string out;
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* item = filters; item != nullptr; item = item->next) {
        GVariant* form = gtk_file_filter_to_gvariant(GTK_FILE_FILTER(item->data));
        gchar* text = g_variant_print(form, FALSE);
        out += std::string(out.empty() ? "" : ",") + quoted(text);
        g_free(text);
        g_variant_unref(form);
    }
    g_slist_free(filters);
    return out;
}

struct PendingAnswer {
    GtkDialog* dialog;
    std::string path;
    int polls;
};

// The chooser loads its folder asynchronously: answer once it reports the chosen file.
gboolean answer_when_selected(gpointer data) {
    auto* pending = static_cast<PendingAnswer*>(data);
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(pending->dialog));
    const bool ready = chosen != nullptr && pending->path == chosen;
    g_free(chosen);
    if (!ready && ++pending->polls < 100) return G_SOURCE_CONTINUE;
    gtk_dialog_response(pending->dialog, ready ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
    g_object_unref(pending->dialog);
    delete pending;
    return G_SOURCE_REMOVE;
}

gboolean on_widget_mapped(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    GObject* widget = G_OBJECT(g_value_get_object(&params[0]));
    if (!GTK_IS_FILE_CHOOSER_DIALOG(widget)) return TRUE;
    const char* title = gtk_window_get_title(GTK_WINDOW(widget));
    dialogs_seen += std::string(dialogs_seen.empty() ? "" : ",") + "{\"title\":" + quoted(title) +
                    ",\"filters\":[" + filters_of(GTK_FILE_CHOOSER(widget)) + "]}";
    const auto answer = dialog_answers.find(title ? title : "");
    if (answer == dialog_answers.end()) {
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
        return TRUE;
    }
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(widget), answer->second.c_str());
    g_timeout_add(50, answer_when_selected,
                  new PendingAnswer{GTK_DIALOG(g_object_ref(widget)), answer->second, 0});
    return TRUE;
}

std::string script_text;

GVariant* script_arguments() {
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    const char* samples = g_getenv("VARNOK_PROBE_SAMPLES");
    g_variant_dict_insert(&arguments, "samples", "s", samples ? samples : "");
    if (!steps.folder.empty()) {
        g_variant_dict_insert(&arguments, "carry", "s", steps.carry.c_str());
        g_variant_dict_insert(&arguments, "snapshot", "s", steps.snapshot_png.c_str());
        g_variant_dict_insert(&arguments, "loads", "s", ("[" + asset_loads + "]").c_str());
    }
    return g_variant_dict_end(&arguments);
}

void run_round(WebKitWebView* view) {
    webkit_web_view_call_async_javascript_function(view, script_text.c_str(), -1, script_arguments(), nullptr, nullptr,
                                                   nullptr, on_round_done, nullptr);
}

// Runs the test's own script; answers false when none is named.
bool run_script(WebKitWebView* view) {
    const char* script_path = g_getenv("VARNOK_PROBE_SCRIPT");
    if (script_path == nullptr) return false;
    gchar* script = nullptr;
    if (!g_file_get_contents(script_path, &script, nullptr, nullptr)) {
        std::printf("ROAD {\"page\":{\"probeError\":\"cannot read the script\"},\"loads\":[]}\n");
        std::fflush(stdout);
        gtk_window_close(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))));
        return true;
    }
    g_signal_connect(view, "resource-load-started", G_CALLBACK(on_resource_load_started), nullptr);
    script_text = script;
    g_free(script);
    if (!steps.folder.empty()) {
        run_round(view);
        return true;
    }
    webkit_web_view_call_async_javascript_function(view, script_text.c_str(), -1, script_arguments(), nullptr,
                                                   nullptr, nullptr, on_script_done, nullptr);
    return true;
}

gboolean on_load_changed(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    if (static_cast<WebKitLoadEvent>(g_value_get_enum(&params[1])) != WEBKIT_LOAD_FINISHED) return TRUE;
    auto* view = WEBKIT_WEB_VIEW(g_value_get_object(&params[0]));
    if (!steps.folder.empty() && !script_text.empty()) {  // a later load: only the one a round asked for
        if (steps.awaiting_load) run_round(view);
        steps.awaiting_load = false;
        return TRUE;
    }
    if (run_script(view)) return !steps.folder.empty();  // a stepped script may reload the page
    GVariantDict arguments;
    g_variant_dict_init(&arguments, nullptr);
    const char* foreign = g_getenv("VARNOK_PROBE_FOREIGN");
    g_variant_dict_insert(&arguments, "foreign", "s", foreign ? foreign : "");
    webkit_web_view_call_async_javascript_function(view, kPageChecks, -1, g_variant_dict_end(&arguments), nullptr,
                                                   nullptr, nullptr, on_page_checked, nullptr);
    return FALSE;  // once
}

// The view gets its parent before the program navigates it, so the script is in place for the
// first page.
gboolean on_parent_set(GSignalInvocationHint*, guint, const GValue* params, gpointer source) {
    GObject* widget = G_OBJECT(g_value_get_object(&params[0]));
    if (!WEBKIT_IS_WEB_VIEW(widget)) return TRUE;
    WebKitUserScript* script = webkit_user_script_new(static_cast<const gchar*>(source), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(widget)), script);
    webkit_user_script_unref(script);
    g_signal_connect(widget, "resource-load-started", G_CALLBACK(on_resource_load_started_timed), nullptr);
    return TRUE;
}

void inject_early_script() {
    const char* path = g_getenv("VARNOK_PROBE_EARLY_SCRIPT");
    gchar* source = nullptr;
    if (path == nullptr || !g_file_get_contents(path, &source, nullptr, nullptr)) return;
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, on_parent_set, source, g_free);
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    // GTK loads the module into WebKit's own processes too; only the program's window matters.
    if (g_str_has_prefix(g_get_prgname(), "WebKit")) return;
    g_type_class_ref(WEBKIT_TYPE_WEB_VIEW);
    g_signal_add_emission_hook(g_signal_lookup("load-changed", WEBKIT_TYPE_WEB_VIEW), 0, on_load_changed, nullptr,
                               nullptr);
    load_dialog_answers();
    inject_early_script();
    if (const char* folder = g_getenv("VARNOK_PROBE_STEPS")) {
        steps.folder = folder;
        const char* carry = g_getenv("VARNOK_PROBE_CARRY");
        steps.carry = carry ? carry : "";
    }
    if (!dialog_answers.empty()) {
        g_type_class_ref(GTK_TYPE_WIDGET);
        g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_widget_mapped, nullptr, nullptr);
    }
}
