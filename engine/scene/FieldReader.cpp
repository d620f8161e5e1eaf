/*
 * Formats problems into one-line messages and holds back reference lookups until they can be
 * resolved, each with the object path and field it was written under.
 */
#include "engine/scene/FieldReader.h"

namespace Engine {

void FieldReader::Error(const std::string& aWhat) { ErrorAt(_objectPath, _field, aWhat); }

void FieldReader::ErrorAt(const std::string& aObjectPath, const std::string& aField, const std::string& aWhat) {
    std::string line = _file + ": " + (aObjectPath.empty() ? std::string("(file)") : aObjectPath);
    if (!aField.empty()) line += ": " + aField;
    line += ": " + aWhat;
    _errors.push_back(std::move(line));
}

void FieldReader::Defer(Deferred aResolve) { _pending.push_back({_objectPath, _field, std::move(aResolve)}); }

void FieldReader::ResolveDeferred(const ReferenceResolver& aResolver) {
    // The list is swapped out first, so a callback that calls Defer adds to _pending without
    // disturbing this loop; its entry waits for another call.
    std::vector<Pending> pending;
    pending.swap(_pending);
    for (auto& p : pending) {
        _objectPath = p.objectPath;
        _field = p.field;
        p.resolve(aResolver, *this);
    }
}

} // namespace Engine
