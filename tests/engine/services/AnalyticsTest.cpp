#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "support/AnalyticsCapture.h"
#include "support/TestSupport.h"

namespace {

using engine::services::AnalyticsEvent;
using engine::services::JsonLinesFileSink;
using engine::services::ToJsonLine;
using testing_support::TempDir;

class AnalyticsTest : public testing_support::HeadlessTest {};

TEST_F(AnalyticsTest, EventsReachTheSinkInOrderWithTimeAndScore) {
    auto sink = testing_support::CaptureAnalytics(Eng());
    auto& analytics = Eng().Service<engine::services::Analytics>();
    analytics.GameStarted();
    analytics.GameFinished(3.0f);
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].event, "game_started");
    EXPECT_FALSE(sink->events[0].score);
    EXPECT_EQ(sink->events[1].event, "game_finished");
    EXPECT_EQ(sink->events[1].score, 3.0f);
    EXPECT_EQ(sink->events[1].utcTime, "2026-01-02T03:04:05.000Z");
}

TEST(AnalyticsLine, OneJsonObjectPerEvent) {
    struct Case {
        AnalyticsEvent event;
        const char* line;
    };
    const Case cases[] = {
        {{"game_started", "T", std::nullopt}, R"({"event":"game_started","time":"T"})"},
        {{"game_finished", "T", 2.0f}, R"({"event":"game_finished","time":"T","score":2})"},
        {{"game_finished", "T", 0.0f}, R"({"event":"game_finished","time":"T","score":0})"},  // a 0 is sent
    };
    for (const auto& c : cases) EXPECT_EQ(ToJsonLine(c.event), c.line);
}

TEST(AnalyticsClock, UtcTimeStampsAreIso8601) {
    const std::string t = engine::services::Analytics::UtcNow();
    ASSERT_EQ(t.size(), 24u) << t;
    EXPECT_EQ(t[4], '-');
    EXPECT_EQ(t[10], 'T');
    EXPECT_EQ(t.back(), 'Z');
}

TEST(AnalyticsFile, AppendsOneLinePerEventAfterWhatIsThere) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    {
        std::ofstream(file) << R"({"event":"game_started","time":"earlier"})"
                            << "\n";
    }
    {
        JsonLinesFileSink sink(file);
        sink.Send({"game_started", "A", std::nullopt});
        sink.Send({"game_finished", "B", 1.0f});
        sink.Flush();
        EXPECT_EQ(testing_support::FileLines(file).size(), 3u) << "flushed lines are on disk";
        sink.Send({"game_finished", "C", 4.0f});
    }  // closing writes what is queued
    const auto got = testing_support::FileLines(file);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(got[0])["time"], "earlier");
    EXPECT_EQ(nlohmann::json::parse(got[2])["score"], 1);
    EXPECT_EQ(nlohmann::json::parse(got[3])["time"], "C");
    EXPECT_EQ(nlohmann::json::parse(got[3])["score"], 4);
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
    // A folder where the file should be: every append fails.
    const auto file = DataDir() / "analytics.jsonl";
    std::filesystem::create_directories(file);
    auto sink = std::make_shared<JsonLinesFileSink>(file);
    auto& analytics = Eng().Service<engine::services::Analytics>();
    analytics.SetSink(sink);
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(analytics.GameFinished(1.0f));
    sink->Flush();
    int warnings = 0;
    for (const auto& e : Logged().Entries())
        if (e.level == engine::core::log::Level::Warning && e.message.find("analytics") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
    Steps(3);  // the engine runs on
}

TEST_F(AnalyticsTest, ASinkThatThrowsCostsTheEventNotTheGame) {
    struct Throwing : engine::services::IAnalyticsSink {
        int calls = 0;
        void Send(const AnalyticsEvent&) override {
            ++calls;
            throw std::runtime_error("offline");
        }
    };
    auto sink = std::make_shared<Throwing>();
    auto& analytics = Eng().Service<engine::services::Analytics>();
    analytics.SetSink(sink);
    EXPECT_NO_THROW(analytics.GameStarted());
    EXPECT_NO_THROW(analytics.GameFinished(0.0f));
    EXPECT_EQ(sink->calls, 2);
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning), 1);
}

TEST_F(AnalyticsTest, WithoutASinkEventsAreDropped) {
    auto& analytics = Eng().Service<engine::services::Analytics>();
    EXPECT_NO_THROW(analytics.GameFinished(2.0f));
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning), 0);
}

}  // namespace
