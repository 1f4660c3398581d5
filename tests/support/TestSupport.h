#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace testing_support {

// A fresh folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A file's bytes, "" when it cannot be read.
std::string FileText(const std::filesystem::path& file);
// Its lines, without their line ends.
std::vector<std::string> FileLines(const std::filesystem::path& file);

// A headless engine with its own store and a log capture. Time advances only through Step/Frames.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest();
    ~HeadlessTest() override;

    engine::core::Engine& Eng() { return *_engine; }
    engine::storage::KeyValueStore& Store() { return *_store; }
    engine::core::log::Capture& Logged() { return *_capture; }
    const std::filesystem::path& DataDir() const { return _dir.Path(); }

    // Runs frames that each last exactly one fixed step, so fixed and frame hooks run in lockstep.
    void Steps(int fixedSteps);
    // Runs frames of `frameSeconds` until `seconds` of real time have gone by.
    void Advance(float seconds, float frameSeconds = 1.0f / 60.0f);

    // The frame services the app starts before any scene, in its order: input, tweens, particles,
    // the UI. Needed by tests that press buttons or run tweens.
    void StartFrameServices();

    // Tears the engine down now (running every destroy hook), e.g. before members the hooks use go away.
    void ShutdownEngine() { _engine.reset(); }

    // Drops the run-long singletons so each test starts from a fresh run.
    static void ResetRunState();

private:
    TempDir _dir;
    std::unique_ptr<engine::core::log::Capture> _capture;
    std::unique_ptr<engine::storage::KeyValueStore> _store;
    std::unique_ptr<engine::core::Engine> _engine;
};

}  // namespace testing_support
