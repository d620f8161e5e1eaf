#pragma once
// The roles a system can take. A system implements ISystem and any subset of the others; a
// scenario finds its roles with dynamic_cast and calls each role in the matching pass.
namespace Zelkit::Core {

class ISystem {
public:
    virtual ~ISystem() = default;
    // Called by the scenario that the system joins or leaves, in this order.
    virtual void AddedToEngine() = 0;
    virtual void RemovedFromEngine() = 0;
};

class IInitializeSystem {
public:
    virtual ~IInitializeSystem() = default;
    virtual void Initialize() = 0;
};

class IDeinitializeSystem {
public:
    virtual ~IDeinitializeSystem() = default;
    virtual void Deinitialize() = 0;
};

class IExecuteSystem {
public:
    virtual ~IExecuteSystem() = default;
    // Every frame.
    virtual void Execute() = 0;
};

class IExecuteFixedSystem {
public:
    virtual ~IExecuteFixedSystem() = default;
    // Every physics step.
    virtual void ExecuteFixed() = 0;
};

class ICleanupSystem {
public:
    virtual ~ICleanupSystem() = default;
    virtual void Cleanup() = 0;
};

class IEnableSystem {
public:
    virtual ~IEnableSystem() = default;
    virtual void Enable() = 0;
};

class IDisableSystem {
public:
    virtual ~IDisableSystem() = default;
    virtual void Disable() = 0;
};

class IResetSystem {
public:
    virtual ~IResetSystem() = default;
    virtual void Reset() = 0;
};

} // namespace Zelkit::Core
