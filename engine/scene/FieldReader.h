#pragma once
// Error collection and deferred reference resolution while a data file is read.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Resources;

// Looks up "@Object/Path" and "#Type" selectors among the objects built from one file.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual GameObject* ResolveObject(const std::string& aPath) const = 0;
    // First component on the object whose registered type name is aTypeName (or a subtype of it).
    virtual Component* ResolveComponent(GameObject& aObject, const std::string& aTypeName) const = 0;
};

class FieldReader {
public:
    explicit FieldReader(std::string aFile) : _file(std::move(aFile)) {}

    const std::string& File() const { return _file; }
    void SetObjectPath(std::string aPath) { _objectPath = std::move(aPath); }
    const std::string& ObjectPath() const { return _objectPath; }
    void SetField(std::string aField) { _field = std::move(aField); }
    const std::string& Field() const { return _field; }
    // Where asset references in the file are loaded from (null: the file may not name assets).
    void SetResources(Resources* aResources) { _resources = aResources; }
    Resources* GetResources() const { return _resources; }

    // Records "file: object/path: field: what".
    void Error(const std::string& aWhat);
    void ErrorAt(const std::string& aObjectPath, const std::string& aField, const std::string& aWhat);
    const std::vector<std::string>& Errors() const { return _errors; }
    bool HasErrors() const { return !_errors.empty(); }

    using Deferred = std::function<void(const ReferenceResolver&, FieldReader&)>;
    // Runs after every object of the file exists; the current object path and field are restored for it.
    void Defer(Deferred aResolve);
    void ResolveDeferred(const ReferenceResolver& aResolver);

private:
    struct Pending {
        std::string objectPath;
        std::string field;
        Deferred resolve;
    };
    std::string _file;
    std::string _objectPath;
    std::string _field;
    Resources* _resources = nullptr;
    std::vector<std::string> _errors;
    std::vector<Pending> _pending;
};

} // namespace Engine
