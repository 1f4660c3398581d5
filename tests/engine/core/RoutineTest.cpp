/*
 * Starts routines on components in the headless engine, advances time in frames and counts how
 * often their steps ran. A step's return value decides what follows: kRoutineDone ends the
 * routine, and a number of seconds asks for another run after that delay. The handle from a start
 * is used to query or stop that one routine, while deactivating or destroying the owner stops what
 * it had running.
 */
#include <gtest/gtest.h>

#include "support/TestSupport.h"

using engine::core::Component;
using engine::core::kRoutineDone;
using engine::core::RoutineHandle;
using engine::core::TimeKind;

namespace {

class Owner : public Component {};

class RoutineTest : public testing_support::HeadlessTest {
protected:
    // Each call creates a new object, so owners made in one test are independent although they
    // share a name.
    Owner& makeOwner() { return *Eng().CreateObject("Owner").AddComponent<Owner>(); }
};

TEST_F(RoutineTest, GameTimeRoutinesFollowTheTimeScaleRealTimeOnesDoNot) {
    Owner& o = makeOwner();
    int game = 0, real = 0;
    o.StartRoutine(
        1.0f,
        [&] {
            ++game;
            return kRoutineDone;
        },
        TimeKind::Game);
    o.StartRoutine(
        1.0f,
        [&] {
            ++real;
            return kRoutineDone;
        },
        TimeKind::Real);
    Eng().Time().timeScale = 0.0f;
    // Two seconds are enough for the real-time routine's delay of one, while the game-time one has
    // not yet used up any of its delay.
    Advance(2.0f);
    EXPECT_EQ(game, 0) << "game time stands still at time scale 0";
    EXPECT_EQ(real, 1);
    Eng().Time().timeScale = 1.0f;
    Advance(1.1f);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(real, 1) << "a one-shot routine runs once";
}

TEST_F(RoutineTest, RepeatingRoutineTicksOncePerIntervalWithoutDrift) {
    Owner& o = makeOwner();
    int ticks = 0;
    o.StartRepeating(1.0f, [&] { ++ticks; });
    // With frames of 0.013 s the tenth second is passed on frame 770, at 10.01 s, so the extra
    // 0.05 s lets the tenth tick happen without reaching the eleventh.
    Advance(10.05f, 0.013f);  // a frame length that does not divide the interval
    EXPECT_EQ(ticks, 10);
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    Owner& a = makeOwner();
    Owner& b = makeOwner();
    Owner& c = makeOwner();
    int ranA = 0, ranB = 0, ranC = 0;
    // Three equal routines, each ended in a different way before its 0.5 s delay is over.
    RoutineHandle ha = a.StartRoutine(0.5f, [&] {
        ++ranA;
        return kRoutineDone;
    });
    b.StartRoutine(0.5f, [&] {
        ++ranB;
        return kRoutineDone;
    });
    c.StartRoutine(0.5f, [&] {
        ++ranC;
        return kRoutineDone;
    });
    EXPECT_TRUE(a.IsRoutineRunning(ha));
    a.StopRoutine(ha);
    EXPECT_FALSE(a.IsRoutineRunning(ha));
    b.Object().SetActive(false);
    Eng().Destroy(&c.Object());
    Advance(1.0f);
    EXPECT_EQ(ranA + ranB + ranC, 0);

    b.Object().SetActive(true);
    Advance(1.0f);
    EXPECT_EQ(ranB, 0) << "reactivation does not revive a stopped routine";
    EXPECT_TRUE(b.StartRoutine(0.1f, [] { return kRoutineDone; }).IsSet())
        << "an active owner can start again";
}

TEST_F(RoutineTest, StopAllRoutinesStopsTheOwnersOwnAndNoOneElses) {
    Owner& a = makeOwner();
    Owner& b = makeOwner();
    int ranA = 0, ranB = 0;
    const RoutineHandle a1 = a.StartRoutine(0.1f, [&] {
        ++ranA;
        // Asks to run again in 0.1 s, so without a stop this routine would go on.
        return 0.1f;
    });
    const RoutineHandle a2 = a.StartRepeating(0.1f, [&] { ++ranA; });
    const RoutineHandle b1 = b.StartRoutine(0.1f, [&] {
        ++ranB;
        return 0.1f;
    });
    // Stops both kinds at once, the self-rescheduling routine and the repeating one, before either
    // has run.
    a.StopAllRoutines();
    EXPECT_FALSE(a.IsRoutineRunning(a1));
    EXPECT_FALSE(a.IsRoutineRunning(a2));
    EXPECT_TRUE(b.IsRoutineRunning(b1));
    Advance(0.5f);
    EXPECT_EQ(ranA, 0);
    EXPECT_GT(ranB, 0);
    EXPECT_TRUE(a.StartRoutine(0.1f,
                               [&] {
                                   ++ranA;
                                   return kRoutineDone;
                               })
                    .IsSet())
        << "the owner may start again";
    Advance(0.5f);
    EXPECT_EQ(ranA, 1);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    Owner& o = makeOwner();
    o.Object().SetActive(false);
    EXPECT_FALSE(o.StartRoutine(0.0f, [] { return kRoutineDone; }).IsSet());
}

TEST_F(RoutineTest, StepMayStartAndStopRoutines) {
    Owner& o = makeOwner();
    int inner = 0;
    RoutineHandle outer;
    // The step captures outer by reference and runs during Advance, by which time the returned
    // handle has been assigned.
    outer = o.StartRoutine(0.1f, [&] {
        for (int i = 0; i < 50; ++i)
            o.StartRoutine(0.1f, [&] {
                ++inner;
                return kRoutineDone;
            });
        // Stopping itself has to win over the 0.1 s returned below. A second run would start
        // another 50 routines, and inner would pass 50.
        o.StopRoutine(outer);
        return 0.1f;
    });
    Advance(0.5f);
    EXPECT_EQ(inner, 50);
    EXPECT_FALSE(o.IsRoutineRunning(outer));
}

}  // namespace
