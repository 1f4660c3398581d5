/*
 * Starts tweens through the engine's Tweener service, runs frames and reads the tweened value back
 * from the object. A start call returns a handle on which loops and a completion callback can be
 * set; after that the value moves with game time until the tween completes, is killed or loses its
 * object. Frame length is chosen so that checkpoints fall on whole frames, which lets end values
 * be compared exactly while values on the way get a small tolerance.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/fx/Tweener.h"
#include "engine/ui/RectTransform.h"
#include "support/TestSupport.h"

namespace {

using engine::fx::Tween;
using engine::fx::Tweener;

constexpr float kFrame = 1.0f / 50.0f;  // whole frames land exactly on 0.5 s and 1 s

class TweenerTest : public testing_support::HeadlessTest {
protected:
    Tweener& Tw() { return Eng().Service<Tweener>(); }
    void Run(float seconds) { Advance(seconds, kFrame); }
    engine::core::SceneObject& Obj(const std::string& name = "obj") { return Eng().CreateObject(name); }
};

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One row per kind of tween: start it, read the tweened value.
struct MoveCase {
    const char* name;
    // The target is given in the same space that read returns, which lets one test body work out
    // start, middle and end for all rows.
    std::function<Tween(Tweener&, engine::core::SceneObject&, const glm::vec3&)> start;
    std::function<glm::vec3(engine::core::SceneObject&)> read;
};

TEST_F(TweenerTest, EveryKindIsLinearAndEndsExactlyOnItsTarget) {
    const MoveCase cases[] = {
        // world position, under a parent placed away from the origin
        {"Move", [](Tweener& t, auto& o, const glm::vec3& to) { return t.Move(o, to, 1.0f); },
         [](auto& o) { return o.GetTransform().Position(); }},
        {"MoveLocal", [](Tweener& t, auto& o, const glm::vec3& to) { return t.MoveLocal(o, to, 1.0f); },
         [](auto& o) { return o.GetTransform().LocalPosition(); }},
        {"Scale", [](Tweener& t, auto& o, const glm::vec3& to) { return t.Scale(o, to, 1.0f); },
         [](auto& o) { return o.GetTransform().LocalScale(); }},
        {"MoveAnchored",
         [](Tweener& t, auto& o, const glm::vec3& to) {
             // The object's type is a generic parameter here, so the compiler needs the template
             // keyword to parse the call. Anchored positions have two components: z is dropped on
             // the way in and read back as 0.
             return t.MoveAnchored(*o.template GetComponent<engine::ui::RectTransform>(), glm::vec2(to),
                                   1.0f);
         },
         [](auto& o) {
             return glm::vec3(o.template GetComponent<engine::ui::RectTransform>()->anchoredPosition, 0.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = Obj("parent");
        // With the parent at x = 100 the child's world x starts at 102 and its local x at 2, so a
        // tween that mixed up the two spaces would miss by 100.
        parent.GetTransform().SetPosition({100, 0, 0});
        auto& o = Eng().CreateObject("o", &parent);
        auto* rect = o.AddComponent<engine::ui::RectTransform>();
        rect->anchoredPosition = {2, 4};
        o.GetTransform().SetLocalPosition({2, 4, 0});
        o.GetTransform().SetLocalScale({2, 4, 1});
        const glm::vec3 start = c.read(o);
        // The z offset stays 0 because the anchored row has no z to move. The scale row runs from
        // (2, 4, 1) to (12, -16, 1).
        const glm::vec3 target = start + glm::vec3(10, -20, 0);
        int completed = 0;
        c.start(Tw(), o, target).OnComplete([&] { ++completed; });

        // Half of the 1 s duration, so a linear tween is exactly midway and any easing that bent
        // the path there would show.
        Run(0.5f);
        ExpectNear(c.read(o), (start + target) * 0.5f);
        EXPECT_EQ(completed, 0);
        Run(0.5f);
        EXPECT_EQ(c.read(o), target) << "the last frame lands exactly on the target";
        EXPECT_EQ(completed, 1);
        // Runs past the end to check that the callback does not fire again and that the finished
        // tween is no longer counted.
        Run(0.5f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(Tw().CountOf(o), 0);
        Eng().Destroy(&parent);
        Steps(1);
    }
}

TEST_F(TweenerTest, RotateTurnsAboutTheObjectsOwnAxis) {
    auto& o = Obj();
    // Turned first, so that the object's own z axis no longer matches the world's and turning
    // about the wrong one would give another result.
    o.GetTransform().SetLocalRotation(engine::core::AngleAxis(90.0f, {0, 1, 0}));
    Tw().Rotate(o, {0, 0, 1}, 360.0f, 2.0f);
    // 360 degrees in 2 s makes 90 degrees after 0.5 s.
    Run(0.5f);
    // A quarter turn about the object's z takes its x axis onto its y axis.
    ExpectNear(o.GetTransform().Rotation() * glm::vec3(1, 0, 0),
               engine::core::AngleAxis(90.0f, {0, 1, 0}) * glm::vec3(0, 1, 0));
    // Two seconds in all complete the circle, which brings the object back to its starting
    // rotation.
    Run(1.5f);
    ExpectNear(o.GetTransform().Right(), engine::core::AngleAxis(90.0f, {0, 1, 0}) * glm::vec3(1, 0, 0));
}

TEST_F(TweenerTest, EndlessLoopRestartsFromTheStartAndNeverCompletes) {
    auto& o = Obj();
    int completed = 0;
    Tw().MoveLocal(o, {10, 0, 0}, 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    Run(2.5f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 5.0f, 1e-3f) << "half way through the third loop";
    // Far more than one duration has passed by now, yet the tween must still be counted and its
    // callback must not have run.
    Run(10.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tw().CountOf(o), 1);
}

TEST_F(TweenerTest, EndlessSpinTurnsOncePerPeriod) {
    auto& o = Obj();
    Tw().Rotate(o, {0, 1, 0}, 360.0f, 7.5f).SetLoops(-1);
    // 11.25 s is one and a half periods, or 450 frames of 0.025 s.
    Advance(7.5f + 7.5f * 0.5f, 0.025f);  // whole frames to the half turn
    // Half a turn about up points forward backwards.
    ExpectNear(o.GetTransform().Forward(), {0, 0, -1});
}

TEST_F(TweenerTest, FiniteLoopsCompleteAfterTheLastOne) {
    auto& o = Obj();
    int completed = 0;
    Tw().Scale(o, {3, 3, 3}, 1.0f).SetLoops(3).OnComplete([&] { ++completed; });
    // Half way through the second loop. Each loop starts again from scale 1, so the value is 2 and
    // not something beyond 3.
    Run(1.5f);
    EXPECT_NEAR(o.GetTransform().LocalScale().x, 2.0f, 1e-3f);
    // At 2.5 s the third loop is still running. The callback belongs to the end of the last loop,
    // not to each one.
    Run(1.0f);
    EXPECT_EQ(completed, 0);
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.GetTransform().LocalScale(), glm::vec3(3));
}

TEST_F(TweenerTest, KillEndsEveryTweenOfTheObjectWithoutCompleting) {
    auto& a = Obj("a");
    auto& b = Obj("b");
    auto* rect = a.AddComponent<engine::ui::RectTransform>();
    int completed = 0;
    Tw().MoveLocal(a, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tw().Scale(a, {0, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // Started from the rect and not from the object, yet Kill on the object below has to find it
    // as well.
    Tw().MoveAnchored(*rect, {50, 0}, 1.0f).OnComplete([&] { ++completed; });
    Tween other = Tw().MoveLocal(b, {10, 0, 0}, 1.0f);
    Run(0.5f);
    EXPECT_EQ(Tw().Kill(a), 3);
    // Killing leaves the value where it was, neither jumping to the target nor going back to the
    // start.
    const glm::vec3 frozen = a.GetTransform().LocalPosition();
    Run(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(a.GetTransform().LocalPosition(), frozen);
    EXPECT_NEAR(rect->anchoredPosition.x, 25.0f, 1e-3f);
    EXPECT_EQ(b.GetTransform().LocalPosition(), glm::vec3(10, 0, 0)) << "another object's tween is untouched";
    // This one ran its full second and finished, so its handle reports inactive without having
    // been killed.
    EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenerTest, TweenOfADestroyedObjectEndsSilently) {
    auto& o = Obj();
    int completed = 0;
    Tween t = Tw().MoveLocal(o, {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    Run(0.3f);
    // The tween is 0.3 s into its 1 s when its object goes. It has to drop out without touching
    // the object or calling back.
    Eng().Destroy(&o);
    Run(1.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tw().ActiveCount(), 0);
    t.Kill();  // a stale handle is harmless
    t.SetLoops(2);
}

TEST_F(TweenerTest, CompletionMayStartTheNextTween) {
    auto& o = Obj();
    int completed = 0;
    // The callback starts a tween while the Tweener is still handling the one that just finished,
    // so adding during completion has to work.
    Tw().MoveLocal(o, {10, 0, 0}, 0.5f).OnComplete([&] {
        Tw().MoveLocal(o, {10, 10, 0}, 0.5f).OnComplete([&] { ++completed; });
    });
    Run(0.5f);
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(10, 0, 0));
    // 13 frames move y by 0.4 each, giving 5.2, or 4.8 if the new tween begins one frame later.
    // The tolerance of 0.25 accepts both.
    Run(0.26f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().y, 5.0f, 0.25f);
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(10, 10, 0));
}

TEST_F(TweenerTest, RunsOnGameTime) {
    auto& o = Obj();
    Tw().MoveLocal(o, {10, 0, 0}, 1.0f);
    // At half speed one real second is 0.5 s of game time, half of the tween. At scale 0 the value
    // then has to stay put.
    Eng().Time().timeScale = 0.5f;
    Run(1.0f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 5.0f, 1e-3f);
    Eng().Time().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_NEAR(o.GetTransform().LocalPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenerTest, LaterTweenOfTheSamePropertyWins) {
    auto& o = Obj();
    Tw().MoveLocal(o, {10, 0, 0}, 1.0f);
    // Both tweens write the same local position over the same second, and the one started last
    // decides the value.
    Tw().MoveLocal(o, {-10, 0, 0}, 1.0f);
    Run(1.0f);
    EXPECT_EQ(o.GetTransform().LocalPosition(), glm::vec3(-10, 0, 0));
}

}  // namespace
