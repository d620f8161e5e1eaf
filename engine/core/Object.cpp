/*
 * Gives each object its id and life token, and turns type information into the short names that
 * logs show. While statics are initialised it also hands the log a formatter, which reaches
 * AppendTo and through it the cached type name.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Engine {

namespace {
int NextInstanceId() {
    static int next = 0;
    return ++next;
}

void AppendContext(const Object* aObject, std::string& aOut) {
    if (aObject) aObject->AppendTo(aOut);
}

[[maybe_unused]] const bool kFormatterSet = (Log::SetContextFormatter(&AppendContext), true);
} // namespace

// The char's value is never read; weak handles only watch whether the token still has an owner.
Object::Object() : _instanceId(NextInstanceId()), _life(std::make_shared<char>(0)) {}

Object::~Object() = default;

std::string UnqualifiedTypeName(const std::type_info& aType) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(aType.name(), nullptr, nullptr, &status);
    // If demangling fails, the raw name is used. The buffer comes from malloc, hence free, which
    // accepts null.
    std::string name = status == 0 && demangled ? demangled : aType.name();
    std::free(demangled);
    // Drop namespaces but keep template arguments whole.
    std::size_t depth = 0;
    // For "Engine::Box<Engine::Item>" cut ends at 8, giving "Box<Engine::Item>", since the inner
    // "::" is met at depth 1.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

const std::string& CachedTypeName(const std::type_info& aType) {
    static std::unordered_map<std::type_index, std::string> names;
    auto it = names.find(std::type_index(aType));
    if (it == names.end()) it = names.emplace(std::type_index(aType), UnqualifiedTypeName(aType)).first;
    // References into an unordered_map survive rehashing, so names returned earlier stay valid as
    // types are added.
    return it->second;
}

const std::string& Object::TypeName() const { return CachedTypeName(typeid(*this)); }

std::string Object::ToString() const {
    std::string text;
    AppendTo(text);
    return text;
}

void Object::AppendTo(std::string& aOut) const {
    aOut += _name;
    aOut += " (";
    aOut += TypeName();
    aOut += ')';
}

} // namespace Engine
