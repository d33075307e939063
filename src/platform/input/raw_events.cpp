// Raw events and their queue: what backends push, and how a frame takes them in order.

#include "platform/input/input_internal.h"

namespace engine {
namespace {

// Fields that a kind does not use keep the defaults of RawInputEvent; Apply reads the ones that
// belong to the kind.
RawInputEvent Make(RawInputEvent::Kind kind) {
    RawInputEvent e;
    e.kind = kind;
    return e;
}
// Positions stay in window coordinates here and are converted by FromWindow when Apply takes the
// event.
RawInputEvent MakeFinger(RawInputEvent::Kind kind, int fingerId, Vector2 topLeft) {
    RawInputEvent e = Make(kind);
    e.fingerId = fingerId;
    e.position = topLeft;
    return e;
}
RawInputEvent MakeButton(RawInputEvent::Kind kind, int button, Vector2 topLeft) {
    RawInputEvent e = Make(kind);
    e.button = button;
    e.position = topLeft;
    return e;
}
RawInputEvent MakeKey(RawInputEvent::Kind kind, KeyCode key) {
    RawInputEvent e = Make(kind);
    e.key = key;
    return e;
}

}  // namespace

// ---------------------------------------------------------------- raw events

RawInputEvent RawInputEvent::FingerDown(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerDown, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerMove(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerMove, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerUp(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerUp, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerCancel(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerCancel, fingerId, topLeft);
}
RawInputEvent RawInputEvent::MouseMove(Vector2 topLeft) {
    RawInputEvent e = Make(Kind::MouseMove);
    e.position = topLeft;
    return e;
}
RawInputEvent RawInputEvent::MouseButtonDown(int button, Vector2 topLeft) {
    return MakeButton(Kind::MouseButtonDown, button, topLeft);
}
RawInputEvent RawInputEvent::MouseButtonUp(int button, Vector2 topLeft) {
    return MakeButton(Kind::MouseButtonUp, button, topLeft);
}
RawInputEvent RawInputEvent::KeyDown(KeyCode key) { return MakeKey(Kind::KeyDown, key); }
RawInputEvent RawInputEvent::KeyUp(KeyCode key) { return MakeKey(Kind::KeyUp, key); }
RawInputEvent RawInputEvent::Acceleration(Vector3 g) {
    RawInputEvent e = Make(Kind::Acceleration);
    e.acceleration = g;
    return e;
}
RawInputEvent RawInputEvent::ScreenSize(int width, int height) {
    RawInputEvent e = Make(Kind::ScreenSize);
    e.width = width;
    e.height = height;
    return e;
}
RawInputEvent RawInputEvent::ReleaseAll() { return Make(Kind::ReleaseAll); }

// ---------------------------------------------------------------- queue

void InputState::Push(const RawInputEvent& event) {
    // Guards the queue against a push from another thread while BeginFrame drains it. Pushing
    // changes no input state until then.
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(event);
}

// Includes events an earlier frame refused and left for later.
size_t InputState::PendingEventCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void InputState::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Order matters: the last frame's one-frame state is cleared, queued events are applied, and then
// touches and axes are derived from the result.
void InputState::BeginFrame(float deltaSeconds) {
    // Advanced before any event is applied, because StartFinger and EndFinger time taps against
    // it.
    time_ += deltaSeconds;
    frameDelta_ = deltaSeconds;

    // An ended finger stays for the frame that reports its end and goes here, before the queue is
    // read. While it remains, ApplyFingerDown refuses a new press with the same id.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    if (mouseFinger_ && mouseFinger_->ended) mouseFinger_.reset();
    // Resetting previous makes the next delta cover this frame alone. Clearing began limits the
    // Began phase to one frame and lets a waiting move or lift be applied.
    auto carry = [](Finger& f) {
        f.previous = f.position;
        f.began = false;
    };
    for (Finger& f : fingers_) carry(f);
    if (mouseFinger_) carry(*mouseFinger_);
    pressed_.fill(false);
    released_.fill(false);
    // Clearing this lets key events refused last frame go through now. held_ is kept, since it
    // spans frames.
    changed_.fill(false);
    previousMouse_ = mouse_;
    cancelMouseTouch_ = false;

    {
        // Draining stops at the first refused event, and everything behind it waits too, which
        // preserves order. With Space down, Space up and A down queued, this frame takes the first
        // and the next frame takes the other two. The lock is held throughout, so Apply must not
        // call Push or PendingEventCount.
        std::lock_guard<std::mutex> lock(queueMutex_);
        while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
    }

    // Needs the pressed_, held_ and cancelMouseTouch_ values left by the queue, and must precede
    // BuildTouches, which reads mouseFinger_.
    UpdateMouseTouch();
    BuildTouches();
    UpdateAxes(deltaSeconds);
}

// True means the event is consumed, including when it is ignored; false means it must be tried
// again next frame.
bool InputState::Apply(const RawInputEvent& e) {
    using Kind = RawInputEvent::Kind;
    switch (e.kind) {
    case Kind::FingerDown:
        return ApplyFingerDown(e.fingerId, FromWindow(e.position));
    case Kind::FingerMove:
        return ApplyFingerMove(e.fingerId, FromWindow(e.position));
    case Kind::FingerUp:
        return ApplyFingerEnd(e.fingerId, FromWindow(e.position), TouchPhase::Ended);
    case Kind::FingerCancel:
        return ApplyFingerEnd(e.fingerId, FromWindow(e.position), TouchPhase::Canceled);
    case Kind::MouseMove:
        SetMouse(FromWindow(e.position));
        return true;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
        // A refused button change returns before the mouse moves, so position and button are
        // applied together later. A button number out of range still moves the mouse.
        if (e.button >= 0 && e.button < kMouseButtonCount &&
            !ApplyKey(Index(KeyCode::Mouse0) + e.button, e.kind == Kind::MouseButtonDown))
            return false;
        SetMouse(FromWindow(e.position));
        return true;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        int key = Index(e.key);
        // Ignored keys must return true: false would leave the event at the front and block the
        // queue for good.
        if (key <= 0 || key >= kKeyCodeCount) return true;
        return ApplyKey(key, e.kind == Kind::KeyDown);
    }
    case Kind::Acceleration:
        acceleration_ = e.acceleration;
        return true;
    case Kind::ScreenSize:
        SetScreenSize(e.width, e.height);
        return true;
    case Kind::ReleaseAll:
        return ApplyReleaseAll();
    }
    return true;
}

bool InputState::ApplyReleaseAll() {
    // All or nothing: a finger or key that changed this frame keeps the release for the next.
    for (const Finger& f : fingers_)
        if (!f.ended && f.began) return false;
    // ApplyKey would refuse to release a key pressed this frame. A key already released this frame
    // is not held and does not delay anything.
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (held_[k] && changed_[k]) return false;
    for (Finger& f : fingers_)
        if (!f.ended) EndFinger(f, TouchPhase::Canceled);
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (held_[k]) ApplyKey(k, false);
    // The mouse touch is ended later by UpdateMouseTouch. This flag makes it Canceled, where the
    // released Mouse0 alone would make it Ended and count as a tap.
    cancelMouseTouch_ = true;
    return true;
}

}  // namespace engine
