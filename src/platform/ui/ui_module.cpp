// The UI module: canvas order, hit tests, pointer routing, the draw list and programmatic clicks.

#include <algorithm>
#include <unordered_map>

#include "platform/ui/detail/layout.h"

namespace engine {

namespace {

// Decides what the interface draws and which element a pointer reaches. Traverse walks the visible
// objects canvas by canvas in draw order; DrawList collects their graphics from it and RaycastAll
// reverses it so the topmost comes first. Pointer events arrive from an input source or from
// Click, and each held pointer keeps its press and drag targets in pointers_ until EndPointer
// removes it. Handlers may destroy objects or change the pointers, so elements are held by Ref and
// pointers are looked up again after calls into handlers.
bool IsSortRoot(const Canvas& c) { return c.overrideSorting || c.IsRootCanvas(); }

// Pre-order position in the scene: root index, then sibling indices.
std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    const Transform* t = &go.transform;
    for (; t->Parent(); t = t->Parent()) key.push_back(t->GetSiblingIndex());
    const auto& roots = go.GetEngine().Roots();
    auto it = std::find(roots.begin(), roots.end(), &t->gameObject());
    key.push_back(static_cast<int>(it - roots.begin()));
    // Collected from the object upwards, so it is turned round to compare from the root down. {0,
    // 5} sorts before {1, 0}, and a parent's {1} before its child's {1, 0}.
    std::reverse(key.begin(), key.end());
    return key;
}

// The first active and enabled component of type T from go up through its parents.
template <class T>
T* FindUp(GameObject* go) {
    for (Transform* t = go ? &go->transform : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (auto* h = dynamic_cast<T*>(c.get()); h && c->IsActiveAndEnabled()) return h;
    return nullptr;
}

// Returns the component and not the handler interface, so that the caller can keep it in a Ref and
// cast when needed.
Component* FindDragHandler(GameObject* go) {
    for (Transform* t = go ? &go->transform : nullptr; t; t = t->Parent())
        for (const auto& c : t->gameObject().Components())
            if (dynamic_cast<UiDragHandler*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

}  // namespace

// Creates the module on first use and makes sure it knows its engine, which AttachInput needs.
UiModule& UiModule::For(Engine& engine) {
    UiModule& m = engine.GetOrAddModule<UiModule>();
    m.engine_ = &engine;
    m.AttachInput();
    return m;
}

void UiModule::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// A size reported by the input source wins over the one given to SetScreenSize, which serves as
// the fallback.
float UiModule::ScreenWidth() const {
    if (source_)
        if (auto s = source_->ScreenSize()) return static_cast<float>((*s)[0]);
    return static_cast<float>(width_);
}

float UiModule::ScreenHeight() const {
    if (source_)
        if (auto s = source_->ScreenSize()) return static_cast<float>((*s)[1]);
    return static_cast<float>(height_);
}

// Registering twice has no effect, so a canvas is not walked twice.
void UiModule::RegisterCanvas(Canvas& canvas) {
    for (const auto& c : canvases_)
        if (c == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiModule::UnregisterCanvas(Canvas& canvas) {
    // Takes the chance to drop references to canvases that no longer exist.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == &canvas; });
}

// Calls visit(object, its layout state, sorting order) for every visible object under a
// canvas, in draw order: canvases by sorting order (ties in hierarchy order), then each
// canvas's objects in pre-order.
template <class Visitor>
void UiModule::Traverse(Visitor&& visit) const {
    struct Root {
        Canvas* canvas;
        int order;
        std::vector<int> key;
    };
    std::vector<Root> roots;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.Get();
        // Nested canvases without their own sorting are skipped here, because the walk of the
        // canvas above reaches them.
        if (!c || !c->gameObject().ActiveInHierarchy() || !IsSortRoot(*c)) continue;
        roots.push_back({c, c->sortingOrder, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.order != b.order ? a.order < b.order : a.key < b.key;
    });
    const float w = ScreenWidth(), h = ScreenHeight();
    for (const Root& root : roots) {
        GameObject& top = root.canvas->gameObject();
        // A lambda cannot name itself, so it receives itself as the first argument in order to
        // recurse.
        auto walk = [&](auto& self, GameObject& go, const detail::UiNode& parent) -> void {
            if (!go.ActiveInHierarchy()) return;
            // A nested canvas with its own sorting order is visited as a root of its own.
            if (&go != &top)
                if (const Canvas* c = go.GetComponent<Canvas>(); c && c->overrideSorting) return;
            detail::UiNode node = detail::ApplyNode(go, parent, w, h);
            // Leaving here drops the whole subtree, not just this object.
            if (!node.visible) return;
            visit(go, node, root.order);
            for (int i = 0; i < go.transform.ChildCount(); ++i) self(self, go.transform.GetChild(i)->gameObject(), node);
        };
        // A nested sort root still starts from the state of its real parents, so their layout
        // carries over although they are walked separately.
        walk(walk, top, detail::EvaluateParent(top, w, h));
    }
}

// Lists every graphic under the point that takes the pointer, topmost first.
std::vector<UiRaycastHit> UiModule::RaycastAll(Vector2 screenPoint) const {
    std::vector<UiRaycastHit> hits;
    int depth = 0;
    Traverse([&](GameObject& go, const detail::UiNode& node, int order) {
        for (const auto& c : go.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->Enabled()) continue;
            // Counts each enabled graphic, including those that take no pointer, so depth is the
            // position in the full draw order. With three graphics of which the second is no
            // target, the hits have depths 3 and 1.
            ++depth;
            if (g->raycastTarget && node.blocksRaycasts && detail::NodeContains(node, screenPoint))
                hits.push_back({&go, g, order, depth});
        }
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* UiModule::TopHit(Vector2 screenPoint) const {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool UiModule::IsPointerOverGameObject(Vector2 screenPoint) const { return TopHit(screenPoint) != nullptr; }

// Tries the source's position, then a held pointer, then the last known position, and answers
// false for an id that none of them knows.
bool UiModule::IsPointerOverGameObject(int pointerId) const {
    if (source_)
        if (auto p = source_->PointerPosition(pointerId)) return IsPointerOverGameObject(*p);
    if (const Pointer* p = FindPointer(pointerId)) return IsPointerOverGameObject(p->position);
    for (const auto& [id, pos] : lastPositions_)
        if (id == pointerId) return IsPointerOverGameObject(pos);
    return false;
}

bool UiModule::IsPointerOverGameObject() const {
    if (source_) {
        for (Vector2 p : source_->CurrentPointers())
            if (IsPointerOverGameObject(p)) return true;
        // With a source attached its list is final: no current pointers means false, whatever
        // older positions are stored.
        return false;
    }
    if (!pointers_.empty()) {
        for (const Pointer& p : pointers_)
            if (IsPointerOverGameObject(p.position)) return true;
        return false;
    }
    // PointerDown puts the newest press at the back, and its position outlives the release.
    return !lastPositions_.empty() && IsPointerOverGameObject(lastPositions_.back().second);
}

// Goes false while the pointer is off the element and true again when it returns, since
// PointerMove keeps inside up to date.
bool UiModule::IsPressed(const Selectable& selectable) const {
    for (const Pointer& p : pointers_)
        if (p.press == &selectable && p.eligibleForClick && p.inside) return true;
    return false;
}

std::vector<UiDrawItem> UiModule::DrawList() const {
    std::vector<UiDrawItem> items;
    // Maps each graphic to its place in items, so that the tints can find it after the walk.
    std::unordered_map<const Graphic*, size_t> index;
    std::vector<const Selectable*> selectables;
    Traverse([&](GameObject& go, const detail::UiNode& node, int order) {
        for (const auto& c : go.Components()) {
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->Enabled()) selectables.push_back(s);
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->Enabled()) continue;
            UiDrawItem item;
            item.graphic = g;
            item.localToScreen = node.toScreen;
            item.rect = node.rect;
            item.color = g->color;
            // The node's alpha multiplies the graphic's own: 0.5 under 0.5 draws at 0.25.
            item.color.a *= node.alpha;
            item.clipped = node.clipped;
            item.clip = node.clip;
            item.sortingOrder = order;
            item.canvasScale = node.canvasScale;
            index[g] = items.size();
            items.push_back(item);
        }
    });
    // A second pass is needed because a selectable's target graphic may be on a child, which is
    // visited after the selectable itself.
    for (const Selectable* s : selectables) {
        auto it = index.find(s->TargetGraphic());
        // A target that is null or was not drawn has no item to tint.
        if (it == index.end()) continue;
        Color tint = s->CurrentTint();
        Color& c = items[it->second].color;
        // Multiplies into the item only, leaving the graphic's own colour as it was. Two
        // selectables sharing a graphic both tint it.
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
    return items;
}

// ---- pointer routing ----

UiModule::Pointer* UiModule::FindPointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const UiModule::Pointer* UiModule::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool UiModule::IsPointerDown(int pointerId) const { return FindPointer(pointerId) != nullptr; }

void UiModule::PointerDown(int pointerId, Vector2 screenPoint) {
    // A second press with the same id ends the first one without a click, so an id has one entry
    // at a time.
    if (FindPointer(pointerId)) PointerCancel(pointerId);
    // Removed and added again to move it to the back, where the query without an id looks for the
    // latest position.
    std::erase_if(lastPositions_, [&](const auto& e) { return e.first == pointerId; });
    lastPositions_.emplace_back(pointerId, screenPoint);
    Pointer p;
    p.id = pointerId;
    p.position = p.pressPosition = screenPoint;
    if (GameObject* hit = TopHit(screenPoint)) {
        if (Selectable* s = FindUp<Selectable>(hit)) {
            p.press.Reset(s);
            // Fixed at the press: an element disabled at that moment gives no click even if it is
            // enabled before the release.
            p.eligibleForClick = s->IsInteractable();
            p.inside = true;
        }
        // Searched separately from the press, so a button inside a scroll strip can be pressed
        // while the strip stands ready to take the drag.
        if (Component* d = FindDragHandler(hit)) p.drag.Reset(d);
    }
    // Copied because p is moved into the list on the next line.
    Ref<Selectable> pressed = p.press;
    // Added before the handler runs, so that the handler already finds the pointer down.
    pointers_.push_back(std::move(p));
    if (auto* h = dynamic_cast<UiPressHandler*>(pressed.Get()); h && pressed->IsInteractable()) h->OnPointerDown(screenPoint);
}

void UiModule::PointerMove(int pointerId, Vector2 screenPoint) {
    for (auto& e : lastPositions_)
        if (e.first == pointerId) e.second = screenPoint;
    Pointer* p = FindPointer(pointerId);
    if (!p) return;
    p->position = screenPoint;
    // A drag starts only once the pointer is dragThreshold away from the press point, so a small
    // tremor still counts as a click.
    if (!p->dragging && p->drag && Vector2::Distance(screenPoint, p->pressPosition) >= dragThreshold) {
        p->dragging = true;
        // The drag takes over the press unless the same element handles both.
        if (p->press.Get() != static_cast<Component*>(p->drag.Get())) p->eligibleForClick = false;
        Vector2 press = p->pressPosition;
        // Starts from the press point and not the current one, so the distance covered before the
        // threshold is not lost.
        if (auto* h = dynamic_cast<UiDragHandler*>(p->drag.Get())) h->OnBeginDrag(press);
        // The handler may have added or removed pointers, which can leave p dangling, so it is
        // looked up again by id.
        p = FindPointer(pointerId);
        if (!p) return;
    }
    if (p->dragging) {
        if (auto* h = dynamic_cast<UiDragHandler*>(p->drag.Get())) h->OnDrag(screenPoint);
        p = FindPointer(pointerId);
        if (!p) return;
    }
    if (p->eligibleForClick) p->inside = p->press && FindUp<Selectable>(TopHit(screenPoint)) == p->press.Get();
}

bool UiModule::PointerUp(int pointerId, Vector2 screenPoint) {
    if (!FindPointer(pointerId)) return false;
    // Routed as a last move first, so a release far from the press can still begin a drag and lose
    // its click.
    PointerMove(pointerId, screenPoint);
    bool clicked = false;
    EndPointer(pointerId, screenPoint, clicked);
    return clicked;
}

void UiModule::PointerCancel(int pointerId) {
    bool clicked = false;
    // No release point means that no click can follow, though a running drag is still told that it
    // ended.
    EndPointer(pointerId, std::nullopt, clicked);
}

void UiModule::EndPointer(int id, std::optional<Vector2> releasePoint, bool& clicked) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) return;
    // Taken out first: handlers below may press or release other pointers.
    Pointer p = std::move(*it);
    pointers_.erase(it);
    // A cancelled drag ends at the last position known for the pointer.
    if (p.dragging)
        if (auto* h = dynamic_cast<UiDragHandler*>(p.drag.Get())) h->OnEndDrag(releasePoint.value_or(p.position));
    // Read only after OnEndDrag, which may have destroyed the element.
    Selectable* s = p.press.Get();
    if (!releasePoint || !p.eligibleForClick || !s) return;
    // The release must land on the element that was pressed, or on something whose nearest active
    // selectable is that element.
    if (FindUp<Selectable>(TopHit(*releasePoint)) != s) return;
    if (!s->IsActiveAndEnabled() || !s->IsInteractable() || !s->HandlesClick()) return;
    // Set before the call, so it reports that a click was delivered whatever the handler does.
    clicked = true;
    s->OnPointerClick();
}

// ---- programmatic clicks ----

UiClickResult UiModule::Click(GameObject& target) {
    UiClickResult r;
    // The checks run from the most basic to the most specific, so the status names the first
    // obstacle met.
    if (!target.ActiveInHierarchy()) {
        r.status = UiClickStatus::Inactive;
        return r;
    }
    const RectTransform* rt = target.GetComponent<RectTransform>();
    if (!rt || !rt->RootCanvas()) {
        r.status = UiClickStatus::NotOnCanvas;
        return r;
    }
    detail::UiNode node = detail::Evaluate(target, ScreenWidth(), ScreenHeight());
    // Aims at the centre of the rect, carried through rotation and scale into screen pixels.
    r.point = detail::Affine2::From(node.toScreen).Apply(node.rect.Center());
    GameObject* hit = TopHit(r.point);
    if (!hit) {
        r.status = UiClickStatus::NothingHit;
        return r;
    }
    r.hitPath = hit->Path();
    Selectable* handler = FindUp<Selectable>(hit);
    bool onTarget = hit == &target || hit->transform.IsChildOf(target.transform);
    // A child such as a button's label may take the hit, but it must lead to the same selectable
    // as the target; otherwise something else would receive the click.
    if (!onTarget || handler != FindUp<Selectable>(&target)) {
        r.status = UiClickStatus::Covered;
        return r;
    }
    // Read before the press, because handlers run by it may change the answer.
    bool interactable = handler && handler->IsInteractable();
    // Uses the ordinary press and release, so a scripted click meets the same rules as a real one.
    PointerDown(kScriptPointerId, r.point);
    bool clicked = PointerUp(kScriptPointerId, r.point);
    // Otherwise the script's position would stay last in the list and answer later questions about
    // where the pointer is.
    std::erase_if(lastPositions_, [](const auto& e) { return e.first == kScriptPointerId; });
    if (clicked)
        r.status = UiClickStatus::Clicked;
    else if (handler && handler->HandlesClick() && !interactable)
        r.status = UiClickStatus::NotInteractable;
    else
        r.status = UiClickStatus::NoHandler;
    return r;
}

std::string UiClickResult::Describe() const {
    // The casts cut off the fraction, so 12.9 is shown as 12.
    std::string at = " at (" + std::to_string(static_cast<int>(point.x)) + ", " +
                     std::to_string(static_cast<int>(point.y)) + ")";
    switch (status) {
        case UiClickStatus::Clicked: return "clicked '" + hitPath + "'" + at;
        case UiClickStatus::NotInteractable: return "'" + hitPath + "' is not interactable" + at;
        case UiClickStatus::NoHandler: return "nothing handles a click on '" + hitPath + "'" + at;
        case UiClickStatus::Covered: return "covered by '" + hitPath + "'" + at;
        case UiClickStatus::NothingHit: return "nothing takes the pointer" + at;
        case UiClickStatus::NotOnCanvas: return "not on a screen-space canvas";
        case UiClickStatus::Inactive: return "not active";
    }
    return "";
}

void UiModule::AttachInput() {
    // Leaves an existing source alone, and makes none when ownSource_ is set or the engine is not
    // yet known. Calling it repeatedly is therefore harmless.
    if (!source_ && !ownSource_ && engine_) source_ = detail::MakeInputPointerSource(*engine_);
}

void UiModule::OnFrameStart() { AttachInput(); }

void UiModule::OnUpdate() {
    // Tried again before polling, so a source that becomes available between frames is used in
    // this one.
    AttachInput();
    if (source_) source_->Poll(*this);
}

// ---- EventSystem ----

bool EventSystem::IsPointerOverGameObject() {
    // Outside a running engine, or before the module exists, the answer is false and nothing is
    // created.
    Engine* e = Engine::TryCurrent();
    const UiModule* ui = e ? e->GetModule<UiModule>() : nullptr;
    return ui && ui->IsPointerOverGameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    Engine* e = Engine::TryCurrent();
    const UiModule* ui = e ? e->GetModule<UiModule>() : nullptr;
    return ui && ui->IsPointerOverGameObject(pointerId);
}

// Unlike the queries above, this goes through For and creates the module if needed.
UiClickResult EventSystem::Click(GameObject& target) { return UiModule::For(target.GetEngine()).Click(target); }

}  // namespace engine
