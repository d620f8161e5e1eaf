#pragma once
// A value a component holds that it cannot work with, found by the component's own check
// `std::vector<FieldProblem> Validate() const`. The scene reader runs the check on every component
// it builds (so the asset checker does too), and the component runs it again on values set by code.
#include <concepts>
#include <string>
#include <vector>

namespace Engine {

struct FieldProblem {
    std::string field;  // the field's name; empty for the component as a whole
    std::string what;
};

template <class T>
concept HasValidation = requires(const T& aValue) {
    { aValue.Validate() } -> std::same_as<std::vector<FieldProblem>>;
};

} // namespace Engine
