/*
 * Pins down the event log that LocalAnalytics writes: first the text of single lines through
 * FormatTime and FormatLine, then the file that Send appends to. The clock is passed in as a
 * function where a test depends on the time, so expected timestamps are fixed. File tests write
 * through one or two LocalAnalytics objects on a temporary folder and read events.jsonl back,
 * including after a torn line and when the path cannot be opened as a file.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdk/LocalAnalytics.h"
#include "tests/engine/platform_sdk/TempDir.h"

namespace {

using engine::AdAction;
using engine::AdType;
using engine::AnalyticsEvent;
using engine::LocalAnalytics;
using engine::ProgressionStatus;
using engine::ResourceFlow;
using nlohmann::json;

// Counts from the Unix epoch, so At(1000) is 1970-01-01T00:00:01.000Z; negative values lie before
// it.
std::chrono::system_clock::time_point At(long long millisSinceEpoch) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(millisSinceEpoch));
}

// json::parse throws on a malformed or empty line, so a damaged file fails the test instead of
// losing a line quietly. A file that cannot be opened gives an empty list.
std::vector<json> ReadLines(const std::filesystem::path& path) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(json::parse(line));
    }
    return lines;
}

TEST(LocalAnalyticsTest, TimeIsIso8601InUtcWithMilliseconds) {
    EXPECT_EQ(LocalAnalytics::FormatTime(At(0)), "1970-01-01T00:00:00.000Z");
    // The number is 19844 whole days plus 34200.250 seconds, which is 09:30:00.250 on that day.
    EXPECT_EQ(LocalAnalytics::FormatTime(At(1714555800250)), "2024-05-01T09:30:00.250Z");
    // Needs rounding down: -1 ms is second -1 plus 999 ms. Division that truncates towards zero
    // would give second 0 and a negative remainder.
    EXPECT_EQ(LocalAnalytics::FormatTime(At(-1)), "1969-12-31T23:59:59.999Z");
}

// Each kind writes exactly its own fields, in this order, and nothing of the other kinds.
TEST(LocalAnalyticsTest, EachKindWritesExactlyItsFields) {
    struct Case {
        AnalyticsEvent event;
        json expected;
    };
    const std::string time = "2024-05-01T09:30:00.250Z";
    // A score left out and a score of 0 are different: Start without one expects no "score" field,
    // while Fail with 0 expects the field. The amounts 1.0 and 12.5 are exact in binary, so they
    // compare equal after the trip through text.
    const std::vector<Case> cases = {
        {AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1"),
         {{"time", time}, {"kind", "progression"}, {"status", "start"}, {"name", "Level 1"}}},
        {AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level 4", 2),
         {{"time", time},
          {"kind", "progression"},
          {"status", "complete"},
          {"name", "Level 4"},
          {"score", 2}}},
        {AnalyticsEvent::Progression(ProgressionStatus::Fail, "Level 4", 0),
         {{"time", time}, {"kind", "progression"}, {"status", "fail"}, {"name", "Level 4"}, {"score", 0}}},
        {AnalyticsEvent::Design("SoundToggle False"),
         {{"time", time}, {"kind", "design"}, {"id", "SoundToggle False"}}},
        {AnalyticsEvent::Resource(ResourceFlow::Source, "MeleeUnit", 1.0f, "Unit", "MeleeUnit"),
         {{"time", time},
          {"kind", "resource"},
          {"flow", "source"},
          {"currency", "MeleeUnit"},
          {"amount", 1.0},
          {"itemType", "Unit"},
          {"itemId", "MeleeUnit"}}},
        {AnalyticsEvent::Resource(ResourceFlow::Sink, "Coins", 12.5f, "Shop", "Drone"),
         {{"time", time},
          {"kind", "resource"},
          {"flow", "sink"},
          {"currency", "Coins"},
          {"amount", 12.5},
          {"itemType", "Shop"},
          {"itemId", "Drone"}}},
        {AnalyticsEvent::Ad(AdAction::FailedShow, AdType::RewardedVideo, "LocalAds", "FinishScreenWheel"),
         {{"time", time},
          {"kind", "ad"},
          {"action", "failed_show"},
          {"adType", "rewarded_video"},
          {"sdk", "LocalAds"},
          {"placement", "FinishScreenWheel"}}},
        {AnalyticsEvent::Ad(AdAction::Show, AdType::Interstitial, "LocalAds", "LevelEnd"),
         {{"time", time},
          {"kind", "ad"},
          {"action", "show"},
          {"adType", "interstitial"},
          {"sdk", "LocalAds"},
          {"placement", "LevelEnd"}}},
    };
    for (const Case& c : cases) {
        const std::string line = LocalAnalytics::FormatLine(c.event, At(1714555800250));
        SCOPED_TRACE(line);
        // The file holds one event per line, so a raw newline inside an event would split it into
        // two unreadable records.
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const json parsed = json::parse(line);
        // Whole objects are compared, so an extra field fails just as a missing one does. This
        // json type ignores the order of keys, which is why the raw text is looked at as well.
        EXPECT_EQ(parsed, c.expected);
        // The file reads in a fixed order: time and kind first.
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u);
        EXPECT_NE(line.find("\"kind\":"), std::string::npos);
    }
}

TEST(LocalAnalyticsTest, AppendsOneLinePerEventAcrossRuns) {
    test_sdk::TempDir dir;
    {
        LocalAnalytics analytics(dir.Path(), [] { return At(1000); });
        analytics.Initialize();
        analytics.Send(AnalyticsEvent::Progression(ProgressionStatus::Start, "Level 1"));
        analytics.Send(AnalyticsEvent::Design("CollectionShown LVL 1"));
    }
    LocalAnalytics again(dir.Path(), [] { return At(2000); });
    // Sent without Initialize, so Send has to open or continue the file by itself.
    again.Send(AnalyticsEvent::Progression(ProgressionStatus::Complete, "Level 1", 0));

    const std::vector<json> lines = ReadLines(dir.Path() / "events.jsonl");
    // Guards the indexing below, and shows that the second object appended rather than started the
    // file anew.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["status"], "start");
    EXPECT_EQ(lines[1]["id"], "CollectionShown LVL 1");
    EXPECT_EQ(lines[2]["status"], "complete");
    EXPECT_EQ(lines[2]["time"], "1970-01-01T00:00:02.000Z");
}

TEST(LocalAnalyticsTest, ATornLastLineIsClosedBeforeTheNextEvent) {
    test_sdk::TempDir dir;
    const auto file = dir.Path() / "events.jsonl";
    {
        LocalAnalytics analytics(dir.Path(), [] { return At(1000); });
        analytics.Send(AnalyticsEvent::Design("whole"));
    }
    // What a full disk leaves: the start of a line and no newline.
    std::ofstream(file, std::ios::app | std::ios::binary) << "{\"time\":\"1970-01";

    LocalAnalytics analytics(dir.Path(), [] { return At(2000); });
    analytics.Send(AnalyticsEvent::Design("after"));
    analytics.Send(AnalyticsEvent::Design("next"));

    // Read as plain text, because ReadLines would throw on the torn line.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // The whole line, the torn piece, "after" and "next". Without a newline put in first, "after"
    // would be glued to the torn piece and neither could be parsed; a newline put in before every
    // event would leave blank lines and raise the count.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"time\":\"1970-01");
    EXPECT_EQ(json::parse(lines[2])["id"], "after");
    EXPECT_EQ(json::parse(lines[3])["id"], "next");
}

TEST(LocalAnalyticsTest, UnwritableFileDropsEventsWithOneWarning) {
    test_sdk::TempDir dir;
    // A folder where the file should be: no line can be appended.
    std::filesystem::create_directories(dir.Path() / "events.jsonl");
    engine::CapturingLogSink log;
    LocalAnalytics analytics(dir.Path());
    analytics.Send(AnalyticsEvent::Design("a"));
    analytics.Send(AnalyticsEvent::Design("b"));
    // Both sends fail, yet the log gets one warning, so a file that stays unwritable does not
    // flood it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "events.jsonl"), 1);
}

TEST(LocalAnalyticsTest, BrokenTextDoesNotThrow) {
    // The byte 0xff never occurs in valid UTF-8, and nlohmann's dump throws on such text by
    // default. The space after it also ends the hex escape, which would otherwise take in the "b"
    // of "byte".
    const std::string line = LocalAnalytics::FormatLine(AnalyticsEvent::Design("bad \xff byte"), At(0));
    EXPECT_TRUE(json::accept(line));
}

}  // namespace
