// The list of caches low memory lets go: each registered cache is measured and purged while its
// registration lives, and only then.
#include "engine/core/RebuildableCaches.h"

#include <gtest/gtest.h>

namespace {

using engine::core::RebuildableCaches;

struct FakeCache {
    std::size_t held = 0;
    int purges = 0;
    RebuildableCaches::Registration Register(const std::string& name) {
        return RebuildableCaches::Add({name, [this] { return held; },
                                       [this] {
                                           held = 0;
                                           ++purges;
                                       }});
    }
};

TEST(RebuildableCaches, PurgeAllEmptiesEveryLiveCacheAndCountsWhatTheyHeld) {
    FakeCache a, b, gone;
    a.held = 300;
    b.held = 20;
    gone.held = 7;
    auto ra = a.Register("test a");
    auto rb = b.Register("test b");
    { auto rg = gone.Register("test gone"); }
    EXPECT_EQ(RebuildableCaches::BytesOf("test a"), 300u);
    EXPECT_EQ(RebuildableCaches::BytesOf("test gone"), 0u) << "unregistered with its registration";

    // Other caches of the process (the font, say) may be in the list too: count only ours.
    const std::size_t others = [] {
        std::size_t n = 0;
        for (const auto& s : RebuildableCaches::Sizes())
            if (s.name.rfind("test ", 0) != 0) n += s.bytes;
        return n;
    }();
    EXPECT_EQ(RebuildableCaches::PurgeAll(), others + 320u);
    EXPECT_EQ(a.purges, 1);
    EXPECT_EQ(b.purges, 1);
    EXPECT_EQ(gone.purges, 0);
    EXPECT_EQ(RebuildableCaches::BytesOf("test a") + RebuildableCaches::BytesOf("test b"), 0u);
}

TEST(RebuildableCaches, AMovedRegistrationKeepsItsCacheListedOnce) {
    FakeCache a;
    a.held = 5;
    RebuildableCaches::Registration kept;
    {
        auto r = a.Register("test moved");
        kept = std::move(r);
    }
    EXPECT_EQ(RebuildableCaches::BytesOf("test moved"), 5u) << "the moved-from one let nothing go";
    RebuildableCaches::PurgeAll();
    EXPECT_EQ(a.purges, 1);
    kept = {};
    a.held = 5;
    EXPECT_EQ(RebuildableCaches::BytesOf("test moved"), 0u);
}

}  // namespace
