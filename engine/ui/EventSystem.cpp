/*
 * Turns touch and mouse reports into pointer events on interface objects. BeginFrame reads the
 * input, then looks again at what lies under the known pointers; ReadInput passes changes to
 * InjectPointer, which finds the topmost target and runs Move before Press or Release. The steps
 * share one PointerEventData per pointer id: Press stores the objects that take the press and the
 * drag, and ProcessDrag and Release work from them. Move has to come first, because Press and
 * Release read the raycast result it stores.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Runs f on every active, enabled behaviour of the object that implements handler H. The
// handlers are gathered first: one may add, remove or destroy components while it runs.
template <class H, class F>
bool Execute(GameObject* object, F&& f) {
    if (!IsLiving(object)) return false;
    std::vector<std::pair<Ref<Behaviour>, H*>> targets;
    for (const auto& c : object->Components()) {
        auto* handler = dynamic_cast<H*>(c.get());
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        if (handler != nullptr && behaviour != nullptr && behaviour->IsActiveAndEnabled()) {
            targets.emplace_back(behaviour, handler);
        }
    }
    for (auto& [behaviour, handler] : targets) {
        // An earlier handler may have destroyed or disabled this one. The Ref is tested first
        // because the raw handler pointer beside it does not notice a destroyed component.
        if (behaviour && behaviour->IsActiveAndEnabled()) f(*handler);
    }
    return !targets.empty();
}

template <class H>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(c.get());
        if (dynamic_cast<H*>(c.get()) != nullptr && behaviour && behaviour->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The first object from this one upwards that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* object) {
    if (!IsLiving(object)) return nullptr;
    // The walk starts at the object itself, so a label without a handler inside a button resolves
    // to the button.
    for (Transform* t = &object->GetTransform(); t != nullptr; t = t->Parent()) {
        if (HasHandler<H>(t->GetGameObject())) return &t->GetGameObject();
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* target = GetEventHandler<H>(object);
    if (target != nullptr) Execute<H>(target, f);
    return target;
}

// The lowest object that holds both, where each also counts as holding itself. For Panel/A and
// Panel/B it is Panel, and for Panel and Panel/A it is Panel too.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!IsLiving(a) || !IsLiving(b)) return nullptr;
    for (Transform* t = &a->GetTransform(); t != nullptr; t = t->Parent()) {
        for (Transform* u = &b->GetTransform(); u != nullptr; u = u->Parent()) {
            if (t == u) return &t->GetGameObject();
        }
    }
    return nullptr;
}

void RemoveHovered(PointerEventData& p, GameObject* object) {
    for (auto it = p.hovered.begin(); it != p.hovered.end(); ++it) {
        if (it->Get() == object) {
            p.hovered.erase(it);
            return;
        }
    }
}

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

EventSystem& EventSystem::Current() {
    return Engine::Current().GetSystem<EventSystem>();
}

// Draw order runs from back to front, so both lists are read backwards and the first hit is the
// topmost. A graphic that fails a check is skipped, so the pointer reaches what lies behind it.
GameObject* EventSystem::Raycast(Vector2 screenPosition) const {
    const std::vector<Canvas*> canvases = UISystem::Current().CanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*>& graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic& graphic = **g;
            if (!graphic.raycastTarget || !graphic.IsActiveAndEnabled()) continue;
            if (!CanvasGroup::BlocksRaycastsAt(graphic.GetGameObject())) continue;
            if (graphic.HitTest(screenPosition)) return &graphic.GetGameObject();
        }
    }
    return nullptr;
}

void EventSystem::InjectPointer(int pointerId, PointerPhase phase, Vector2 screenPosition) {
    // A NaN compares unequal to zero, so Move would take it for movement.
    if (!Finite(screenPosition)) return;
    UISystem::Current().SyncLayout();
    auto [it, created] = pointers.try_emplace(pointerId);
    PointerEventData& p = it->second;
    // A new pointer starts at the reported position, so its first delta is zero instead of a jump
    // from the origin.
    if (created) {
        p.pointerId = pointerId;
        p.position = screenPosition;
    }
    GameObject* over = Raycast(screenPosition);
    Move(p, screenPosition, over);
    switch (phase) {
        case PointerPhase::down:
            if (!p.pressed) Press(p);  // a repeated down is only a move
            break;
        case PointerPhase::move:
            break;
        case PointerPhase::up:
        case PointerPhase::cancel:
            if (p.pressed) Release(p, phase == PointerPhase::up);
            // A touch ends with its finger: it leaves whatever it was over. The mouse stays.
            if (pointerId != 0) {
                // The exits run before the erase because p refers to the entry that is erased.
                HandleEnterExit(p, nullptr);
                pointers.erase(pointerId);
            }
            break;
    }
}

void EventSystem::Move(PointerEventData& p, Vector2 position, GameObject* over) {
    // The delta needs the old position, so it is taken before the overwrite.
    p.delta = position - p.position;
    p.position = position;
    p.pointerCurrentRaycast.Reset(over);
    HandleEnterExit(p, over);
    if (p.delta.x != 0.0f || p.delta.y != 0.0f) ProcessDrag(p);
}

// The press state is reset before any handler runs, so none sees leftovers of an earlier press.
// Press and drag are resolved separately and may go to different objects, such as a button and the
// scroll view around it.
void EventSystem::Press(PointerEventData& p) {
    GameObject* over = p.CurrentRaycastObject();
    p.pressed = true;
    p.eligibleForClick = true;
    p.dragging = false;
    p.useDragThreshold = true;
    p.delta = Vector2(0.0f);
    p.pressPosition = p.position;
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(
        over, [&p](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An element that only clicks still takes the press, so its click can follow.
    if (pressed == nullptr) pressed = GetEventHandler<IPointerClickHandler>(over);
    p.pointerPress.Reset(pressed);
    p.rawPointerPress.Reset(over);
    p.pointerDrag.Reset(GetEventHandler<IDragHandler>(over));
    if (p.pointerDrag) {
        Execute<IInitializePotentialDragHandler>(
            p.pointerDrag.Get(),
            [&p](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
    }
}

// Handlers hear up, then click, then the end of a drag, and the state is cleared only afterwards,
// so they can still read it. If a drag has already taken the press away, pressed is null and
// neither up nor click is sent here.
void EventSystem::Release(PointerEventData& p, bool click) {
    GameObject* over = p.CurrentRaycastObject();
    GameObject* pressed = p.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&p](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // A click needs the release over the object that took the press, and no drag in between.
    if (click && pressed != nullptr && p.eligibleForClick &&
        GetEventHandler<IPointerClickHandler>(over) == pressed) {
        Execute<IPointerClickHandler>(pressed,
                                      [&p](IPointerClickHandler& h) { h.OnPointerClick(p); });
    }
    if (p.pointerDrag && p.dragging) {
        Execute<IEndDragHandler>(p.pointerDrag.Get(), [&p](IEndDragHandler& h) { h.OnEndDrag(p); });
    }
    p.pressed = false;
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    p.pointerDrag.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& p) {
    if (!p.pressed || !p.pointerDrag) return;
    if (!p.dragging) {
        // Travel is measured from the press position, not from the last report, so small steps add
        // up. With the default threshold of 10, a move of (6, 7) is about 9.2 pixels and waits,
        // while (6, 8) is exactly 10 and starts the drag.
        const Vector2 travelled = p.position - p.pressPosition;
        if (p.useDragThreshold && glm::length(travelled) < dragThreshold) return;
        Execute<IBeginDragHandler>(p.pointerDrag.Get(),
                                   [&p](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A drag taken by another object (a scroll view behind a button) lets go of the press.
    if (p.pointerPress && p.pointerPress.Get() != p.pointerDrag.Get()) {
        // This comes before the first OnDrag. Clearing pointerPress keeps Release from sending a
        // second pointer-up. An object that holds both the press and the drag skips this block and
        // keeps its press.
        Execute<IPointerUpHandler>(p.pointerPress.Get(),
                                   [&p](IPointerUpHandler& h) { h.OnPointerUp(p); });
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(p.pointerDrag.Get(), [&p](IDragHandler& h) { h.OnDrag(p); });
}

// Moves the hover from the old chain of objects to the new one, stopping below their common root.
// From Panel/A to Panel/B, A gets an exit and B an enter, while Panel hears nothing. If the object
// last entered has been destroyed, its parents can't be walked, so the hovered list tells who
// still needs an exit.
void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* newEnter) {
    if (newEnter == nullptr || !p.pointerEnter) {
        // Leaving everything (or entering from nowhere): every hovered object gets its exit.
        const std::vector<Ref<GameObject>> left = std::exchange(p.hovered, {});
        for (const auto& h : left) {
            Execute<IPointerExitHandler>(h.Get(),
                                         [&p](IPointerExitHandler& x) { x.OnPointerExit(p); });
        }
        if (newEnter == nullptr) {
            p.pointerEnter.Reset();
            return;
        }
    }
    if (p.pointerEnter.Get() == newEnter) return;
    GameObject* common = FindCommonRoot(p.pointerEnter.Get(), newEnter);
    if (GameObject* old = p.pointerEnter.Get()) {
        for (Transform* t = &old->GetTransform(); t != nullptr; t = t->Parent()) {
            GameObject* go = &t->GetGameObject();
            if (go == common) break;
            Execute<IPointerExitHandler>(go, [&p](IPointerExitHandler& x) { x.OnPointerExit(p); });
            RemoveHovered(p, go);
        }
    }
    p.pointerEnter.Reset(newEnter);
    // An exit handler may have destroyed the object being entered.
    if (!IsLiving(newEnter)) return;
    for (Transform* t = &newEnter->GetTransform(); t != nullptr; t = t->Parent()) {
        GameObject* go = &t->GetGameObject();
        if (go == common) break;
        Execute<IPointerEnterHandler>(go, [&p](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
        p.hovered.emplace_back(go);
    }
}

void EventSystem::CancelAll() {
    for (auto it = pointers.begin(); it != pointers.end();) {
        if (it->second.pressed) Release(it->second, false);
        // Touches are forgotten along with their hover, while pointer 0 keeps its entry and stays
        // over its element.
        if (it->first != 0) {
            HandleEnterExit(it->second, nullptr);
            it = pointers.erase(it);
        } else {
            ++it;
        }
    }
}

void EventSystem::ReadInput(const InputSystem& input) {
    bool mouseDown = false;
    for (const Touch& t : input.Touches()) {
        // The mouse is pointer 0 too, so a touch with that id already reports the movement that
        // the hover report after the loop would repeat.
        if (t.fingerId == 0) mouseDown = true;
        switch (t.phase) {
            case TouchPhase::began:
                InjectPointer(t.fingerId, PointerPhase::down, t.position);
                break;
            case TouchPhase::moved:
                InjectPointer(t.fingerId, PointerPhase::move, t.position);
                break;
            case TouchPhase::ended:
                InjectPointer(t.fingerId, PointerPhase::up, t.position);
                break;
            case TouchPhase::canceled:
                InjectPointer(t.fingerId, PointerPhase::cancel, t.position);
                break;
            case TouchPhase::stationary:
                break;
        }
    }
    // The mouse hovers with no button held.
    if (!mouseDown && input.MouseDelta() != Vector2(0.0f)) {
        InjectPointer(0, PointerPhase::move, input.MousePosition());
    }
}

void EventSystem::BeginFrame() {
    if (auto* input = Engine::Current().FindSystem<InputSystem>()) ReadInput(*input);
    if (pointers.empty()) return;
    UISystem::Current().SyncLayout();
    // Pointers that reported nothing are cast again at their stored positions. This loop refreshes
    // only the raycast result and the hover; it sends no drag events.
    for (auto& [id, p] : pointers) {
        GameObject* over = Raycast(p.position);
        p.pointerCurrentRaycast.Reset(over);
        HandleEnterExit(p, over);
    }
}

bool EventSystem::IsPointerOverInterface(int pointerId) const {
    auto it = pointers.find(pointerId);
    // Casts again at the stored position instead of reading pointerEnter, so a change since the
    // last hover update counts. An unknown id gives false.
    return it != pointers.end() && Raycast(it->second.position) != nullptr;
}

bool EventSystem::IsAnyPointerOverInterface() const {
    for (const auto& [id, p] : pointers) {
        if (Raycast(p.position) != nullptr) return true;
    }
    return false;
}

// The returned address holds until the entry is erased, which happens when a touch ends or
// CancelAll runs.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}

}  // namespace engine
