/*
 * Opens DataFolder objects and checks the state they report: Ready for the holder, InUse for a
 * second one on the same folder, Unusable without a path. The lock lasts as long as its object, so
 * the tests turn on when each is destroyed.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/app/DataFolder.h"
#include "support/TestSupport.h"

namespace {

using engine::app::DataFolder;

namespace {
constexpr const char* kLock = "game.lock";
}  // namespace

// The folder itself is locked: taking the lock file away does not let a second game in.
TEST(DataFolder, TheLockHoldsWhenItsFileIsDeletedOrReplaced) {
    const struct {
        const char* what;
        void (*meddle)(const std::filesystem::path& lock);
    } cases[] = {
        {"deleted", [](const std::filesystem::path& lock) { std::filesystem::remove(lock); }},
        {"replaced",
         [](const std::filesystem::path& lock) {
             std::filesystem::remove(lock);
             std::filesystem::create_directory(lock);  // not even a file now
         }},
    };
    for (const auto& c : cases) {
        // Declared before the two DataFolders, so it is destroyed after them.
        testing_support::TempDir dir;
        DataFolder first(dir.Path(), kLock);
        ASSERT_EQ(first.GetState(), DataFolder::State::Ready) << first.Problem();
        c.meddle(dir.Path() / kLock);
        DataFolder second(dir.Path(), kLock);
        EXPECT_EQ(second.GetState(), DataFolder::State::InUse) << c.what;
    }
    // The inner block destroys its DataFolder, which must give up the lock before the next one
    // asks.
    testing_support::TempDir dir;
    { DataFolder first(dir.Path(), kLock); }
    EXPECT_EQ(DataFolder(dir.Path(), kLock).GetState(), DataFolder::State::Ready)
        << "free again once the game is gone";
}

TEST(DataFolder, NoPathIsUnusableNotTheCurrentFolder) {
    // An empty path joined with the lock's name would be plain game.lock, in the current folder.
    DataFolder none{std::filesystem::path(), kLock};
    EXPECT_EQ(none.GetState(), DataFolder::State::Unusable);
    EXPECT_FALSE(none.Problem().empty());
}

}  // namespace
