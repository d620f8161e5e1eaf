/*
 * Keeps a pool of bars reused by index and fades the whole layer in and out. RequestBar takes an
 * inactive bar or has MakeBar append one, and ReleaseBar merely deactivates it; entries are not
 * removed from _healthBars, so an index keeps naming the same bar. Access by index goes through
 * Bar, which yields null for a bad index or a destroyed bar and so turns such calls into no-ops.
 */
#include "game/ui/HealthBar/HealthBarView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/FieldList.h"
#include "framework/logging/Z.h"
#include "game/ui/widgets/UIWidgetExtension.h"

namespace Velqor {

namespace {
constexpr float kFadeDuration = 0.25f;
} // namespace

void HealthBarView::Fields(Engine::FieldList<HealthBarView>& aFields) {
    aFields.Add("healthBarItemPrefab", &HealthBarView::healthBarItemPrefab).Add("container", &HealthBarView::container);
}

HealthBarView& HealthBarView::Show() {
    SetActive(true);
    // One handle serves both directions, so a running fade is stopped before another drives the
    // same alpha.
    _tweenAlpha.Kill();
    if (Engine::UIWidget* widget = Widget()) _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, 1.0f, kFadeDuration);
    return *this;
}

HealthBarView& HealthBarView::Hide() {
    _tweenAlpha.Kill();
    Engine::UIWidget* widget = Widget();
    if (!widget) {
        SetActive(false);
        return *this;
    }
    // The view may be destroyed before the fade ends, so the callback holds a reference it can
    // test instead of a raw pointer.
    Engine::ObjectRef<HealthBarView> self(this);
    _tweenAlpha = UIWidgetExtension::DoAlpha(*widget, 0.0f, kFadeDuration).OnComplete([self] {
        if (HealthBarView* view = self.Get()) view->SetActive(false);
    });
    return *this;
}

bool HealthBarView::IsValid(int aIndex) const { return Bar(aIndex) != nullptr; }

HealthBarItem* HealthBarView::Bar(int aIndex) const {
    if (aIndex < 0 || aIndex >= BarCount()) return nullptr;
    return _healthBars[static_cast<std::size_t>(aIndex)].Get();
}

void HealthBarView::Show(int aIndex) {
    if (HealthBarItem* bar = Bar(aIndex)) bar->GetGameObject().SetActive(true);
}

void HealthBarView::Hide(int aIndex) {
    if (HealthBarItem* bar = Bar(aIndex)) bar->GetGameObject().SetActive(false);
}

bool HealthBarView::ItemIsActive(int aIndex) const {
    HealthBarItem* bar = Bar(aIndex);
    return bar && bar->GetGameObject().ActiveSelf();
}

int HealthBarView::RequestBar(HealthBarKind aKind, const std::string& aName) {
    int index = -1;
    // ItemIsActive is also false for a destroyed bar, hence the separate Bar test. With bars 0 and
    // 2 active and 1 inactive the search stops at 1; with all three active MakeBar appends index
    // 3.
    for (int i = 0; i < BarCount() && index < 0; ++i)
        if (Bar(i) && !ItemIsActive(i)) index = i;
    if (index < 0) index = MakeBar();
    // A failed MakeBar returns -1, which Bar rejects like any other bad index.
    HealthBarItem* bar = Bar(index);
    if (!bar) return -1;
    bar->GetGameObject().SetActive(true);
    bar->SetKind(aKind, aName);
    return index;
}

void HealthBarView::ReleaseBar(int aIndex) { Hide(aIndex); }

void HealthBarView::UpdateBar(int aIndex, float aValue, Engine::Vector3 aPosition) {
    HealthBarItem* bar = Bar(aIndex);
    if (!bar) return;
    bar->SetPosition(aPosition);
    // SetValue restarts the lagging fill from the current value, so passing an unchanged value
    // every frame would cut the animation short.
    if (bar->Value() != aValue) bar->SetValue(aValue);
}

void HealthBarView::SetPosition(int aIndex, Engine::Vector3 aPosition) {
    if (HealthBarItem* bar = Bar(aIndex)) bar->SetPosition(aPosition);
}

void HealthBarView::SetValue(int aIndex, float aValue) {
    if (HealthBarItem* bar = Bar(aIndex)) bar->SetValue(aValue);
}

int HealthBarView::MakeBar() {
    Engine::Transform* parent = container ? container.Get() : &GetTransform();
    Engine::GameObject* created = healthBarItemPrefab ? Engine::Instantiate(*healthBarItemPrefab, parent, false) : nullptr;
    HealthBarItem* bar = created ? created->GetComponent<HealthBarItem>() : nullptr;
    if (!bar) {
        Zelkit::Core::Z::Assert(true, "HealthBarView: `healthBarItemPrefab` makes no HealthBarItem.", "UI", this);
        // An instance without the component is destroyed, so a failed attempt leaves no stray
        // object under the parent.
        if (created) Engine::Destroy(created);
        return -1;
    }
    _healthBars.emplace_back(bar);
    return BarCount() - 1;
}

} // namespace Velqor
