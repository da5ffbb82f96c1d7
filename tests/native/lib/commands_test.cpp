/*
 * Drives the four cache commands from name matching and argument checks through to the JSON they
 * answer, mostly with calls routed as the window would send them. Other tests go beneath the
 * router: they hand bodies of their own to answer_from_worker on the shared CommandRuntime, to see
 * what becomes of a worker that throws, blocks or returns text that cannot be written, or they
 * call the bake's callbacks directly. The fixture gives each test a temporary home and a recorded
 * event list. Many tests also check what must not happen, such as a folder created or an event
 * sent by a refused call.
 */
#include "lib/commands.hpp"

#include <sys/stat.h>
#include <unistd.h>


#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "fixtures/narc_writer.hpp"
#include "fixtures/nds_image_writer.hpp"
#include "fixtures/sdat_writer.hpp"
#include "lib/bake_callbacks.hpp"
#include "lib/command_bodies.hpp"
#include "lib/command_runtime.hpp"
#include "lib/command_task.hpp"
#include "lib/command_test_support.hpp"
#include "lib/rom_source.hpp"
#include "pipeline/cache_folder.hpp"
#include "pipeline/pipeline_test_support.hpp"
#include "pipeline/record_json.hpp"
#include "pipeline/verify.hpp"
#include "platform/shell_texts.hpp"

namespace varnok {
namespace {

using command_test::call_command;
using command_test::rejected_text;
using command_test::text_of;
using command_test::write_bytes;
using nlohmann::json;

// An Ossery (slot 5) image: the icon archive and the sound archive its content check asks for.
Bytes ossery_image() {
    // The ten icon members are empty and the sound archive is built from an empty description, yet
    // the tests expect the image to verify, so the contents of these archives do not matter here.
    const std::vector<Bytes> icons(10);
    // The code and the 2 after it come back in the verified record as gameCode "YSRE" and revision
    // 2.
    return fixtures::build_nds_image({"YSRE",
                                      2,
                                      {{"/varntool/icongra/oy_varn_icon.narc", fixtures::build_narc(icons)},
                                       {"/data/sound/oy_sound_data.sdat", fixtures::build_sdat({})}},
                                      0});
}

class CommandsTest : public ::testing::Test {
protected:
    // Valid for app_ only: the result is dereferenced unchecked, and no_folder_app_ would yield an
    // error here.
    std::filesystem::path base() const { return *resolve_app_local_data_dir(app_); }
    std::filesystem::path root() const { return cache_root(base()); }
    std::vector<std::pair<std::string, std::string>> events() const { return events_->events(); }

    // The two handles are built from home_ and events_, so these must stay declared first.
    pipeline_test::TempDir home_;
    std::shared_ptr<fixtures::RecordingEventSink> events_ = std::make_shared<fixtures::RecordingEventSink>();
    platform::AppHandle app_ = fixtures::test_app_handle(home_.path(), events_);
    // An empty home makes app_local_data_dir() fail. Events go to the same list as app_'s, so
    // events() shows what either handle sent.
    platform::AppHandle no_folder_app_ = fixtures::test_app_handle({}, events_);
};

// ---- Dispatch ----

class CommandNameTest : public CommandsTest, public ::testing::WithParamInterface<std::string> {};

// Checks both halves of a refusal: the handler leaves the call alone, and the router then answers
// it with the shell's own text.
TEST_P(CommandNameTest, ANameThatIsNoneOfTheFourIsLeftToTheShell) {
    const std::string name = GetParam();
    auto call = fixtures::record_invocation(name, json::object(), app_);
    EXPECT_FALSE(invoke_handler(call.invocation));
    // The handler takes the pointer by reference and may move from it only when it accepts the
    // name. This is an ASSERT because the next line dereferences it.
    ASSERT_NE(call.invocation, nullptr);
    EXPECT_FALSE(call.invocation->answered());

    EXPECT_EQ(rejected_text(call_command(app_, name)), platform::unknown_command_text(name));
}

// Names match exactly: other case, a trailing blank, a letter too many or too few, and the empty
// name are all refused.
INSTANTIATE_TEST_SUITE_P(Names, CommandNameTest,
                         ::testing::Values("Get_Rom_Cache_State", "GET_ROM_CACHE_STATE", "get_rom_cache_state ",
                                           "get_rom_cache", "verify_single_rom_slots", "clear_rom_cachE",
                                           "bake_all_rom_slot", ""));

TEST_F(CommandsTest, EachOfTheFourNamesIsTakenAndAnswered) {
    for (const std::string name :
         {"get_rom_cache_state", "verify_single_rom_slot", "bake_all_rom_slots", "clear_rom_cache"}) {
        // No arguments and no data folder, so each command ends early with an error and writes
        // nothing.
        auto call = fixtures::record_invocation(name, json::object(), no_folder_app_);
        EXPECT_TRUE(invoke_handler(call.invocation)) << name;
        // Taking a call means taking ownership of it, so the caller's pointer is empty afterwards.
        EXPECT_EQ(call.invocation, nullptr) << name;
        // Only the arrival of an answer matters here; its content is covered by the tests of each
        // command.
        EXPECT_TRUE(call.wait(std::chrono::seconds(60))) << name;
    }
}

// ---- Arguments ----

struct ArgumentCase {
    std::string name;
    std::string command;
    json arguments;
    // The argument the answer has to name. When several are absent or wrong, it is the first one
    // the command looks at.
    std::string key;
    std::string reason;  // empty: the argument is missing
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class CommandArgumentTest : public CommandsTest, public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(CommandArgumentTest, AnsweredWithTheShellsTextNamingTheKeyAndTheCommand) {
    const auto& c = GetParam();
    // An absent argument and an unusable one have different shell texts. The empty reason picks
    // the first kind, so a case for a bad value must carry a reason.
    const std::string expected = c.reason.empty() ? platform::missing_argument_text(c.command, c.key)
                                                  : platform::invalid_argument_text(c.command, c.key, c.reason);
    EXPECT_EQ(rejected_text(call_command(app_, c.command, c.arguments)), expected);
    EXPECT_TRUE(events().empty());
    // Arguments are checked before any work starts, so a refused call leaves neither an event nor
    // a cache folder.
    EXPECT_FALSE(std::filesystem::exists(root()));
}

// The reason comes from the parser itself, so the cases follow its wording. Pass only values it
// rejects, since error() has nothing to give for an accepted one; the same holds for
// request_reason.
std::string slot_reason(const json& value) { return slot_id_from_json(value).error(); }
std::string request_reason(const json& value) { return deserialize_bake_request(value).error(); }

// The slot is judged before the path: with slot9_nowhere and a path that does not exist, the
// answer names slotId. A path given as null counts as present with the wrong type, not as missing,
// so it gets the invalid-type text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandArgumentTest,
    ::testing::Values(
        ArgumentCase{"VerifyWithoutArguments", "verify_single_rom_slot", json::object(), "slotId", ""},
        ArgumentCase{"VerifyUnknownSlotBeforeThePath",
                     "verify_single_rom_slot",
                     {{"slotId", "slot9_nowhere"}, {"uriOrPath", "/nonexistent/rom.nds"}},
                     "slotId",
                     slot_reason("slot9_nowhere")},
        ArgumentCase{"VerifySlotInOtherCase",
                     "verify_single_rom_slot",
                     {{"slotId", "SLOT3_DURN_SELLOR"}, {"uriOrPath", "/nonexistent/rom.nds"}},
                     "slotId",
                     slot_reason("SLOT3_DURN_SELLOR")},
        ArgumentCase{"VerifySlotAsNumber",
                     "verify_single_rom_slot",
                     {{"slotId", 3}, {"uriOrPath", "/x.nds"}},
                     "slotId",
                     slot_reason(3)},
        ArgumentCase{"VerifyWithoutPath", "verify_single_rom_slot", {{"slotId", "slot3_durn_sellor"}}, "uriOrPath", ""},
        ArgumentCase{"VerifyPathAsNumber",
                     "verify_single_rom_slot",
                     {{"slotId", "slot3_durn_sellor"}, {"uriOrPath", 7}},
                     "uriOrPath",
                     "invalid type: number, expected a string"},
        ArgumentCase{"VerifyPathAsNull",
                     "verify_single_rom_slot",
                     {{"slotId", "slot3_durn_sellor"}, {"uriOrPath", nullptr}},
                     "uriOrPath",
                     "invalid type: null, expected a string"},
        ArgumentCase{"BakeWithoutRequest", "bake_all_rom_slots", json::object(), "request", ""},
        ArgumentCase{"BakeRequestAsEmptyArray",
                     "bake_all_rom_slots",
                     {{"request", json::array()}},
                     "request",
                     request_reason(json::array())},
        ArgumentCase{"BakeRequestWithoutSlotUris",
                     "bake_all_rom_slots",
                     {{"request", {{"slots", json::object()}}}},
                     "request",
                     request_reason({{"slots", json::object()}})},
        ArgumentCase{"BakeSlotPathAsNumber",
                     "bake_all_rom_slots",
                     {{"request", {{"slotUris", {{"slot1_tovasi", 1}}}}}},
                     "request",
                     request_reason({{"slotUris", {{"slot1_tovasi", 1}}}})}),
    [](const auto& info) { return info.param.name; });

// ---- get_rom_cache_state ----

TEST_F(CommandsTest, CacheStateOfAnEmptyFolderHasNoLockAndCreatesNothing) {
    const auto answer = call_command(app_, "get_rom_cache_state");
    ASSERT_TRUE(answer.ok) << answer.json;
    // Compares the full text, so member order counts. The folder is pasted in unescaped, which
    // works as long as the temporary path holds nothing JSON would escape.
    EXPECT_EQ(answer.json,
              R"({"cacheProtocolVersion":1,"cacheRootDir":")" + root().string() + R"(","existingLock":null})");
    // Looks at the base folder and not just the cache root, so creating a parent on the way would
    // fail the test too.
    EXPECT_FALSE(std::filesystem::exists(base()));
}

TEST_F(CommandsTest, CacheStateCarriesAReadyManifest) {
    const auto manifest = pipeline_test::sample_manifest();
    // Stored indented, as a bake leaves it, while the answer below carries the same manifest in
    // compact form.
    write_bytes(root() / "cache-lock.json", serialize_manifest_indented(manifest));
    write_bytes(root() / "maps/velmora/general__corvin_town_bottom.webp", Bytes{1, 2, 3});

    const auto answer = call_command(app_, "get_rom_cache_state");
    ASSERT_TRUE(answer.ok) << answer.json;
    EXPECT_EQ(answer.json, text_of(serialize_rom_cache_state({1, root().string(), manifest})));
    // The expectation above is built with the serializer, so this literal pins the first member
    // names and their order independently.
    EXPECT_NE(answer.json.find(R"("existingLock":{"extractorVersion":1,"ready":true,)"), std::string::npos);
}

TEST_F(CommandsTest, CacheStateOfAFolderNameThatIsNotTextShowsReplacementCharacters) {
    // The byte 0xFF never occurs in UTF-8, and a JSON text cannot carry it. It must come back as
    // U+FFFD, whose UTF-8 bytes are EF BF BD, with the letters around it unchanged.
    const auto home = home_.path() / "bad\xFFname";
    const auto app = fixtures::test_app_handle(home, events_);
    const auto answer = call_command(app, "get_rom_cache_state");
    ASSERT_TRUE(answer.ok) << answer.json;
    const auto state = json::parse(answer.json);
    const std::string shown = state["cacheRootDir"];
    EXPECT_NE(shown.find("bad\xEF\xBF\xBDname"), std::string::npos) << shown;
}

// ---- Without the application-local-data folder ----

class NoFolderTest : public CommandsTest, public ::testing::WithParamInterface<std::pair<std::string, json>> {};

TEST_P(NoFolderTest, AnswersTheFolderErrorBeforeAnythingElse) {
    const auto& [command, arguments] = GetParam();
    // The resolver's own message is fetched from the same handle, so only the prefix before it is
    // fixed by this test.
    const auto resolver_error = no_folder_app_.path().app_local_data_dir().error();
    const auto answer = call_command(no_folder_app_, command, arguments);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.json,
              json({{"code", "IO"}, {"message", "unable to resolve AppLocalData dir: " + resolver_error}}).dump());
    EXPECT_TRUE(events().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, NoFolderTest,
                         ::testing::Values(std::pair<std::string, json>{"get_rom_cache_state", json::object()},
                                           std::pair<std::string, json>{"clear_rom_cache", json::object()},
                                           // Even with slots missing, the folder is looked at first.
                                           std::pair<std::string, json>{
                                               "bake_all_rom_slots",
                                               {{"request", {{"slotUris", {{"slot1_tovasi", "/a.gba"}}}}}}}));

// ---- verify_single_rom_slot ----

TEST_F(CommandsTest, VerifyAnswersTheRecordOfTheImage) {
    const Bytes image = ossery_image();
    const auto path = home_.path() / "roms" / "ossery.nds";
    write_bytes(path, image);
    // The expected record comes from the same bytes held in memory, so opening the file by path or
    // by URL must make no difference to the result.
    auto file = memory_rom_file(image);
    const auto expected = verify_rom_slot(RomSlotId::Slot5Ossery, *file, PipelineConfig{});
    ASSERT_TRUE(expected) << rom_error_display(expected.error());

    // A plain path with blanks around it, and the same file as a file URL.
    for (const auto& uri_or_path : {"  " + path.string() + "\n", "file://" + path.string()}) {
        const auto answer =
            call_command(app_, "verify_single_rom_slot", {{"slotId", "slot5_ossery"}, {"uriOrPath", uri_or_path}});
        ASSERT_TRUE(answer.ok) << answer.json;
        EXPECT_EQ(answer.json, text_of(serialize_verified_record(*expected)));
        // The fields are also checked against literals, because the comparison above would still
        // pass if the verifier and its serializer changed together.
        const auto record = json::parse(answer.json);
        EXPECT_EQ(record["slotId"], "slot5_ossery");
        EXPECT_EQ(record["gameCode"], "YSRE");
        EXPECT_EQ(record["revision"], 2);
        EXPECT_EQ(record["byteLength"], image.size());
        EXPECT_EQ(record["tier"], "verified_compatible");
    }
    EXPECT_FALSE(std::filesystem::exists(base())) << "verification stores nothing";
}

// The image verifies for slot 5, so the slot asked for is the one thing wrong. The answer gives
// the prefixes that slot accepts and the code actually read.
TEST_F(CommandsTest, VerifyOfAnotherSlotsImageAnswersTheWrongSlotObject) {
    const auto path = home_.path() / "ossery.nds";
    write_bytes(path, ossery_image());
    const auto answer =
        call_command(app_, "verify_single_rom_slot", {{"slotId", "slot3_durn_sellor"}, {"uriOrPath", path.string()}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.json, R"({"code":"WRONG_SLOT_GAME_CODE","message":{"slot_id":"slot3_durn_sellor",)"
                           R"("expected_prefixes":"XDN/XDS","actual_code":"YSRE"}})");
}

TEST_F(CommandsTest, VerifyAnswersTheOpenersErrors) {
    const auto missing =
        call_command(app_, "verify_single_rom_slot",
                     {{"slotId", "slot5_ossery"}, {"uriOrPath", (home_.path() / "none.nds").string()}});
    // A path that leads nowhere gives the system's plain message, without the path in it.
    EXPECT_EQ(missing.json, R"({"code":"IO","message":"No such file or directory"})");

    const auto content = call_command(app_, "verify_single_rom_slot",
                                      {{"slotId", "slot5_ossery"}, {"uriOrPath", "content://media/rom.nds"}});
    EXPECT_FALSE(content.ok);
    const auto error = json::parse(content.json);
    EXPECT_EQ(error["code"], "IO");
    EXPECT_TRUE(error["message"].get<std::string>().starts_with("SAF stream open failed: ")) << content.json;

    // An empty regular file opens without trouble and fails later, on its size, hence another code
    // with 0 as the message.
    write_bytes(home_.path() / "empty.nds", Bytes{});
    const auto small = call_command(app_, "verify_single_rom_slot",
                                    {{"slotId", "slot5_ossery"}, {"uriOrPath", (home_.path() / "empty.nds").string()}});
    EXPECT_EQ(small.json, R"({"code":"STREAM_TOO_SMALL","message":0})");

    // A device is no ROM file, even one that reads as empty.
    const auto device =
        call_command(app_, "verify_single_rom_slot", {{"slotId", "slot5_ossery"}, {"uriOrPath", "/dev/null"}});
    // Had the size been looked at first, /dev/null would have given STREAM_TOO_SMALL with 0. The
    // file type is therefore checked before the length.
    EXPECT_EQ(device.json, R"({"code":"IO","message":"\"/dev/null\" is not a regular file"})");
}

// ---- bake_all_rom_slots before the pipeline runs ----

struct MissingSlotCase {
    std::string name;
    // Slots that get an entry; the others are absent from slotUris altogether, which differs from
    // an entry with an empty path.
    std::vector<RomSlotId> given;
    std::string first_missing;
};

void PrintTo(const MissingSlotCase& c, std::ostream* out) { *out << c.name; }

class BakeMissingSlotTest : public CommandsTest, public ::testing::WithParamInterface<MissingSlotCase> {};

TEST_P(BakeMissingSlotTest, NamesTheFirstMissingSlotAndTouchesNothing) {
    json uris = json::object();
    // None of these paths exists. The answer still names the missing slot, so all slots are
    // checked for presence before a file is opened.
    for (const RomSlotId slot : GetParam().given) uris[std::string(slot_name(slot))] = "/nonexistent.rom";
    const auto answer = call_command(app_, "bake_all_rom_slots", {{"request", {{"slotUris", uris}}}});
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(
        answer.json,
        json({{"code", "IO"}, {"message", "missing selected ROM URI/path for " + GetParam().first_missing}}).dump());
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(std::filesystem::exists(base()));
}

// The first missing slot in slot order is named, and only that one: with 1, 2 and 4 given, both 3
// and 5 are missing and the answer says slot3_durn_sellor. An empty slotUris is a well-formed
// request that fails at slot 1.
INSTANTIATE_TEST_SUITE_P(Cases, BakeMissingSlotTest,
                         ::testing::Values(MissingSlotCase{"NoSlots", {}, "slot1_tovasi"},
                                           MissingSlotCase{"ThreeAndFiveMissing",
                                                           {RomSlotId::Slot1Tovasi, RomSlotId::Slot2Quessen,
                                                            RomSlotId::Slot4MerrowTallis},
                                                           "slot3_durn_sellor"},
                                           MissingSlotCase{"OnlyFiveMissing",
                                                           {RomSlotId::Slot1Tovasi, RomSlotId::Slot2Quessen,
                                                            RomSlotId::Slot3DurnSellor, RomSlotId::Slot4MerrowTallis},
                                                           "slot5_ossery"}),
                         [](const auto& info) { return info.param.name; });

// ---- clear_rom_cache ----

TEST_F(CommandsTest, ClearRemovesTheVersionFolderAndAnswersNullEveryTime) {
    // The braces alone are no usable manifest, and clearing must work on a damaged cache just as
    // on a ready one.
    write_bytes(root() / "cache-lock.json", Bytes{'{', '}'});
    write_bytes(root() / "sprites/battle/1_front.webp", Bytes{1});
    // The first round removes files, the second finds nothing there. Both answer null, so clearing
    // can be repeated freely.
    for (int round = 0; round < 2; ++round) {
        const auto answer = call_command(app_, "clear_rom_cache");
        EXPECT_TRUE(answer.ok) << answer.json;
        EXPECT_EQ(answer.json, "null");
        EXPECT_FALSE(std::filesystem::exists(root()));
    }
    EXPECT_TRUE(std::filesystem::exists(root().parent_path())) << "only the version folder goes";
}

TEST_F(CommandsTest, ClearOfALinkedCacheFolderRemovesTheLinkNotWhatItPointsTo) {
    const auto elsewhere = home_.path() / "elsewhere";
    write_bytes(elsewhere / "keep.txt", Bytes{'k'});
    // A link can only be made inside a folder that exists, and the root itself must stay free for
    // it.
    std::filesystem::create_directories(root().parent_path());
    std::filesystem::create_directory_symlink(elsewhere, root());

    EXPECT_EQ(call_command(app_, "clear_rom_cache").json, "null");
    // symlink_status looks at the link itself. A plain exists() follows it, and would also report
    // false for a link left behind with its target gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root())));
    EXPECT_TRUE(std::filesystem::exists(elsewhere / "keep.txt"));
}

// ---- The task skeleton: workers that end abnormally, threads ----

TEST_F(CommandsTest, AWorkerThatThrowsIsAnsweredAsAJoinErrorAndLaterCommandsWork) {
    auto throwing = fixtures::record_invocation("verify_single_rom_slot", json::object(), app_);
    // Hands the call to the skeleton with a body of its own, so the recorded command name has no
    // influence on what runs. The last argument turns a result into the answer's JSON and is not
    // reached when the body throws.
    CommandRuntime::shared().spawn(answer_from_worker(
        std::move(throwing.invocation), []() -> RomResult<int> { throw std::logic_error("slot table out of order"); },
        [](int) { return std::string("1"); }));
    const auto answer = throwing.wait(std::chrono::seconds(60));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->json, R"({"code":"IO","message":"worker join error: slot table out of order"})");

    auto unknown = fixtures::record_invocation("clear_rom_cache", json::object(), app_);
    CommandRuntime::shared().spawn(
        answer_from_worker(std::move(unknown.invocation), []() -> RomResult<void> { throw 42; }));
    EXPECT_EQ(unknown.wait(std::chrono::seconds(60))->json,
              R"({"code":"IO","message":"worker join error: the task ended with an unknown failure"})");

    // A throwing body must not take the shared runtime down with it, as later commands run on the
    // same one.
    EXPECT_TRUE(call_command(app_, "get_rom_cache_state").ok);
}

TEST_F(CommandsTest, AnErrorTextThatIsNotUtf8IsAnsweredAsTheWritersMessage) {
    auto call = fixtures::record_invocation("clear_rom_cache", json::object(), app_);
    CommandRuntime::shared().spawn(answer_from_worker(
        std::move(call.invocation), []() -> RomResult<void> { return fail(RomExtractorError::io("bad \xFF text")); }));
    const auto answer = call.wait(std::chrono::seconds(60));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    const auto value = json::parse(answer->json);
    // What arrives is a bare JSON string and not the usual object with code and message, so a
    // caller has to cope with both forms.
    ASSERT_TRUE(value.is_string()) << answer->json;
    // Looks for one word only, since the rest of the message is the JSON library's wording.
    EXPECT_NE(value.get<std::string>().find("UTF-8"), std::string::npos) << answer->json;
}

// A worker body that holds its blocking thread until released: a long-running command.
class BlockedCommand {
public:
    explicit BlockedCommand(const platform::AppHandle& app)
        : call_(fixtures::record_invocation("verify_single_rom_slot", json::object(), app)) {
        CommandRuntime::shared().spawn(
            answer_from_worker(std::move(call_.invocation), [released = release_.get_future().share()] {
                released.wait();
                return RomResult<void>{};
            }));
    }
    // A test that leaves early on a failed ASSERT still lets the worker go; otherwise its blocking
    // thread would wait for good.
    ~BlockedCommand() {
        if (!released_) release();
    }
    BlockedCommand(const BlockedCommand&) = delete;
    BlockedCommand& operator=(const BlockedCommand&) = delete;

    // A wait of zero only polls, so asking does not hold up the test.
    bool answered_yet() { return call_.answer.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }
    platform::InvocationAnswer release() {
        // Set first so that the destructor does not release again: a second set_value() on the
        // promise throws. For the same reason a test may call this once at most.
        released_ = true;
        release_.set_value();
        // Waits for the answer as well, so the body has finished by the time this returns.
        return call_.wait(std::chrono::seconds(60)).value_or(platform::InvocationAnswer{false, "no answer"});
    }

private:
    // Must stay declared before call_ is used in the constructor's body, where the worker gets its
    // future from it; both are initialised by then.
    std::promise<void> release_;
    fixtures::RecordedInvocation call_;
    bool released_ = false;
};

TEST_F(CommandsTest, CommandsDoNotWaitForOneAnotherOnTheBlockingPool) {
    BlockedCommand first(app_);
    BlockedCommand second(app_);

    // Both hold blocking threads; other commands still answer.
    EXPECT_TRUE(call_command(app_, "get_rom_cache_state").ok);
    // A clear is answered too, because the two blocked bodies were spawned directly and hold
    // threads, not a turn among the cache changes.
    EXPECT_EQ(call_command(app_, "clear_rom_cache").json, "null");
    EXPECT_FALSE(first.answered_yet());
    EXPECT_FALSE(second.answered_yet());

    // Released in the reverse of their start order, so the second is answered while the first is
    // still held. Success without a value is written as null.
    for (auto* blocked : {&second, &first}) EXPECT_EQ(blocked->release(), (platform::InvocationAnswer{true, "null"}));
}

// A FIFO never answers a blocking open: picked as a ROM, given as a slot of a bake or planted as the
// manifest, it is refused at once, however many calls name it.
TEST_F(CommandsTest, AFifoIsRefusedAtOnceAndKeepsNoThreadBusy) {
    const auto fifo = home_.path() / "picked.gba";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The end of the message is the same for the plain path and the file URL; what stands before
    // it is left open.
    const std::string refusal = "\"" + fifo.string() + "\" is not a regular file";
    std::vector<fixtures::RecordedInvocation> calls;
    for (const std::string& uri_or_path : {fifo.string(), "file://" + fifo.string()}) {
        // Eight calls for each of the two forms, 16 in all, are sent before one is awaited. If
        // opening a FIFO blocked, each of them would hold a thread.
        for (int i = 0; i < 8; ++i) {
            calls.push_back(fixtures::record_invocation(
                "verify_single_rom_slot", {{"slotId", "slot5_ossery"}, {"uriOrPath", uri_or_path}}, app_));
            // Goes straight to the handler, because call_command waits for its answer and would
            // send them one by one.
            ASSERT_TRUE(invoke_handler(calls.back().invocation));
        }
    }
    for (auto& call : calls) {
        const auto answer = call.wait(std::chrono::seconds(60));
        ASSERT_TRUE(answer) << "a verify of a FIFO did not answer";
        EXPECT_FALSE(answer->ok);
        const auto error = json::parse(answer->json);
        EXPECT_EQ(error["code"], "IO");
        EXPECT_TRUE(error["message"].get<std::string>().ends_with(refusal)) << answer->json;
    }

    json slot_uris;
    // All five slots get an entry, so the bake passes its check for missing slots and fails on
    // opening the FIFO.
    for (const RomSlotId slot : kAllSlots) slot_uris[std::string(slot_name(slot))] = fifo.string();
    const auto bake = call_command(app_, "bake_all_rom_slots", {{"request", {{"slotUris", slot_uris}}}});
    EXPECT_FALSE(bake.ok);
    EXPECT_TRUE(json::parse(bake.json)["message"].get<std::string>().ends_with(refusal)) << bake.json;

    std::filesystem::create_directories(root());
    // In the manifest's place a FIFO is no error for the reader: the state is answered as usual,
    // with the lock null as for a cache that is not ready.
    ASSERT_EQ(::mkfifo((root() / "cache-lock.json").c_str(), 0600), 0);
    const auto state = call_command(app_, "get_rom_cache_state");
    ASSERT_TRUE(state.ok) << state.json;
    EXPECT_TRUE(json::parse(state.json)["existingLock"].is_null());
}

TEST_F(CommandsTest, TheWorkerBodyRunsOffTheCallingThread) {
    std::promise<std::thread::id> ran_on;
    // Fetched before the worker starts; the promise lives in this scope and the body writes to it
    // by reference, so the test has to wait for the call before it returns.
    auto ran = ran_on.get_future();
    auto call = fixtures::record_invocation("get_rom_cache_state", json::object(), app_);
    CommandRuntime::shared().spawn(answer_from_worker(std::move(call.invocation), [&ran_on]() -> RomResult<void> {
        ran_on.set_value(std::this_thread::get_id());
        return {};
    }));
    // An ASSERT, because ran.get() has no time limit and would hang if the body had not run.
    ASSERT_TRUE(call.wait(std::chrono::seconds(60)));
    EXPECT_NE(ran.get(), std::this_thread::get_id());
}

// ---- The bake's callbacks ----

TEST_F(CommandsTest, SlotOpenerOpensTheSlotsEntryAndTreatsAMissingOneAsAViolatedInvariant) {
    const auto path = home_.path() / "ossery.nds";
    const Bytes image = ossery_image();
    write_bytes(path, image);
    // The blank in front checks that the opener trims the entry itself. Slot 1 has an entry whose
    // file is missing, and slot 3 has no entry at all, which are two different failures below.
    const std::map<RomSlotId, std::string> uris{{RomSlotId::Slot5Ossery, " " + path.string()},
                                                {RomSlotId::Slot1Tovasi, (home_.path() / "none.gba").string()}};

    auto opened = open_slot_rom(app_, uris, RomSlotId::Slot5Ossery);
    ASSERT_TRUE(opened) << rom_error_display(opened.error());
    // The end position equals the image's length, which shows that the right file was opened in
    // full.
    EXPECT_EQ(*(*opened)->seek_end(), image.size());

    const auto failed = open_slot_rom(app_, uris, RomSlotId::Slot1Tovasi);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), RomExtractorError::io("No such file or directory"));

    // The bake answers missing slots before its pipeline runs, so an absent entry here is a
    // programming error and throws. A file that cannot be opened is ordinary and comes back as an
    // error value.
    EXPECT_THROW((void)open_slot_rom(app_, uris, RomSlotId::Slot3DurnSellor), std::logic_error);
}

TEST_F(CommandsTest, ProgressGoesOutAsCompactJsonEventsInOrder) {
    // The numbers are completed units, total units and overall percent, in that order. The percent
    // is passed in, not worked out from the units: 50 of 649 goes out with 30.
    emit_bake_progress(app_, {RomSlotId::Slot1Tovasi, "校验tovasi卡带", 0, 1, 4});
    emit_bake_progress(app_, {RomSlotId::Slot3DurnSellor, "#050/649", 50, 649, 30});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"rom-bake-progress",
         R"({"slotId":"slot1_tovasi","phase":"校验tovasi卡带","completedUnits":0,"totalUnits":1,"overallPercent":4})"},
        {"rom-bake-progress",
         R"({"slotId":"slot3_durn_sellor","phase":"#050/649","completedUnits":50,"totalUnits":649,"overallPercent":30})"},
    };
    EXPECT_EQ(events(), expected);
}

}  // namespace
}  // namespace varnok
