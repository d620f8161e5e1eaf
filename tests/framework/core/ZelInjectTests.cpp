// The injection container: registrations, resolution, member injection, its errors, and the
// bootstrapper that sets it up.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectRef.h"
#include "engine/core/World.h"
#include "framework/inject/ZelAbstractBootstrapper.h"
#include "framework/inject/ZelInject.h"
#include "framework/inject/ZelInjectContainer.h"
#include "tests/framework/logging/LogCapture.h"

namespace ZelkitTests {
namespace {

using Zelkit::Inject::IInjectContainer;
using Zelkit::Inject::InjectError;
using Zelkit::Inject::IServiceLocator;
using Zelkit::Inject::Members;
using Zelkit::Inject::ZelAbstractBootstrapper;
using Zelkit::Inject::ZelInject;
using Zelkit::Inject::ZelInjectContainer;

// A scene component the game registers by instance, like its bootstrapper.
class GameStub : public Engine::Behaviour {
public:
    // Stays null unless something injects the stub, so a test can tell that registering and
    // resolving an instance left it alone.
    std::shared_ptr<int> injectedWhenRegistered;
    static void Bind(Members<GameStub>& aMembers) { aMembers.Field(&GameStub::injectedWhenRegistered); }
};

// Registered under keys in these tests, so that several implementations can stand behind one
// interface.
class IScore {
public:
    virtual ~IScore() = default;
    virtual int Value() const = 0;
};

class Padding {
public:
    virtual ~Padding() = default;
    // Takes up room in the first base, so the IScore part of a Score starts at another address
    // than the Score itself, and a conversion that skipped the adjustment would show up as a wrong
    // Value.
    long long padding = 0;
};

// The interface is the second base, so a pointer to it differs from a pointer to the class.
class Score : public Padding, public IScore {
public:
    int Value() const override { return 42; }
};

// Another implementation of the same interface (one implementation type registers only once).
class BonusScore : public IScore {
public:
    int Value() const override { return 7; }
};

// A scene component nobody registered.
class Hud : public Engine::Behaviour {};

class Settings {
public:
    std::string name = "default";
};

// Has one member of each kind the container has to fill: a plain engine pointer, an engine
// reference, a keyed interface and a setter.
class Injected {
public:
    GameStub* game = nullptr;
    Engine::ObjectRef<GameStub> gameRef;
    std::shared_ptr<IScore> score;
    std::shared_ptr<Settings> settings;
    // Gets one entry per call of SetSettings, so it shows both how often the setter ran and when.
    std::vector<std::string> order;

    void SetSettings(std::shared_ptr<Settings> aSettings) {
        // The score is used as a marker: if it is already set when the setter runs, the fields
        // were filled first.
        order.push_back(score ? "property-after-field" : "property-before-field");
        settings = std::move(aSettings);
    }

    static void Bind(Members<Injected>& aMembers) {
        // The property is bound before the fields on purpose. If injection simply followed the
        // order of these calls, SetSettings would see a null score and record
        // "property-before-field".
        aMembers.Property(&Injected::SetSettings).Field(&Injected::game).Field(&Injected::gameRef).Field(&Injected::score, "main");
    }
};

class DerivedInjected : public Injected {
public:
    std::shared_ptr<Settings> own;
    static void Bind(Members<DerivedInjected>& aMembers) {
        // This Bind hides the one of the base, so the base's members have to be brought in through
        // Inherit; `own` is then added to them.
        aMembers.Inherit<Injected>().Field(&DerivedInjected::own);
    }
};

// Declares no Bind of its own: it has its base's members.
class DerivedWithoutBind : public Injected {};

// Singletons that need each other, and a longer chain of new objects that comes back to its start.
class Egg;
// Hen takes its Egg through a field and Egg takes its Hen through a setter, so the cycle runs
// through both kinds of member.
class Hen {
public:
    std::shared_ptr<Egg> egg;
    static void Bind(Members<Hen>& aMembers);
};
class Egg {
public:
    std::shared_ptr<Hen> hen;
    static void Bind(Members<Egg>& aMembers) { aMembers.Property(&Egg::SetHen); }
    void SetHen(std::shared_ptr<Hen> aHen) { hen = std::move(aHen); }
};
class Rock;
// Closes the chain of three: Paper needs Rock, Rock needs Scissors, and Scissors needs Paper
// again.
class Paper {
public:
    std::shared_ptr<Rock> rock;
    static void Bind(Members<Paper>& aMembers);
};
class Scissors {
public:
    std::shared_ptr<Paper> paper;
    static void Bind(Members<Scissors>& aMembers) { aMembers.Field(&Scissors::paper); }
};
class Rock {
public:
    std::shared_ptr<Scissors> scissors;
    static void Bind(Members<Rock>& aMembers) { aMembers.Field(&Rock::scissors); }
};
// Out of line: a member's type must be complete where its Bind is compiled.
void Hen::Bind(Members<Hen>& aMembers) { aMembers.Field(&Hen::egg); }
void Paper::Bind(Members<Paper>& aMembers) { aMembers.Field(&Paper::rock); }

// The smallest injection target: its single field makes injection depend on Settings alone.
class Plain {
public:
    std::shared_ptr<Settings> settings;
    static void Bind(Members<Plain>& aMembers) { aMembers.Field(&Plain::settings); }
};

// Gives each test its own world, one GameStub living in that world, and an empty container. Tests
// that use the global injector have to set it themselves.
class ZelInjectTest : public LogCapture {
protected:
    void SetUp() override {
        LogCapture::SetUp();
        // The world is made current before the first object is created in it.
        world.MakeCurrent();
        game = world.CreateGameObject("Game").AddComponent<GameStub>();
    }
    void TearDown() override {
        // The injector is global and would outlive the test. Left in place, it would break the
        // test that expects no injector to be set at its start.
        ZelInject::SetInjector(nullptr);
        LogCapture::TearDown();
    }

    // The message of the InjectError that aAction throws, and of its nested cause.
    template <class TAction>
    static std::vector<std::string> ErrorOf(TAction aAction) {
        try {
            aAction();
        } catch (const InjectError& aError) {
            std::vector<std::string> texts{aError.what()};
            try {
                // Does nothing when the error carries no cause, so the list then keeps its single
                // text.
                std::rethrow_if_nested(aError);
            } catch (const std::exception& aCause) {
                texts.push_back(aCause.what());
            }
            return texts;
        }
        // A text instead of an empty list, so that a failed comparison says plainly that the
        // action didn't throw.
        return {"nothing thrown"};
    }

    // Declared before the container, so it is destroyed after it, and the component registered
    // there outlives the container unless a test destroys it.
    Engine::World world;
    GameStub* game = nullptr;
    ZelInjectContainer container;
};

// Both calls have to give the address of the component that the world made, which shows that the
// container hands the instance out and makes no GameStub of its own.
TEST_F(ZelInjectTest, RegisteredInstanceIsReturnedEveryTimeAndNeverInjected) {
    container.RegisterSingleton<Settings>();
    container.RegisterSingleton<GameStub>(game);
    EXPECT_EQ(container.Resolve<GameStub>(), game);
    EXPECT_EQ(container.Resolve<GameStub>(), game);
    EXPECT_EQ(game->injectedWhenRegistered, nullptr);
}

TEST_F(ZelInjectTest, RegistrationsMakeNewOrSharedObjects) {
    container.Register<Settings>();
    container.RegisterSingleton<IScore, Score>("main");
    container.Register<IScore, BonusScore>("fresh");
    // Both temporary pointers are alive while they are compared, so different addresses really
    // mean two objects and not one address used again.
    EXPECT_NE(container.Resolve<Settings>(), container.Resolve<Settings>());
    const auto main = container.Resolve<IScore>("main");
    EXPECT_EQ(main, container.Resolve<IScore>("main"));
    EXPECT_EQ(main->Value(), 42) << "the interface is reached through the class's second base";
    // The same interface behaves differently per key: "main" shares one object, while "fresh"
    // makes a new one for each call.
    EXPECT_NE(container.Resolve<IScore>("fresh"), container.Resolve<IScore>("fresh"));
    EXPECT_EQ(container.Resolve<IScore>("fresh")->Value(), 7);
}

// The Plain made by the container is injected as well: its field holds the same Settings that the
// caller resolved, and a second request returns the same Plain.
TEST_F(ZelInjectTest, SingletonIsMadeOnFirstRequestAndInjected) {
    container.RegisterSingleton<Settings>();
    container.RegisterSingleton<Plain>();
    auto settings = container.Resolve<Settings>();
    auto plain = container.Resolve<Plain>();
    EXPECT_EQ(plain->settings, settings);
    EXPECT_EQ(container.Resolve<Plain>(), plain);
}

TEST_F(ZelInjectTest, InjectionFillsFieldsThenPropertiesWithWhatTheirTypesResolveTo) {
    container.RegisterSingleton<GameStub>(game);
    container.RegisterSingleton<IScore, Score>("main");
    auto shared = std::make_shared<Settings>();
    shared->name = "shared";
    // No type is named, so it is deduced from the pointer, and the object is registered as
    // Settings.
    container.RegisterSingleton(shared);

    Injected target;
    // Inject returns a reference to its argument, so a call can be used inside a larger
    // expression.
    EXPECT_EQ(&container.Inject(target), &target);
    EXPECT_EQ(target.game, game);
    EXPECT_EQ(target.gameRef.Get(), game);
    EXPECT_EQ(target.score, container.Resolve<IScore>("main"));
    EXPECT_EQ(target.settings, shared);
    // Comparing the whole list also proves that the setter was called exactly once.
    EXPECT_EQ(target.order, (std::vector<std::string>{"property-after-field"}));

    // Settings is a registered instance here, so the derived class's own field holds the very
    // object that the first target received through its setter.
    DerivedInjected derived;
    container.Inject(derived);
    EXPECT_EQ(derived.game, game) << "inherited members count";
    EXPECT_EQ(derived.own, shared);
}

TEST_F(ZelInjectTest, AClassWithoutItsOwnBindHasTheMembersOfItsBase) {
    container.RegisterSingleton<GameStub>(game);
    container.RegisterSingleton<IScore, Score>("main");
    container.RegisterSingleton<Settings>();

    DerivedWithoutBind injected;
    container.Inject(injected);
    EXPECT_EQ(injected.game, game);
    EXPECT_EQ(injected.score, container.Resolve<IScore>("main"));
    EXPECT_EQ(injected.settings, container.Resolve<Settings>());

    // DerivedWithoutBind was never registered by hand. This works because the Inject call above
    // registered it, and the object made here gets the inherited members too.
    const auto made = container.Resolve<DerivedWithoutBind>();
    EXPECT_EQ(made->game, game);
    EXPECT_EQ(made->settings, container.Resolve<Settings>());
}

// A cycle has to end in an error, since following it would never finish. Two types get a short
// text, and a longer cycle is printed as the whole chain.
TEST_F(ZelInjectTest, TypesThatNeedEachOtherAreAnErrorNamingThem) {
    container.RegisterSingleton<Hen>();
    container.RegisterSingleton<Egg>();
    EXPECT_EQ(ErrorOf([&] { container.Resolve<Hen>(); }), (std::vector<std::string>{"The types `Hen` and `Egg` need each other."}));
    // The text starts with the requested type, so the names swap places. The call also shows that
    // the failure before it left no trace of Hen as still being made.
    EXPECT_EQ(ErrorOf([&] { container.Resolve<Egg>(); }), (std::vector<std::string>{"The types `Egg` and `Hen` need each other."}));

    container.Register<Rock>();
    container.Register<Paper>();
    container.Register<Scissors>();
    // The chain starts and ends with the requested type, and the arrows follow the bound fields
    // from one type to the next.
    EXPECT_EQ(ErrorOf([&] { container.Resolve<Paper>(); }),
              (std::vector<std::string>{"The type `Paper` needs itself: `Paper` -> `Rock` -> `Scissors` -> `Paper`."}));

    container.RegisterSingleton<Settings>();
    Plain plain;
    container.Inject(plain);
    EXPECT_NE(plain.settings, nullptr) << "a failed resolution leaves the container usable";
}

TEST_F(ZelInjectTest, InjectingAnUnregisteredTypeRegistersItUnderItself) {
    container.RegisterSingleton<Settings>();
    Plain plain;
    // Plain is unknown to the container until this call, which fills the object and also registers
    // its type.
    container.Inject(plain);
    EXPECT_EQ(plain.settings, container.Resolve<Settings>());
    auto made = container.Resolve<Plain>();
    EXPECT_NE(made, container.Resolve<Plain>()) << "registered as a new object each time";
    EXPECT_EQ(made->settings, plain.settings);
}

TEST_F(ZelInjectTest, ContainerResolvesItselfAsTheServiceLocator) {
    // IServiceLocator is a base of the container, so the container's address is converted to that
    // base before the two pointers are compared.
    EXPECT_EQ(container.Resolve<IServiceLocator>().get(), static_cast<IServiceLocator*>(&container));
    // A type without a registration gives null, so this has to stop the test before the next line
    // follows the pointer.
    ASSERT_NE(container.GetTypeData(typeid(IServiceLocator)), nullptr);
    EXPECT_TRUE(container.GetTypeData(typeid(IServiceLocator))->IsSingleton);
    EXPECT_EQ(container.GetTypeData(typeid(ZelInjectContainer)), nullptr) << "registered as the locator, not as itself";
}

// All cases run in order on the same container, so a case mustn't register what a later one
// expects to be absent: Settings has to stay unregistered for both the first case and the one with
// the unregistered member type.
TEST_F(ZelInjectTest, ErrorsCarryTheirExactTexts) {
    container.RegisterSingleton<GameStub>(game);
    container.RegisterSingleton<IScore, Score>("main");
    struct Case {
        const char* name;
        std::function<void()> action;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"unregistered type", [&] { container.Resolve<Settings>(); }, {"The type `Settings` is not registered."}},
        {"unregistered key",
         [&] { container.Resolve<IScore>("spare"); },
         {"There is no implementation registered with the key `spare` for the type `IScore`."}},
        {"no key where only a key is registered",
         [&] { container.Resolve<IScore>(); },
         {"There is no implementation registered with the key `` for the type `IScore`."}},
        {"same instance type twice",
         [&] { container.RegisterSingleton<GameStub>(game); },
         {"Register type is failed!", "The key `` is already taken for the type `GameStub`."}},
        {"implementation registered twice",
         [&] { container.Register<IScore, Score>("other"); },
         {"Register type is failed!", "The type `Score` is already registered as an implementation."}},
        {"unregistered member type",
         [&] {
             // The missing type is the field's, not Plain's, and its error arrives as it is,
             // without an outer text around it.
             Plain plain;
             container.Inject(plain);
         },
         {"The type `Settings` is not registered."}},
        {"engine object the container cannot make",
         [&] {
             Hud* hud = world.CreateGameObject("Hud").AddComponent<Hud>();
             // Hud binds no members, so this succeeds and registers it. Without this call, the
             // Resolve below would report an unregistered type instead of one that can't be made.
             container.Inject(*hud);
             container.Resolve<Hud>();
         },
         {"The type `Hud` can't be made by the container."}},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.action), c.texts) << c.name;
}

TEST_F(ZelInjectTest, FailedRegistrationWritesNothing) {
    container.Register<IScore, Score>("first");
    // Score is already the implementation registered for IScore, so using it again fails even
    // under another type and key. The inner parentheses keep the comma between the template
    // arguments from splitting the macro's arguments.
    EXPECT_THROW((container.RegisterSingleton<Score, Score>("second")), InjectError);
    // The text says that the type is unknown, not that the key is missing, so the failed call left
    // no half-made entry for Score.
    EXPECT_EQ(ErrorOf([&] { container.Resolve<Score>("second"); }), (std::vector<std::string>{"The type `Score` is not registered."}));
}

TEST_F(ZelInjectTest, DestroyedEngineObjectResolvesToNull) {
    container.RegisterSingleton<GameStub>(game);
    Injected target;
    container.RegisterSingleton<IScore, Score>("main");
    container.RegisterSingleton<Settings>();
    container.Inject(target);
    world.Destroy(&game->GetGameObject());
    // A frame runs after Destroy before anything is checked, so the test relies on the state after
    // a frame and not right after the call.
    world.Frame(0.1);
    // The registration is still there, so the result is null and not an error. A plain pointer
    // can't notice the destruction, which is why only gameRef is checked on the target.
    EXPECT_EQ(container.Resolve<GameStub>(), nullptr);
    EXPECT_EQ(target.gameRef.Get(), nullptr);
}

TEST_F(ZelInjectTest, GlobalInjectorFillsObjectsAndIsAbsentUntilSet) {
    Plain early;
    // Without an injector the object comes back untouched, and the problem goes to the log as a
    // single entry instead of being thrown.
    EXPECT_EQ(&ZelInject::Inject(early), &early);
    EXPECT_EQ(early.settings, nullptr);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "<b>ZelInject</b> ► Nothing can be injected before a bootstrapper has set the injector.");
    EXPECT_EQ(ZelInject::Container(), nullptr);

    auto injector = std::make_shared<ZelInjectContainer>();
    ZelInject::SetInjector(injector);
    ZelInject::Container()->RegisterSingleton<Settings>();
    Plain late;
    ZelInject::Inject(late);
    EXPECT_EQ(late.settings, injector->Resolve<Settings>());
    // GameStub's one bound member is a shared int, so this registration is what lets InjectMono
    // fill it.
    auto number = std::make_shared<int>(5);
    ZelInject::Container()->RegisterSingleton(number);
    EXPECT_EQ(ZelInject::InjectMono(game), game);
    EXPECT_EQ(game->injectedWhenRegistered, number);
}

// Records what its Configure saw; a component created in the same scene injects itself.
class TestBootstrapper : public ZelAbstractBootstrapper {
public:
    void Configure(IInjectContainer& aContainer) override {
        configured = &aContainer;
        aContainer.RegisterSingleton(std::make_shared<Settings>());
        // Takes the same type a second time without a key, which throws out of Configure after the
        // first registration has succeeded.
        if (failTwice) aContainer.RegisterSingleton(std::make_shared<Settings>());
    }
    IInjectContainer* configured = nullptr;
    bool failTwice = false;
};

class SettingsUser : public Engine::Behaviour {
public:
    std::shared_ptr<Settings> settings;
    static void Bind(Members<SettingsUser>& aMembers) { aMembers.Field(&SettingsUser::settings); }
    // Injects as late as OnStart, when the bootstrapper has already set the injector.
    void OnStart() override { ZelInject::InjectMono(this); }
};

TEST_F(ZelInjectTest, BootstrapperSetsUpTheInjectorWhenItsObjectIsCreated) {
    Engine::GameObject& object = world.CreateGameObject("Boot");
    // Keeps the object inactive while it is put together, so the test can look at the bootstrapper
    // before Configure has run.
    object.SetActive(false);
    // Added before the bootstrapper, so the order of adding gives the bootstrapper no advantage.
    auto* user = object.AddComponent<SettingsUser>();
    auto* bootstrapper = object.AddComponent<TestBootstrapper>();
    EXPECT_EQ(bootstrapper->ExecutionOrder(), -1000);
    EXPECT_EQ(bootstrapper->configured, nullptr);
    object.SetActive(true);

    // No frame has run yet, so Configure was called by the activation itself.
    ASSERT_NE(bootstrapper->configured, nullptr);
    EXPECT_EQ(bootstrapper->configured, ZelInject::Container());
    // The user's field is filled in OnStart, so it is checked only after a frame.
    world.Frame(0.1);
    auto* injector = dynamic_cast<ZelInjectContainer*>(ZelInject::Injector());
    ASSERT_NE(injector, nullptr);
    ASSERT_NE(user->settings, nullptr);
    EXPECT_EQ(user->settings, injector->Resolve<Settings>());
}

TEST_F(ZelInjectTest, BootstrapperReportsAFailedConfigurationWithItsCause) {
    Engine::GameObject& object = world.CreateGameObject("Boot");
    object.SetActive(false);
    // Set while the object is inactive, so Configure sees it when the activation below calls it.
    object.AddComponent<TestBootstrapper>()->failTwice = true;
    object.SetActive(true);  // must not throw out of the engine's creation of the object
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].severity, Engine::LogSeverity::Error);
    // The log entry puts the cause in parentheses behind the outer text. A search is used because
    // the entry may hold more than this.
    EXPECT_NE(entries[0].text.find("Register type is failed! (The key `` is already taken for the type `Settings`.)"),
              std::string::npos)
        << entries[0].text;
}

} // namespace
} // namespace ZelkitTests
