/*
 * Checks the path of an analytics event from Send to its sink, and that a failing sink never
 * disturbs the game. Analytics stamps each event with a time and hands it to the sink that is set;
 * ToJsonLine turns an event into one line of JSON, and JsonLinesFileSink appends such lines to a
 * file. Its writes are queued, so the tests flush or close it before they read the file or count
 * warnings.
 */
#include <fstream>
#include <limits>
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

// For the tests that need an engine, its log or its data folder; the ones on the line format,
// clock and file do without.
class AnalyticsTest : public testing_support::HeadlessTest {};

TEST_F(AnalyticsTest, EventsReachTheSinkInOrderWithTimeAndTheGivenFields) {
    auto sink = testing_support::CaptureAnalytics(Eng());
    auto& analytics = Eng().Service<engine::services::Analytics>();
    analytics.Send("level_started");
    analytics.Send("level_done", {{"stars", 3.0}, {"name", std::string("Docks")}});
    ASSERT_EQ(sink->events.size(), 2u);
    EXPECT_EQ(sink->events[0].event, "level_started");
    EXPECT_TRUE(sink->events[0].fields.empty());
    // Number gives an empty result both for a missing field and for one that holds text, so a
    // caller can tell neither from the other but never mistakes them for 0.
    EXPECT_FALSE(sink->events[0].Number("stars"));
    EXPECT_EQ(sink->events[1].event, "level_done");
    EXPECT_EQ(sink->events[1].Number("stars"), 3.0);
    EXPECT_FALSE(sink->events[1].Number("name")) << "a text is no number";
    ASSERT_EQ(sink->events[1].fields.size(), 2u);
    // Fields keep the order they were given in, so the name is at index 1. std::get throws if the
    // value is not held as a string.
    EXPECT_EQ(std::get<std::string>(sink->events[1].fields[1].value), "Docks");
    // The exact match relies on the fixed time that the capture setup supplies in place of the
    // real clock.
    EXPECT_EQ(sink->events[1].utcTime, "2026-01-02T03:04:05.000Z");
}

TEST(AnalyticsLine, OneJsonObjectPerEvent) {
    struct Case {
        AnalyticsEvent event;
        const char* line;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Lines are compared as text, so the order of keys and the form of numbers count: 2.0 is
    // written as 2, 0.25 stays as it is. A field that cannot be written is left out and the event
    // still goes.
    const Case cases[] = {
        {{"started", "T", {}}, R"({"event":"started","time":"T"})"},
        {{"finished", "T", {{"score", 2.0}}}, R"({"event":"finished","time":"T","score":2})"},
        {{"finished", "T", {{"score", 0.0}}}, R"({"event":"finished","time":"T","score":0})"},  // a 0 is sent
        {{"finished", "T", {{"share", 0.25}}}, R"({"event":"finished","time":"T","share":0.25})"},
        // in the order given, after the name and time
        {{"done", "T", {{"name", std::string("Docks")}, {"stars", 3.0}}},
         R"({"event":"done","time":"T","name":"Docks","stars":3})"},
        {{"done", "T", {{"stars", nan}}}, R"({"event":"done","time":"T"})"},  // JSON has no NaN
        // a field never takes the place of the name or the time
        {{"done", "T", {{"event", std::string("x")}, {"time", 1.0}}}, R"({"event":"done","time":"T"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToJsonLine(c.event), c.line);
}

TEST(AnalyticsClock, UtcTimeStampsAreIso8601) {
    const std::string t = engine::services::Analytics::UtcNow();
    // Ten characters of date, a T, twelve of time with milliseconds and a Z make 24. The size is
    // asserted first because the checks below index into the string.
    ASSERT_EQ(t.size(), 24u) << t;
    EXPECT_EQ(t[4], '-');
    EXPECT_EQ(t[10], 'T');
    EXPECT_EQ(t.back(), 'Z');
}

TEST(AnalyticsFile, AppendsOneLinePerEventAfterWhatIsThere) {
    TempDir dir;
    const auto file = dir.Path() / "analytics.jsonl";
    {
        // The temporary stream closes at the end of the statement, so this line is on disk before
        // the sink starts.
        std::ofstream(file) << R"({"event":"game_started","time":"earlier"})"
                            << "\n";
    }
    {
        JsonLinesFileSink sink(file);
        sink.Send({"game_started", "A", {}});
        sink.Send({"game_finished", "B", {{"score", 1.0}}});
        sink.Flush();
        // One earlier line plus A and B. C is sent after the flush, so it tests that closing the
        // sink writes the queue as well.
        EXPECT_EQ(testing_support::FileLines(file).size(), 3u) << "flushed lines are on disk";
        sink.Send({"game_finished", "C", {{"score", 4.0}}});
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
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(analytics.Send("finished", {{"score", 1.0}}));
    // Flush has to return even though the writes fail, and it comes before the count so that a
    // late failure is not missed.
    sink->Flush();
    // Counts just the warnings that mention analytics, so others from the engine do not matter.
    // Three failed events must give one, or a full disk would flood the log.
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
            // Counted before the throw, so calls holds the attempts. Two of them show that the
            // sink stays in use after its first failure, while the log gets a single warning.
            ++calls;
            throw std::runtime_error("offline");
        }
    };
    auto sink = std::make_shared<Throwing>();
    auto& analytics = Eng().Service<engine::services::Analytics>();
    analytics.SetSink(sink);
    EXPECT_NO_THROW(analytics.Send("started"));
    EXPECT_NO_THROW(analytics.Send("finished", {{"score", 0.0}}));
    EXPECT_EQ(sink->calls, 2);
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning), 1);
}

// No sink is set here, which is a normal state and not an error: Send returns quietly and logs no
// warning.
TEST_F(AnalyticsTest, WithoutASinkEventsAreDropped) {
    auto& analytics = Eng().Service<engine::services::Analytics>();
    EXPECT_NO_THROW(analytics.Send("finished", {{"score", 2.0}}));
    EXPECT_EQ(Logged().Count(engine::core::log::Level::Warning), 0);
}

}  // namespace
