/*
 * Checks that game events are kept in memory and, when a path is given, also appended to a file as
 * one JSON object per line. The same four calls are played in several tests, so the in-memory
 * events can be compared with the lines read back from disk. Files live in a temporary folder made
 * for each test or case. A file that can't be written must cost only the lines on disk: the calls
 * still don't throw, the events stay and the warning callback hears of it.
 */
#include "engine/storage/Analytics.h"

#include "tests/engine/storage/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace pa {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// A final newline adds no empty entry: "a\nb\n" gives two lines. The number of lines therefore
// equals the number of records.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::istringstream in(ReadBytes(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Plays the calls of two ball-shooter games: one without a level, lost; one on level 3, won.
void PlayTwoGames(Analytics& analytics) {
    analytics.GameStarted(std::nullopt);
    analytics.GameFinished(false, 0.0f);
    analytics.GameStarted(3);
    // Only this call passes extra data; the lost game leaves it out, so both forms are covered.
    analytics.GameFinished(true, 1234.5f, {{"enemies", 17}, {"lane", "left"}});
}

TEST(Analytics, RecordsEveryCallInMemory) {
    Analytics analytics;
    // The two clock readings bracket the calls, so each event's time can be checked without
    // knowing it exactly.
    const auto before = std::chrono::system_clock::now();
    PlayTwoGames(analytics);
    const auto after = std::chrono::system_clock::now();

    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 4u);
    using Kind = AnalyticsEvent::Kind;
    EXPECT_EQ(events[0].kind, Kind::GameStarted);
    EXPECT_EQ(events[0].level, std::nullopt);
    EXPECT_EQ(events[1].kind, Kind::GameFinished);
    EXPECT_FALSE(events[1].success);
    EXPECT_EQ(events[1].score, 0.0f);
    // Extra data that was not passed is null in memory and is left out of the written line
    // altogether.
    EXPECT_TRUE(events[1].extra.is_null());
    EXPECT_EQ(events[2].kind, Kind::GameStarted);
    EXPECT_EQ(events[2].level, 3);
    EXPECT_EQ(events[3].kind, Kind::GameFinished);
    EXPECT_TRUE(events[3].success);
    EXPECT_EQ(events[3].score, 1234.5f);
    EXPECT_EQ(events[3].extra, (nlohmann::json{{"enemies", 17}, {"lane", "left"}}));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_GE(events[i].time, before);
        EXPECT_LE(events[i].time, after);
        if (i > 0) {
            EXPECT_GE(events[i].time, events[i - 1].time);
        }
    }
    EXPECT_TRUE(analytics.FilePath().empty());
}

TEST(Analytics, AppendsOneJsonLinePerCallAndFlushesEachAtOnce) {
    TempDir dir;
    const auto path = dir / "logs" / "today" / "analytics.jsonl";
    std::filesystem::create_directories(path.parent_path());
    // One line is there beforehand to show that opening appends. It shifts the rest by one: event
    // i is found in lines[i + 1], and 1 + 4 makes five lines.
    WriteBytes(path, "{\"event\":\"GameStarted\",\"level\":1}\n");

    Analytics analytics(path);
    PlayTwoGames(analytics);
    // Read while the sink is still open: every line must already be on disk.
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "{\"event\":\"GameStarted\",\"level\":1}");
    // Three digits of milliseconds and a closing Z are required, and regex_match has to cover the
    // whole string.
    const std::regex isoUtc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < 4; ++i) {
        const nlohmann::json parsed = nlohmann::json::parse(lines[i + 1]);
        EXPECT_EQ(parsed, analytics.Events()[i].ToJson());
        EXPECT_TRUE(std::regex_match(parsed.at("time").get<std::string>(), isoUtc)) << parsed;
    }
    // Comparing the whole object also rules out surplus fields. A missing level is written as
    // null, not dropped, and the time is taken from the event because it can't be predicted.
    EXPECT_EQ(nlohmann::json::parse(lines[1]),
              (nlohmann::json{{"event", "GameStarted"},
                              {"level", nullptr},
                              {"time", analytics.Events()[0].ToJson()["time"]}}));
    const nlohmann::json won = nlohmann::json::parse(lines[4]);
    EXPECT_EQ(won.at("event"), "GameFinished");
    EXPECT_EQ(won.at("success"), true);
    // 1234.5 has an exact binary form, so the trip through text can be compared without a
    // tolerance.
    EXPECT_EQ(won.at("score").get<float>(), 1234.5f);
    EXPECT_EQ(won.at("extra"), (nlohmann::json{{"enemies", 17}, {"lane", "left"}}));
    EXPECT_FALSE(nlohmann::json::parse(lines[2]).contains("extra"));
    EXPECT_EQ(nlohmann::json::parse(lines[3]).at("level"), 3);

    // A second sink on the same file appends after the lines already there.
    Analytics later(path);
    // The first sink is still open at this point, so two sinks share the file and neither may cut
    // off the other's lines.
    later.GameStarted(4);
    EXPECT_EQ(Lines(path).size(), 6u);
    EXPECT_EQ(nlohmann::json::parse(Lines(path).back()).at("level"), 4);
}

TEST(Analytics, AStringThatIsNotUtf8StillGivesAParsableLine) {
    TempDir dir;
    const auto path = dir / "analytics.jsonl";
    Analytics analytics(path);
    // The bytes FF and FE never occur in UTF-8, and the JSON library's dump throws on them by
    // default. Only the part before them is checked, which leaves open what replaces them.
    analytics.GameFinished(true, 10.0f, {{"player", std::string("bad \xFF\xFE bytes")}});
    const auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    const nlohmann::json parsed = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(parsed.at("score").get<float>(), 10.0f);
    EXPECT_TRUE(parsed.at("extra").at("player").get<std::string>().starts_with("bad "));
}

TEST(Analytics, AFileThatCannotBeWrittenWarnsAndKeepsTheCallsInMemory) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempDir&)> make;
    };
    // /dev/full can be opened but refuses writes for lack of space, so that failure shows only
    // when data is written. A folder, or a path below a regular file, already fails on opening.
    const std::vector<Case> cases = {
        {"a full device", [](const TempDir&) { return std::filesystem::path("/dev/full"); }},
        {"a folder",
         [](const TempDir& dir) {
             std::filesystem::create_directory(dir / "analytics.jsonl");
             return dir / "analytics.jsonl";
         }},
        {"below a regular file",
         [](const TempDir& dir) {
             WriteBytes(dir / "file", "x");
             return dir / "file" / "analytics.jsonl";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = c.make(dir);
        std::vector<std::string> warnings;
        // The callback refers to the warnings vector, which is declared first so that it outlives
        // the sink.
        Analytics analytics(path, [&](const std::string& line) { warnings.push_back(line); });
        EXPECT_NO_THROW(PlayTwoGames(analytics));
        EXPECT_EQ(analytics.Events().size(), 4u);
        // Every lost line is reported, each naming the file.
        ASSERT_GE(warnings.size(), 4u);
        // The count above is a lower bound, which leaves room for a further warning, for instance
        // on opening. Whatever is reported has to name the path.
        for (const auto& line : warnings) {
            EXPECT_NE(line.find(path.string()), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace pa
