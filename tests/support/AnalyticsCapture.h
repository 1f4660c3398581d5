#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Analytics.h"

namespace testing_support {

// Keeps every analytics event in order, for tests to read.
class CapturingAnalyticsSink : public engine::services::IAnalyticsSink {
public:
    std::vector<engine::services::AnalyticsEvent> events;
    void Send(const engine::services::AnalyticsEvent& e) override { events.push_back(e); }
};

// Installs a capturing sink (with a fixed clock) on the engine's analytics and returns it.
inline std::shared_ptr<CapturingAnalyticsSink> CaptureAnalytics(engine::core::Engine& engine) {
    auto sink = std::make_shared<CapturingAnalyticsSink>();
    auto& analytics = engine.Service<engine::services::Analytics>();
    analytics.SetSink(sink);
    analytics.SetClock([] { return std::string("2026-01-02T03:04:05.000Z"); });
    return sink;
}

}  // namespace testing_support
