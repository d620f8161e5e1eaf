#pragma once
// Base of everything the world owns: a name, an id and a life token for weak handles.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string aName) { _name = std::move(aName); }
    int InstanceId() const { return _instanceId; }
    // True once destruction was requested (the object still exists until the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }

    // The type's name without namespaces, such as "Transform"; worked out once per type.
    const std::string& TypeName() const;
    // "name (Type)", the text form used in logs; AppendTo adds it to aOut without a new string.
    std::string ToString() const;
    void AppendTo(std::string& aOut) const;

    // Weak handles watch this token; it dies with the object.
    std::weak_ptr<void> LifeToken() const { return _life; }

protected:
    void MarkDestroyRequested() { _destroyRequested = true; }
    friend class World;

private:
    std::string _name;
    int _instanceId;
    bool _destroyRequested = false;
    std::shared_ptr<void> _life;
};

// Unqualified, demangled name of a type.
std::string UnqualifiedTypeName(const std::type_info& aType);
// The same, kept from the first call for each type (main thread, as the objects are).
const std::string& CachedTypeName(const std::type_info& aType);

} // namespace Engine
