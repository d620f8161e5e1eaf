// Who hears a collider's contacts when the components around it change: behaviours added or
// removed after the collider joined, a collider moved to another body, a body that goes away.
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestWorld.h"

namespace PhysicsTesting {
namespace {

// Logs "Listener:Kind:Other" into a list outside itself, so what it heard outlives it.
class OutsideLog : public Behaviour {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    void OnContactEnter(const Contact& aContact) override { Write("Contact", aContact.gameObject->Name()); }
    void OnTriggerEnter(Collider& aOther) override { Write("Enter", aOther.GetGameObject().Name()); }
    void OnTriggerStay(Collider& aOther) override { Write("Stay", aOther.GetGameObject().Name()); }
    void OnTriggerExit(Collider& aOther) override { Write("Exit", aOther.GetGameObject().Name()); }

private:
    void Write(const char* aKind, const std::string& aOther) { log->push_back(name + ":" + aKind + ":" + aOther); }
};

const char* TargetName(int aIndex) { return aIndex == 0 ? "Volume" : aIndex == 1 ? "Board" : "Rider"; }

// A static trigger volume at the origin, and a kinematic rider inside it whose sphere sits on a
// child of the body.
class ListenerWorld : public PhysicsTestWorld {
protected:
    ListenerWorld()
        : volume(Make("Volume", {})), rider(Make("Rider", {})), board(Make("Board", {}, &rider.GetTransform())) {
        auto* box = volume.AddComponent<BoxCollider>();
        box->SetSize({4.0f, 4.0f, 4.0f});
        box->SetIsTrigger(true);
        Body(rider).SetIsKinematic(true);
        board.AddComponent<SphereCollider>();
    }

    OutsideLog& Listen(GameObject& aObject, std::string aName) {
        auto* listener = aObject.AddComponent<OutsideLog>();
        listener->name = std::move(aName);
        listener->log = &log;
        return *listener;
    }

    GameObject& Target(int aIndex) { return aIndex == 0 ? volume : aIndex == 1 ? board : rider; }
    // What the target's listener hears of the pair: the other side's name.
    static const char* OtherOf(int aIndex) { return aIndex == 0 ? "Board" : "Volume"; }

    // Takes the rider out of the volume for good: one exit.
    void RideAway() {
        rider.GetComponent<Rigidbody>()->MovePosition({0.0f, 0.0f, 50.0f});
        Step(2);
    }

    std::vector<std::string> log;
    GameObject& volume;
    GameObject& rider;
    GameObject& board;
};

// The object the listener goes on: the volume's, the rider's collider's, or the rider's body's.
class ListenerTargetTest : public ListenerWorld, public ::testing::WithParamInterface<int> {};

TEST_P(ListenerTargetTest, ABehaviourAddedAfterThePairFormedHearsFromTheNextStep) {
    Listen(volume, "Witness");  // heard from the start: the lists exist before the newcomer
    Step(3);
    log.clear();
    Listen(Target(GetParam()), "Late");
    Step();
    RideAway();
    const std::string other = OtherOf(GetParam());
    std::vector<std::string> late;
    for (const std::string& line : log)
        if (line.rfind("Late:", 0) == 0) late.push_back(line);
    EXPECT_EQ(late, (std::vector<std::string>{"Late:Stay:" + other, "Late:Exit:" + other}));
}

TEST_P(ListenerTargetTest, ABehaviourDestroyedAfterThePairFormedHearsNoMoreAndTheOthersStillDo) {
    OutsideLog& doomed = Listen(Target(GetParam()), "Doomed");
    Listen(Target(GetParam()), "Kept");  // after it in the object's list
    Step(3);
    Destroy(&doomed);
    log.clear();
    Step();  // freed at the end of this frame
    // A behaviour made now, far from the pair, may take the freed one's memory: it hears nothing.
    Listen(Make("Bystander", {0.0f, 0.0f, -80.0f}), "Bystander");
    Step(2);
    RideAway();
    const std::string other = OtherOf(GetParam());
    EXPECT_EQ(log, (std::vector<std::string>{"Kept:Stay:" + other, "Kept:Stay:" + other, "Kept:Stay:" + other,
                                             "Kept:Exit:" + other}));
}

INSTANTIATE_TEST_SUITE_P(OnEachObject, ListenerTargetTest, ::testing::Values(0, 1, 2),
                         [](const auto& aInfo) { return std::string(TargetName(aInfo.param)); });

// Hears one hook only and leaves the others as the base's no-ops.
class ExitOnly : public Behaviour {
public:
    int exits = 0;
    void OnTriggerExit(Collider&) override { ++exits; }
};
class StayOnly : public Behaviour {
public:
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

TEST_F(ListenerWorld, AHookLeftAsTheBasesNoOpKeepsNoOtherHookFromBeingHeard) {
    auto* exitOnly = volume.AddComponent<ExitOnly>();
    auto* stayOnly = volume.AddComponent<StayOnly>();
    Step(10);
    EXPECT_EQ(stayOnly->stays, 9);
    EXPECT_EQ(exitOnly->exits, 0);
    RideAway();
    EXPECT_EQ(exitOnly->exits, 1);
    EXPECT_EQ(stayOnly->stays, 9) << "the step that moved it away saw it gone";
}

TEST_F(ListenerWorld, AColliderMovedUnderAnotherBodyIsHeardOnThatBodysObject) {
    Listen(rider, "First");
    GameObject& other = Make("Other", {});
    Body(other).SetIsKinematic(true);
    Listen(other, "Second");
    Step(2);
    board.GetTransform().SetParent(&other.GetTransform());
    log.clear();
    Step(2);
    // The pair goes on (the same two colliders); only who hears it changed.
    EXPECT_EQ(log, (std::vector<std::string>{"Second:Stay:Volume", "Second:Stay:Volume"}));
}

TEST_F(ListenerWorld, WhenTheBodyGoesItsObjectHearsItsCollidersNoMore) {
    // The volume rides a kinematic body of its own, so the board still meets it once static.
    Body(volume).SetIsKinematic(true);
    Listen(rider, "Body");
    Listen(board, "Board");
    Step(2);
    Destroy(rider.GetComponent<Rigidbody>());
    log.clear();
    Step(3);
    // Its last stay and the exit as it leaves reach the body's object; the static board's new
    // overlap does not.
    EXPECT_EQ(log, (std::vector<std::string>{"Board:Stay:Volume", "Body:Stay:Volume", "Board:Exit:Volume",
                                             "Body:Exit:Volume", "Board:Enter:Volume", "Board:Stay:Volume"}));
}

// Destroys whatever enters, there and then.
class Crusher : public Behaviour {
public:
    void OnTriggerEnter(Collider& aOther) override { GetWorld().DestroyImmediate(aOther.GetGameObject()); }
};

TEST_F(ListenerWorld, ACallbackThatFreesTheOtherSideEndsThePairForEveryoneAfterIt) {
    volume.AddComponent<Crusher>();
    Listen(volume, "After");  // next in the volume's list
    Step(3);
    // The volume's side heard the enter (through the crusher), so it hears the exit as the board
    // goes; the rest of the enter is not told of a collider that is gone.
    EXPECT_EQ(log, std::vector<std::string>{"After:Exit:Board"});
    EXPECT_EQ(world.Find("Board"), nullptr);
}

// Moves its own object to another layer as soon as something enters it.
class LayerOnEnter : public Behaviour {
public:
    int layer = 0;
    void OnTriggerEnter(Collider&) override { GetGameObject().SetLayer(layer); }
};

TEST_F(ListenerWorld, AStaticCollidersLayerChangeTakesEffectAtTheNextStep) {
    world.Settings().SetLayerName(8, "Ghost");
    world.Settings().SetLayersCollide(8, 0, false);
    Listen(volume, "Volume");
    volume.AddComponent<LayerOnEnter>()->layer = 8;  // set from inside the step's callbacks
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume:Enter:Board", "Volume:Exit:Board"}));
    volume.SetLayer(0);
    log.clear();
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"Volume:Enter:Board", "Volume:Exit:Board"}));
}

} // namespace
} // namespace PhysicsTesting
