/*
 * Drives a World by hand, one Frame call at a time, and checks which component hooks ran and in
 * what order. Recorder components write each hook as a string through the global gCalls into the
 * running fixture's vector, and most tests clear that vector after the setup and compare what
 * follows with an exact list. Frame's argument is the time step in seconds: 1/60 gives one fixed
 * step and 0.0 gives none, so Fixed entries appear only in the tests that pass 1/60. The later
 * tests turn to lookups by name, tag and type, scenes held dormant, and component searches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"

using namespace Engine;

namespace {

// Null except between SetUp and TearDown. Hooks that fire while the fixture's members are being
// destroyed therefore find null and write nothing.
std::vector<std::string>* gCalls = nullptr;

// Records every hook it receives as "name:Hook".
class Recorder : public Behaviour {
public:
    // The default shows up in the log when a hook ran before the label was set: adding a Recorder
    // to an active object logs "r:Create" and "r:Enable".
    std::string label = "r";
    // Lower values run earlier, so -100 comes before 0 and 0 before 10. A behaviour that must be
    // sorted by this value needs it set while its object is still inactive.
    int order = 0;
    int ExecutionOrder() const override { return order; }
    // Only label is listed, and it is what lets a copy made by Instantiate log under its
    // template's label, as the dormant template test expects. A new member that copies should
    // carry has to be added here too.
    static void Fields(FieldList<Recorder>& aFields) { aFields.Add("label", &Recorder::label); }
    void OnCreate() override { Log("Create"); }
    void OnEnable() override { Log("Enable"); }
    void OnDisable() override { Log("Disable"); }
    void OnStart() override { Log("Start"); }
    void OnFixedUpdate() override { Log("Fixed"); }
    void OnUpdate() override { Log("Update"); }
    void OnLateUpdate() override { Log("Late"); }
    void OnDestroy() override { Log("Destroy"); }
    // One hook gives two entries, so a test can tell going into pause from coming out of it.
    void OnApplicationPause(bool aPaused) override { Log(aPaused ? "Pause" : "Resume"); }

private:
    void Log(const char* aHook) {
        if (gCalls) gCalls->push_back(label + ":" + aHook);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture, so the vector starts empty.
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }

    // Attaches a Recorder and fills it in afterwards. On an inactive object no hook has run by the
    // time the label and order are set. On an active one Create and Enable have already been
    // logged as "r", which is why tests that use it that way clear calls before they compare. The
    // reference is good only until the component is destroyed.
    Recorder& Add(GameObject& aObject, std::string aLabel, int aOrder = 0) {
        // Component fields are set before creation by building inactive, as a loader does.
        auto* r = aObject.AddComponent<Recorder>();
        r->label = std::move(aLabel);
        r->order = aOrder;
        return *r;
    }

    // Declared before world and so destroyed after it.
    std::vector<std::string> calls;
    World world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAcrossFrames) {
    GameObject& object = world.CreateGameObject("A");
    // Deactivated before Add so that the creation hook waits for SetActive(true) and is logged
    // with the label "a".
    object.SetActive(false);
    Add(object, "a");
    EXPECT_TRUE(calls.empty()) << "an inactive object gets no creation hook";
    object.SetActive(true);
    world.Frame(1.0 / 60.0);  // exactly one fixed step at 60 frames per second
    world.Frame(1.0 / 60.0);
    std::vector<std::string> expected = {
        "a:Create", "a:Enable",                     // activation
        "a:Start",  "a:Fixed",  "a:Update", "a:Late",  // frame 1
        "a:Fixed",  "a:Update", "a:Late",              // frame 2
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, ExecutionOrderSortsEachPassAndStarts) {
    // The behaviours are listed in the order they are added, the expected starts in the order they
    // must run. In the third case they are added as 10, 0, -100 and must start exactly the other
    // way round; in the first both have order 0 and keep the order in which they were added.
    struct Case {
        std::vector<std::pair<std::string, int>> behaviours;
        std::vector<std::string> startOrder;
    };
    const Case cases[] = {
        {{{"x", 0}, {"y", 0}}, {"x:Start", "y:Start"}},
        {{{"x", 0}, {"boot", -100}}, {"boot:Start", "x:Start"}},
        {{{"late", 10}, {"x", 0}, {"boot", -100}}, {"boot:Start", "x:Start", "late:Start"}},
    };
    for (const Case& c : cases) {
        World w;
        // The case runs in a world of its own, so nothing from an earlier case can take part in
        // its frame.
        w.MakeCurrent();
        calls.clear();
        GameObject& object = w.CreateGameObject("Host");
        object.SetActive(false);
        // All are added while the host is inactive, so every order is known before the activation
        // that brings them into the passes.
        for (const auto& [label, order] : c.behaviours) Add(object, label, order);
        object.SetActive(true);
        calls.clear();
        w.Frame(0.0);  // no fixed step, no update order noise: starts, then updates
        std::vector<std::string> starts;
        for (const auto& call : calls)
            if (call.ends_with(":Start")) starts.push_back(call);
        EXPECT_EQ(starts, c.startOrder);
    }
    // The last case's world is gone by now, so the fixture's own world is made current again.
    world.MakeCurrent();
}

TEST_F(LifecycleTest, DisabledBehaviourDefersStartAndSkipsPasses) {
    GameObject& object = world.CreateGameObject("A");
    Recorder& r = Add(object, "a");
    // The object was active during Add, so Create and Enable have already run. Only Start is still
    // owed, and disabling before the first frame holds it back.
    r.SetEnabled(false);
    calls.clear();
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(calls.empty());
    r.SetEnabled(true);
    world.Frame(1.0 / 60.0);
    // Enable comes from the SetEnabled call itself; the owed Start then runs in the next frame,
    // ahead of its fixed step. There is no second Create.
    std::vector<std::string> expected = {"a:Enable", "a:Start", "a:Fixed", "a:Update", "a:Late"};
    EXPECT_EQ(calls, expected);
}

// Switches another behaviour, or its object, off and on again from its own per-frame hook.
class Switcher : public Behaviour {
public:
    // Must be set before the first frame that updates this behaviour, because calling an empty
    // std::function throws.
    std::function<void(int)> onFrame;
    // Incremented before it is passed on, so the callback sees 1 in the first updated frame.
    int frame = 0;
    // Ahead of a Recorder's default of 0, so what the callback switches is already in force when
    // the Recorder's turn comes in the same pass.
    int ExecutionOrder() const override { return -10; }
    void OnUpdate() override { onFrame(++frame); }
};

// Late work only: its OnUpdate is the base's, so it leaves the update pass after its first call.
class LateWorker : public Behaviour {
public:
    int lates = 0;
    void OnLateUpdate() override { ++lates; }
};

TEST_F(LifecycleTest, APassSeesWhatEarlierHooksOfTheSameFrameSwitched) {
    GameObject& object = world.CreateGameObject("A");
    Recorder& target = Add(object, "t");
    GameObject& host = world.CreateGameObject("Host");
    auto* switcher = host.AddComponent<Switcher>();
    // The switcher sits on an object of its own, so deactivating the target's object does not stop
    // it from reactivating that object a frame later. Frame 1 changes nothing and lets the target
    // start, which is why no Start appears in the expected list.
    switcher->onFrame = [&](int aFrame) {
        if (aFrame == 2) target.SetEnabled(false);
        if (aFrame == 3) target.SetEnabled(true);
        if (aFrame == 4) object.SetActive(false);
        if (aFrame == 5) object.SetActive(true);
    };
    world.Frame(0.0);
    calls.clear();
    // Frame 1 has run and been cleared, so these four calls are frames 2 to 5 as the callback
    // counts them.
    for (int i = 0; i < 4; ++i) world.Frame(0.0);
    // Frame 2: disabled before its turn; 3: enabled again and updated in the same pass; 4: its
    // object went inactive; 5: back, and updated.
    std::vector<std::string> expected = {"t:Disable", "t:Enable", "t:Update", "t:Late",
                                         "t:Disable", "t:Enable", "t:Update", "t:Late"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, ABehaviourWithoutAPerFrameHookLeavesThatPassOnlyAndOthersKeepRunning) {
    std::vector<LateWorker*> workers;
    // These are created before the Recorder, and all of them leave the update pass after one call.
    // The counts below show that their leaving neither costs the Recorder an update nor takes the
    // workers out of the late pass.
    for (int i = 0; i < 3; ++i) workers.push_back(world.CreateGameObject("W").AddComponent<LateWorker>());
    GameObject& object = world.CreateGameObject("A");
    Add(object, "a");
    for (int i = 0; i < 5; ++i) world.Frame(0.0);
    for (LateWorker* worker : workers) EXPECT_EQ(worker->lates, 5);
    long long updates = std::count(calls.begin(), calls.end(), std::string("a:Update"));
    EXPECT_EQ(updates, 5);
    // One made after the others dropped out of the update pass still gets its hooks.
    auto* later = world.CreateGameObject("W").AddComponent<LateWorker>();
    world.Frame(0.0);
    EXPECT_EQ(later->lates, 1);
    // Five updates from the loop and one from the frame just run.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("a:Update")), 6);
}

TEST_F(LifecycleTest, InactiveParentSilencesChildrenAndReactivationResumes) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.GetTransform());
    Add(child, "c");
    world.Frame(1.0 / 60.0);
    calls.clear();
    // Takes effect during the call: the child's Disable is logged here, and the frame that follows
    // adds nothing to it. The child's own flag stays set, so ActiveSelf and ActiveInHierarchy now
    // differ.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, std::vector<std::string>({"c:Disable"}));
    EXPECT_EQ(GameObject::Find("Child"), nullptr) << "finds skip inactive objects";
    calls.clear();
    parent.SetActive(true);
    world.Frame(1.0 / 60.0);
    // No Create and no Start, since both had already run before the parent was switched off; they
    // are not repeated on reactivation.
    EXPECT_EQ(calls, std::vector<std::string>({"c:Enable", "c:Fixed", "c:Update", "c:Late"}));
    EXPECT_EQ(GameObject::Find("Child"), &child);
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject& hidden = world.CreateGameObject("Hidden");
    hidden.SetActive(false);
    GameObject& object = world.CreateGameObject("Obj");
    Add(object, "o");
    calls.clear();
    // The new parent is inactive, so the child is disabled within SetParent itself, with no frame
    // needed.
    object.GetTransform().SetParent(&hidden.GetTransform());
    EXPECT_FALSE(object.ActiveInHierarchy());
    EXPECT_EQ(calls, std::vector<std::string>({"o:Disable"}));
}

TEST_F(LifecycleTest, DestroyHappensAtFrameEndAndRefsTurnNull) {
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.GetTransform());
    Recorder& r = Add(child, "c");
    // These refs can be tested after their targets are freed, which the plain references above
    // cannot.
    ObjectRef<GameObject> parentRef(&parent);
    ObjectRef<Recorder> recorderRef(&r);
    world.Frame(1.0 / 60.0);
    calls.clear();

    // Only asks for the destruction. The next frame still runs the child's Fixed, Update and Late,
    // and Disable and Destroy follow at its end.
    world.Destroy(&parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    world.Frame(1.0 / 60.0);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(calls, std::vector<std::string>({"c:Fixed", "c:Update", "c:Late", "c:Disable", "c:Destroy"}));
    // Only the parent was named, yet the count falls to zero because the child goes with it.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyUsesScaledTime) {
    GameObject& object = world.CreateGameObject("Timed");
    ObjectRef<GameObject> ref(&object);
    world.Destroy(&object, 0.5f);
    // Set after the destruction was requested, so the delay has to follow the scale of the frames
    // as they run, not the scale at the time of the request.
    world.GetTime().SetTimeScale(0.5f);
    for (int i = 0; i < 50; ++i) world.Frame(1.0 / 60.0);  // 0.83 s real, 0.42 s scaled
    EXPECT_TRUE(ref);
    // Brings the total to 70 frames, 1.17 s real and 0.58 s scaled, which is past the 0.5 s delay.
    for (int i = 0; i < 20; ++i) world.Frame(1.0 / 60.0);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject& object = world.CreateGameObject("A");
    Recorder& r = Add(object, "a");
    world.Destroy(&r);
    world.Frame(0.0);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // Only the last entry is compared, because Create and Enable from Add and the Disable before
    // it are in the list as well.
    EXPECT_EQ(calls.back(), "a:Destroy");
}

// Notes in gCalls each sibling about to be freed on its own.
class SiblingWatcher : public Component {
public:
    // The name is read through the sibling, so the sibling must still be able to reach its object
    // when this is called.
    void OnSiblingDestroying(Component& aSibling) override {
        if (gCalls) gCalls->push_back("freeing " + aSibling.GetGameObject().Name());
    }
};

TEST_F(LifecycleTest, SiblingsHearOfAComponentFreedOnItsOwnButNotOfTheirObjectGoing) {
    GameObject& object = world.CreateGameObject("A");
    Recorder& r = Add(object, "a");
    object.AddComponent<SiblingWatcher>();
    calls.clear();
    world.Destroy(&r);
    EXPECT_TRUE(calls.empty()) << "told when the component is freed, not when it is asked to go";
    world.Frame(0.0);
    // The check below takes the last two entries by iterator, which would step before the
    // beginning of a shorter vector, so the test has to stop here.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"a:Destroy", "freeing A"}))
        << "told once, after its OnDestroy";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "freeing A"), 1);

    // The second half destroys a whole object with the same pair of components; the watcher must
    // stay silent even though its sibling is freed.
    calls.clear();
    GameObject& other = world.CreateGameObject("B");
    Add(other, "b");
    other.AddComponent<SiblingWatcher>();
    world.Destroy(&other);
    world.Frame(0.0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "freeing B"), 0) << "the whole object going tells no sibling";
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    class Spawner : public Behaviour {
    public:
        void OnUpdate() override {
            // Without this guard a new object would appear in every frame and add its own creation
            // hooks to the second check.
            if (spawned) return;
            spawned = true;
            GameObject& o = GetWorld().CreateGameObject("Spawned");
            auto* r = o.AddComponent<Recorder>();
            // Set too late for the creation hooks, which ran inside AddComponent on an active
            // object. That is why the first frame logs "r" and the next one "s".
            r->label = "s";
        }
        bool spawned = false;
    };
    world.CreateGameObject("Spawner").AddComponent<Spawner>();
    world.Frame(0.0);
    // The spawner's frame brings only the creation hooks. Start, Update and Late are all missing,
    // although the object was created before that frame's late pass.
    EXPECT_EQ(calls, std::vector<std::string>({"r:Create", "r:Enable"}));
    calls.clear();
    world.Frame(0.0);
    EXPECT_EQ(calls, std::vector<std::string>({"s:Start", "s:Update", "s:Late"}));
}

TEST_F(LifecycleTest, BehavioursCreatedLaterJoinEachPassInExecutionOrder) {
    // The first group gets a frame of its own before the later group is created, so the later ones
    // have to be placed into passes that are already running. With a at 0 and late at 10 in place,
    // boot at -100 goes to the front and mid at 5 goes between them. With equal orders the
    // newcomers go behind, as b and c do behind a.
    struct Case {
        std::vector<std::pair<std::string, int>> first;
        std::vector<std::pair<std::string, int>> later;
        std::vector<std::string> updates;
    };
    const Case cases[] = {
        {{{"a", 0}, {"late", 10}}, {{"boot", -100}, {"mid", 5}}, {"boot:Update", "a:Update", "mid:Update", "late:Update"}},
        {{{"a", 0}}, {{"b", 0}, {"c", 0}}, {"a:Update", "b:Update", "c:Update"}},
        {{}, {{"y", 1}, {"x", 0}}, {"x:Update", "y:Update"}},
        {{{"a", -5}, {"b", 5}}, {{"last", 50}}, {"a:Update", "b:Update", "last:Update"}},
    };
    for (const Case& c : cases) {
        World w;
        w.MakeCurrent();
        // An empty first group still gets its frame, so one case adds its behaviours to a world
        // that has already run with none.
        for (const auto* group : {&c.first, &c.later}) {
            for (const auto& [label, order] : *group) {
                GameObject& object = w.CreateGameObject(label);
                object.SetActive(false);
                Add(object, label, order);
                object.SetActive(true);
            }
            calls.clear();
            w.Frame(0.0);
        }
        // Both groups have had a frame by now, so the one measured next is a plain frame with
        // everything in place.
        calls.clear();
        w.Frame(0.0);
        std::vector<std::string> updates;
        for (const auto& call : calls)
            if (call.ends_with(":Update")) updates.push_back(call);
        EXPECT_EQ(updates, c.updates);
    }
    world.MakeCurrent();
}

// A destroy hook that destroys other objects at once: one its own pass is already freeing (a child
// going with its parent) is left to that pass, one outside it goes in a pass of its own; each is
// torn down once.
TEST_F(LifecycleTest, ImmediateDestroysFromADestroyHookFreeEachObjectOnce) {
    class DestroysOthers : public Behaviour {
    public:
        void OnDestroy() override {
            // Held as refs because a target may already be freed when its turn comes; Get then
            // gives null and the target is skipped.
            for (const ObjectRef<GameObject>& target : targets)
                if (GameObject* object = target.Get()) GetWorld().DestroyImmediate(*object);
        }
        std::vector<ObjectRef<GameObject>> targets;
    };
    GameObject& parent = world.CreateGameObject("Parent");
    GameObject& child = world.CreateGameObject("Child", &parent.GetTransform());
    GameObject& other = world.CreateGameObject("Other");
    GameObject& bystander = world.CreateGameObject("Bystander");
    Add(child, "child");
    Add(other, "other");
    Add(bystander, "bystander");
    // The child belongs to the parent's own destruction and the other object does not, so the hook
    // meets both situations in one run. The bystander is no target and must survive.
    parent.AddComponent<DestroysOthers>()->targets = {&child, &other};
    ObjectRef<GameObject> childRef(&child);
    ObjectRef<GameObject> otherRef(&other);
    world.Frame(0.0);
    calls.clear();

    world.Destroy(&parent);
    world.Frame(0.0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "child:Destroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "other:Destroy"), 1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(world.Find("Parent"), nullptr);
    EXPECT_NE(world.Find("Bystander"), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveBehaviours) {
    GameObject& object = world.CreateGameObject("A");
    Add(object, "a");
    GameObject& off = world.CreateGameObject("Off");
    Add(off, "off");
    // Deactivated only after it was created and enabled, so it is the inactive state alone that
    // keeps the pause hooks from it.
    off.SetActive(false);
    world.Frame(0.0);
    calls.clear();
    // The hooks run inside the call: both entries are there without a frame in between.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(calls, std::vector<std::string>({"a:Pause", "a:Resume"}));
}

TEST_F(LifecycleTest, FindsByNameTagAndType) {
    GameObject& a = world.CreateGameObject("Alpha");
    a.SetTag("Player");
    GameObject& b = world.CreateGameObject("Beta", &a.GetTransform());
    b.SetTag("Player");
    Add(b, "b");
    EXPECT_EQ(GameObject::Find("Beta"), &b);
    // Both objects carry the tag; the single lookup gives the parent, which was also created
    // first.
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(FindObjectOfType<Recorder>(), b.GetComponent<Recorder>());
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), b.GetComponent<Recorder>());
    b.SetActive(false);
    // The search leaves out inactive objects unless it is passed true, as the next two checks do.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), b.GetComponent<Recorder>());
    EXPECT_EQ(a.GetComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(LifecycleTest, CreationHookCanDeactivateItsObjectOnce) {
    class SelfHiding : public Behaviour {
    public:
        // Runs in the middle of the holder's activation, before the component added after it has
        // had its turn.
        void OnCreate() override { GetGameObject().SetActive(false); }
    };
    GameObject& holder = world.CreateGameObject("Holder");
    holder.SetActive(false);
    holder.AddComponent<SelfHiding>();
    auto& r = Add(holder, "after");
    holder.SetActive(true);
    EXPECT_FALSE(holder.ActiveInHierarchy());
    EXPECT_FALSE(r.IsCreated()) << "the object went inactive before the next component's turn";
}

TEST_F(LifecycleTest, TemplatesInAnUnloadedSceneStayDormant) {
    Scene& store = world.CreateScene("Templates", false);
    GameObject* original = nullptr;
    {
        World::ConstructionScope scope(world, &store);
        // The template stays dormant beyond this block: the toggling and the second Add below
        // happen after the scope has ended and still log nothing.
        scope.KeepDormant();
        original = &world.CreateGameObject("Template");
        Add(*original, "t");
    }
    // Toggling a template or adding to it must not bring it to life.
    original->SetActive(false);
    original->SetActive(true);
    Add(*original, "added");
    world.Frame(1.0 / 60.0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GameObject::Find("Template"), nullptr);

    ComponentRegistry::Instance().Register<Recorder>("LifecycleRecorder");
    // The copy comes to life at once. Its hooks are logged under the template's labels, so the
    // labels must have been copied before OnCreate ran.
    GameObject* copy = Instantiate(world, *original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(calls, std::vector<std::string>({"t:Create", "t:Enable", "added:Create", "added:Enable"}));
    EXPECT_EQ(GameObject::Find("Template(Clone)"), copy);
}

TEST_F(LifecycleTest, SceneActivationRunsEveryCreationHookFirstAndFindsTheWholeScene) {
    class Seeker : public Recorder {
    public:
        void OnCreate() override {
            // Logs the creation before searching, so the entry keeps its place in the expected
            // list.
            Recorder::OnCreate();
            // The object "First" is created ahead of "Last", so a find that succeeds here has
            // reached an object whose own creation hook has not run yet.
            foundLast = GameObject::Find("Last") != nullptr;
        }
        bool foundLast = false;
    };
    Scene& level = world.CreateScene("Level", false);
    Seeker* seeker = nullptr;
    {
        World::ConstructionScope scope(world, &level);
        scope.KeepDormant();
        GameObject& first = world.CreateGameObject("First");
        seeker = first.AddComponent<Seeker>();
        seeker->label = "first";
        Add(world.CreateGameObject("Last"), "last");
    }
    world.ActivateScene(level);
    EXPECT_TRUE(seeker->foundLast) << "objects of the scene being activated are findable from its creation hooks";
    world.Frame(0.0);
    // Create and Enable come as a pair for each object, not all Creates before all Enables. Both
    // pairs precede any Start, and both Starts precede any Update.
    std::vector<std::string> expected = {"first:Create", "first:Enable", "last:Create", "last:Enable",
                                         "first:Start",  "last:Start",   "first:Update", "last:Update",
                                         "first:Late",   "last:Late"};
    EXPECT_EQ(calls, expected);
}

TEST_F(LifecycleTest, ComponentSearchesMatchSubtypesAndTryTheRootFirst) {
    class Special : public Recorder {};
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", &root.GetTransform());
    Special* special = child.AddComponent<Special>();
    EXPECT_EQ(child.GetComponent<Recorder>(), special) << "a subtype answers for its base";
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), special);
    Recorder& own = Add(root, "own");
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &own);
    // The upward search begins at the object itself, so the child's own component wins over the
    // one on the root.
    EXPECT_EQ(child.GetComponentInParent<Recorder>(), special);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&own, special}));
}

TEST_F(LifecycleTest, GatheringIntoABufferReplacesItsContentsAndKeepsItsStorage) {
    GameObject& root = world.CreateGameObject("Root");
    GameObject& child = world.CreateGameObject("Child", &root.GetTransform());
    GameObject& hidden = world.CreateGameObject("Hidden", &child.GetTransform());
    Recorder& own = Add(root, "own");
    Recorder& second = Add(root, "second");
    Recorder& below = Add(child, "below");
    Recorder& inactive = Add(hidden, "inactive");
    hidden.SetActive(false);

    // Six stale entries are more than any result below, so both searches have room enough and
    // leftovers would show up as extra elements.
    std::vector<Recorder*> found(6, &inactive);  // left from an earlier use
    const Recorder* const* storage = found.data();
    root.GetComponentsInChildren(found);
    // The root's components come first in the order they were added, then the child's.
    EXPECT_EQ(found, (std::vector<Recorder*>{&own, &second, &below})) << "what was in the buffer is gone; inactive ones are left out";
    EXPECT_EQ(found, root.GetComponentsInChildren<Recorder>());
    child.GetComponentsInChildren(found, true);
    EXPECT_EQ(found, (std::vector<Recorder*>{&below, &inactive}));
    EXPECT_EQ(found.data(), storage) << "a buffer with room is filled in place";
}

} // namespace
