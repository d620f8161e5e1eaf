/*
 * Flattens an object tree into a back-to-front list of nodes. One depth-first walk numbers the
 * objects and collects groups and entries; the groups are then ranked, the entries sorted by that
 * rank, and their nodes copied out. The working buffers are members that Build clears and refills,
 * so a returned list holds only until the next Build.
 */
#include "engine/ui/UiDrawOrder.h"

#include <algorithm>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/ui/IUiDrawable.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace Engine {

namespace {

template <class T>
T* EnabledComponent(const GameObject& aObject) {
    T* component = aObject.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

// The first drawable on the object that is not a widget, when it is enabled.
IUiDrawable* EnabledDrawable(const GameObject& aObject) {
    for (const auto& component : aObject.Components())
        if (auto* drawable = dynamic_cast<IUiDrawable*>(component.get())) {
            // A drawable that is no Behaviour has no enabled state to ask for and counts as
            // enabled.
            auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
            return !behaviour || behaviour->Enabled() ? drawable : nullptr;
        }
    return nullptr;
}

} // namespace

const std::vector<UiNode>& UiDrawOrder::Build(const UIRoot& aRoot) {
    _groups.clear();
    _entries.clear();
    _nodes.clear();
    _order = 0;
    GameObject& top = aRoot.GetGameObject();
    if (top.ActiveInHierarchy()) {
        // Group 0 is the root's own, at depth 0, so a panel with a negative depth sorts behind it.
        _groups.push_back({0, 0});
        Visit(top, 0, 1.0f);
    }

    _groupByRank.resize(_groups.size());
    std::iota(_groupByRank.begin(), _groupByRank.end(), 0);
    std::sort(_groupByRank.begin(), _groupByRank.end(), [this](int a, int b) {
        const Group& x = _groups[a];
        const Group& y = _groups[b];
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });
    // Inverts the sorted list so the entry sort can look a group's place up directly: depths 0, 5,
    // -1 give _groupByRank 2, 0, 1 and _rankOfGroup 1, 2, 0.
    _rankOfGroup.resize(_groups.size());
    for (std::size_t rank = 0; rank < _groupByRank.size(); ++rank) _rankOfGroup[_groupByRank[rank]] = static_cast<int>(rank);

    std::sort(_entries.begin(), _entries.end(), [this](const Entry& a, const Entry& b) {
        int ga = _rankOfGroup[a.group];
        int gb = _rankOfGroup[b.group];
        if (ga != gb) return ga < gb;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Entry& e : _entries) _nodes.push_back(e.node);
    return _nodes;
}

void UiDrawOrder::Visit(GameObject& aObject, int aGroup, float aAlpha) {
    // Taken before the children are visited, so at equal depth a parent is drawn behind its
    // children.
    int order = _order++;
    if (auto* panel = EnabledComponent<UIPanel>(aObject)) {
        _groups.push_back({panel->Depth(), order});
        // aGroup and aAlpha are this call's own copies: the change reaches the children but not
        // the siblings.
        aGroup = static_cast<int>(_groups.size()) - 1;
        aAlpha *= panel->Alpha();
    }
    UIWidget* widget = EnabledComponent<UIWidget>(aObject);
    if (widget) aAlpha *= widget->Alpha();
    UICollider* collider = EnabledComponent<UICollider>(aObject);
    IUiDrawable* drawable = EnabledDrawable(aObject);
    if (widget || collider || drawable) {
        int depth = widget ? widget->Depth() : drawable ? drawable->UiDepth() : 0;
        _entries.push_back({{&aObject, widget, collider, drawable, aAlpha}, aGroup, depth, order});
    }
    for (Transform* child : aObject.GetTransform().Children())
        if (child->GetGameObject().ActiveInHierarchy()) Visit(child->GetGameObject(), aGroup, aAlpha);
}

} // namespace Engine
