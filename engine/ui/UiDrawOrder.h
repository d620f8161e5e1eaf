#pragma once
// The order a widget tree is drawn in, shared by the widget layer and the event camera's hit test
// (which walks it front to back).
#include <vector>

namespace Engine {

class GameObject;
class IUiDrawable;
class UICollider;
class UIRoot;
class UIWidget;

// One object of a widget tree as drawing and hit-testing see it.
struct UiNode {
    GameObject* object = nullptr;
    UIWidget* widget = nullptr;      // the enabled widget on the object, or null
    UICollider* collider = nullptr;  // the enabled touch area on the object, or null
    IUiDrawable* drawable = nullptr;  // the enabled drawable that is no widget (a particle effect), or null
    float alpha = 1.0f;              // the widget's effective alpha (products of alphas down the tree)
};

class UiDrawOrder {
public:
    // Lists the active objects under aRoot that carry a widget, a touch area or another drawable,
    // back to front: groups (the root's own, then one per panel) by panel depth, then tree order;
    // within a group by widget depth (a drawable's own depth on an object without a widget), then
    // tree order. The buffers are kept, so a steady tree allocates nothing.
    const std::vector<UiNode>& Build(const UIRoot& aRoot);
    const std::vector<UiNode>& Nodes() const { return _nodes; }

private:
    struct Group {
        int depth;
        int order;
    };
    struct Entry {
        UiNode node;
        int group;
        int depth;
        int order;
    };
    void Visit(GameObject& aObject, int aGroup, float aAlpha);

    std::vector<Group> _groups;
    std::vector<int> _groupByRank;
    std::vector<int> _rankOfGroup;
    std::vector<Entry> _entries;
    std::vector<UiNode> _nodes;
    int _order = 0;
};

} // namespace Engine
