#pragma once
// A container of widgets: the widgets below it draw as one group, ordered among the other groups
// by the panel's depth, and its alpha multiplies into all of them.
#include "engine/core/Behaviour.h"
#include "engine/core/FiniteGuard.h"

namespace Engine {

template <class T>
class FieldList;

class UIPanel : public Behaviour {
public:
    static void Fields(FieldList<UIPanel>& aFields);

    float Alpha() const { return _alpha; }
    void SetAlpha(float aAlpha) {
        if (_finite.Accept(aAlpha, 0, "alpha", this)) _alpha = aAlpha;
    }
    // Higher groups draw later (in front); equal depths keep tree order.
    int Depth() const { return _depth; }
    void SetDepth(int aDepth) { _depth = aDepth; }

private:
    float _alpha = 1.0f;
    int _depth = 0;
    FiniteGuard _finite;
};

} // namespace Engine
