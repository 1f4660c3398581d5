/*
 * Checks when components receive their hooks, and how destruction, activation, scene loads,
 * searches and parenting behave around them. Recorder components write each hook they get into one
 * journal held by the fixture; a test then ticks the engine or changes an object, and compares the
 * journal or counts its entries. Tests often clear the journal after their setup, so that only the
 * step in question is left in it. The recorders keep a reference to that journal, so the engine
 * has to be shut down while the fixture still exists. Searches and reparenting are checked by
 * their results instead.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "support/TestSupport.h"

using engine::core::Component;
using engine::core::Engine;
using engine::core::Ref;
using engine::core::SceneObject;

namespace {

// Records every hook it receives, prefixed with its name, into a shared journal.
class Recorder : public Component {
public:
    // Keeps a reference to the journal, which must outlive the component; the name tells several
    // recorders apart in one journal.
    Recorder(std::vector<std::string>& journal, std::string name)
        : _journal(journal), _name(std::move(name)) {}
    int wiredValue = 0;
    // A copy of wiredValue taken when Awake runs. It starts at -1, so "never awoken" differs from
    // "awoken before the field was set", which would leave 0.
    int valueSeenAtAwake = -1;

    void Awake() override {
        valueSeenAtAwake = wiredValue;
        log("Awake");
    }
    void OnEnable() override { log("OnEnable"); }
    void Start() override { log("Start"); }
    void FixedUpdate() override { log("FixedUpdate"); }
    void Update() override { log("Update"); }
    void LateUpdate() override { log("LateUpdate"); }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }
    void OnApplicationPause(bool p) override { log(p ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { log("Quit"); }

private:
    void log(const std::string& hook) { _journal.push_back(_name + "." + hook); }
    std::vector<std::string>& _journal;
    std::string _name;
};

class LifecycleTest : public testing_support::HeadlessTest {
protected:
    void TearDown() override { ShutdownEngine(); }  // the recorders write to `journal` until the end
    std::vector<std::string> journal;
    // Counts exact matches such as "a.Update", for tests where the number of calls matters and
    // their order does not.
    int count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(LifecycleTest, BuildDefersAwakeSoBuildersCanWireFieldsFirst) {
    Recorder* a = nullptr;
    {
        // Holds back Awake and OnEnable of what is created inside it; they run when the scope
        // closes, before the checks below.
        Engine::BuildScope scope(Eng());
        a = Eng().CreateObject("A").AddComponent<Recorder>(journal, "a");
        a->wiredValue = 7;
        EXPECT_TRUE(journal.empty()) << "no hook may run while the build is open";
    }
    EXPECT_EQ(a->valueSeenAtAwake, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, OneFrameRunsStartFixedUpdateUpdateLateUpdateInOrder) {
    Eng().CreateObject("A").AddComponent<Recorder>(journal, "a");
    // With no build scope open, Awake and OnEnable have already run inside AddComponent; clearing
    // leaves only what the frame itself brings.
    journal.clear();
    Steps(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Eng().Tick(0.05f);  // 2.5 fixed steps: two now, the half carries over
    EXPECT_EQ(count("a.FixedUpdate"), 2);
    // The 0.01 s carried over and this 0.01 s make one whole 0.02 s step, the third.
    Eng().Tick(0.01f);
    EXPECT_EQ(count("a.FixedUpdate"), 3);
    EXPECT_EQ(count("a.Start"), 0) << "Start runs once";
}

TEST_F(LifecycleTest, SceneStartsRunAfterEveryCreationOfTheScene) {
    Eng().SetSceneList({{"S", [&](engine::core::Scene&) {
                             Eng().CreateObject("A").AddComponent<Recorder>(journal, "a");
                             Eng().CreateObject("B").AddComponent<Recorder>(journal, "b");
                         }}});
    Eng().LoadSceneNow(0);
    Steps(1);
    // Only the first six entries are compared, because the same frame goes on to write
    // FixedUpdate, Update and LateUpdate after them.
    const std::vector<std::string> head(journal.begin(), journal.begin() + 6);
    // Each object gets its Awake and OnEnable together as it is created, while every Start waits
    // for the frame. So a Start may count on all objects of the scene having awoken.
    EXPECT_EQ(head, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                              "b.Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsKnowWhenTheObjectIsGone) {
    SceneObject& obj = Eng().CreateObject("Doomed");
    SceneObject& child = Eng().CreateObject("Child", &obj);
    // The recorder sits on the child while the parent is destroyed, so its entries prove that the
    // whole subtree goes.
    auto* rec = child.AddComponent<Recorder>(journal, "c");
    Ref<SceneObject> ref(&obj);
    Ref<Recorder> compRef(rec);
    Steps(1);
    journal.clear();

    Eng().Destroy(&obj);
    EXPECT_TRUE(ref.Alive()) << "still there until the end of the frame";
    EXPECT_TRUE(journal.empty());
    Steps(1);
    EXPECT_FALSE(ref.Alive());
    // Components can be referenced like objects, and such a reference dies with the object that
    // carried the component.
    EXPECT_FALSE(compRef.Alive());
    EXPECT_EQ(ref.Get(), nullptr);
    // The component was enabled when it was destroyed, so it gets OnDisable as well as OnDestroy,
    // once each.
    EXPECT_EQ(count("c.OnDisable"), 1);
    EXPECT_EQ(count("c.OnDestroy"), 1);
    EXPECT_EQ(Eng().FindObject("Child"), nullptr);
}

TEST_F(LifecycleTest, DeactivatingAParentSwitchesOffTheSubtreeButKeepsChildrenThatWereOff) {
    SceneObject& parent = Eng().CreateObject("P");
    SceneObject& on = Eng().CreateObject("On", &parent);
    SceneObject& off = Eng().CreateObject("Off", &parent);
    on.AddComponent<Recorder>(journal, "on");
    // Switched off before the recorder is added, so that its Awake is held back.
    off.SetActive(false);
    auto* offRec = off.AddComponent<Recorder>(journal, "off");
    EXPECT_FALSE(offRec->HasAwoken()) << "inactive objects wake when first activated";
    Steps(1);
    journal.clear();

    parent.SetActive(false);
    EXPECT_FALSE(on.ActiveInHierarchy());
    EXPECT_TRUE(on.ActiveSelf());
    // "off" gets nothing: it was never enabled, so there is nothing to disable.
    EXPECT_EQ(journal, (std::vector<std::string>{"on.OnDisable"}));
    Steps(1);
    EXPECT_EQ(count("on.Update"), 0);

    journal.clear();
    parent.SetActive(true);
    // Switching on again brings OnEnable without a second Awake.
    EXPECT_EQ(journal, (std::vector<std::string>{"on.OnEnable"}));
    // The object's own flag is still off, and the parent's return does not overrule it.
    EXPECT_FALSE(off.ActiveInHierarchy());
    off.SetActive(true);
    // The Awake held back since the component was added comes with this first activation.
    EXPECT_EQ(count("off.Awake"), 1);
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButSurvivorsAndSearchFindsInactiveOnRequest) {
    Eng().SetSceneList(
        {{"A",
          [&](engine::core::Scene&) { Eng().CreateObject("FromA").AddComponent<Recorder>(journal, "a"); }},
         {"B", [&](engine::core::Scene&) { Eng().CreateObject("FromB"); }}});
    Eng().LoadSceneNow(0);
    SceneObject& keeper = Eng().CreateObject("Keeper");
    auto* kept = keeper.AddComponent<Recorder>(journal, "k");
    SceneObject& keeperChild = Eng().CreateObject("KeeperChild", &keeper);
    Eng().DontDestroyOnLoad(&keeperChild);  // marks the whole root
    // Being inactive must not cost an object its survival; it also sets up the two searches at the
    // end.
    keeper.SetActive(false);

    Eng().LoadScene(1);
    EXPECT_NE(Eng().FindObject("FromA"), nullptr) << "a load waits for the end of the frame";
    Steps(1);
    EXPECT_EQ(Eng().ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(Eng().FindObject("FromA"), nullptr);
    EXPECT_NE(Eng().FindObject("FromB"), nullptr);
    EXPECT_TRUE(keeper.IsAlive());

    // The recorder of scene A is gone and the kept one is inactive, so the default kind of search
    // finds none.
    EXPECT_TRUE(Eng().FindObjectsOfType<Recorder>(false).empty());
    auto all = Eng().FindObjectsOfType<Recorder>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], kept);
}

class Shape : public Component {};
class Round : public Shape {};
// Not a Component, so a search for it must reach the second base of a Tag, which may lie at
// another address than the Component part. The virtual destructor makes the type polymorphic.
class Labelled {
public:
    virtual ~Labelled() = default;
};
class Tag : public Component, public Labelled {};

// Searches know a class by what its first component of that class answered; every later one, of
// whatever class, must still get its own answer.
TEST_F(LifecycleTest, SearchesFindSubclassesAndOtherBasesInCreationOrderSkippingInactive) {
    SceneObject& a = Eng().CreateObject("A");
    // Tag is the first component made and is no Shape, so a Shape search that remembered only this
    // first answer would miss the later ones.
    auto* tagA = a.AddComponent<Tag>();
    auto* roundA = a.AddComponent<Round>();
    SceneObject& off = Eng().CreateObject("Off");
    off.AddComponent<Tag>();
    auto* shapeOff = off.AddComponent<Shape>();
    off.SetActive(false);
    SceneObject& b = Eng().CreateObject("B");
    auto* shapeB = b.AddComponent<Shape>();
    auto* roundChild = Eng().CreateObject("Child", &b).AddComponent<Round>();

    for (int pass = 0; pass < 2; ++pass) {  // the second time every answer is a remembered one
        SCOPED_TRACE(pass);
        EXPECT_EQ(Eng().FindObjectsOfType<Shape>(), (std::vector<Shape*>{roundA, shapeB, roundChild}));
        EXPECT_EQ(Eng().FindObjectsOfType<Shape>(true),
                  (std::vector<Shape*>{roundA, shapeOff, shapeB, roundChild}));
        EXPECT_EQ(Eng().FindObjectsOfType<Round>(), (std::vector<Round*>{roundA, roundChild}));
        EXPECT_EQ(Eng().FindObjectsOfType<Labelled>(), (std::vector<Labelled*>{tagA}));
        EXPECT_EQ(Eng().FindObjectOfType<Shape>(), roundA);
        EXPECT_EQ(Eng().FindObjectOfType<Round>(), roundA);
        // The cast moves the pointer to the Labelled part of the Tag, which is the address the
        // search must return.
        EXPECT_EQ(a.GetComponent<Labelled>(), static_cast<Labelled*>(tagA));
        // GetComponent looks at the object itself, so the Round on the child does not count; the
        // InChildren search below finds it.
        EXPECT_EQ(b.GetComponent<Round>(), nullptr);
        EXPECT_EQ(b.GetComponentsInChildren<Round>(), (std::vector<Round*>{roundChild}));
        EXPECT_EQ(b.GetComponents<Component>(), (std::vector<Component*>{shapeB}));
    }
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPlacementOnlyWhenAsked) {
    SceneObject& a = Eng().CreateObject("A");
    a.GetTransform().SetPosition({10, 0, 0});
    a.GetTransform().SetRotation(engine::core::Euler(0, 90, 0));
    a.GetTransform().SetLocalScale({2, 2, 2});

    SceneObject& keeps = Eng().CreateObject("Keeps");
    keeps.GetTransform().SetPosition({1, 2, 3});
    keeps.SetParent(&a, true);
    EXPECT_NEAR(glm::distance(keeps.GetTransform().Position(), glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    // A world scale of 1 under a parent scaled by 2 means the local scale became 0.5.
    EXPECT_NEAR(keeps.GetTransform().LossyScale().x, 1.0f, 1e-5f);

    SceneObject& moves = Eng().CreateObject("Moves");
    moves.GetTransform().SetLocalPosition({0, 0, 1});
    moves.SetParent(&a, false);
    // Local (0,0,1) under a parent turned 90 degrees about y and scaled 2: forward becomes +x.
    EXPECT_NEAR(glm::distance(moves.GetTransform().Position(), glm::vec3(12, 0, 0)), 0.0f, 1e-4f);
    // Forward is a unit direction, so the parent's scale of 2 changes the position above but not
    // this.
    EXPECT_NEAR(glm::distance(moves.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);

    a.GetTransform().SetPosition({0, 0, 0});
    // The parent moved back by 10 along x, and 12 - 10 leaves 2: the local placement was kept and
    // the world one follows from it.
    EXPECT_NEAR(glm::distance(moves.GetTransform().Position(), glm::vec3(2, 0, 0)), 0.0f, 1e-4f)
        << "children follow a moved parent";
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponents) {
    Eng().CreateObject("A").AddComponent<Recorder>(journal, "a");
    SceneObject& off = Eng().CreateObject("Off");
    off.AddComponent<Recorder>(journal, "off");
    // Switched off after its Awake, so what keeps the calls away is being inactive, not being
    // unawoken.
    off.SetActive(false);
    journal.clear();
    Eng().SendApplicationPause(true);
    Eng().SendApplicationPause(false);
    Eng().SendApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause(true)", "a.Pause(false)", "a.Quit"}));
}

}  // namespace
