// Fingers into touches: presses, moves and lifts, tap counts, and the mouse as finger 0.

#include <algorithm>
#include <cassert>

#include "platform/input/input_internal.h"

namespace engine {

InputState::Finger* InputState::FindFinger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

bool InputState::ApplyFingerDown(int id, Vector2 position) {
    sawRealTouch_ = true;
    if (Finger* f = FindFinger(id)) {
        // The lift of this finger is shown this frame; its next press belongs to the next one.
        if (f->ended) return false;
        return ApplyFingerMove(id, position);
    }
    Finger f;
    f.id = id;
    StartFinger(f, position);
    fingers_.push_back(f);
    return true;
}

bool InputState::ApplyFingerMove(int id, Vector2 position) {
    Finger* f = FindFinger(id);
    if (!f || f->ended) return true;
    // Began reports where the finger landed; movement after it shows next frame as Moved.
    if (f->began) return f->position == position;
    f->position = position;
    return true;
}

bool InputState::ApplyFingerEnd(int id, Vector2 position, TouchPhase phase) {
    Finger* f = FindFinger(id);
    if (!f || f->ended) return true;
    if (f->began) return false;
    f->position = position;
    EndFinger(*f, phase);
    return true;
}

void InputState::StartFinger(Finger& finger, Vector2 position) {
    finger.position = position;
    finger.previous = position;
    finger.began = true;
    bool quick = time_ - lastTapTime_ <= kTapInterval && Vector2::Distance(position, lastTapPosition_) <= kTapRadius;
    finger.tapCount = quick ? lastTapCount_ + 1 : 1;
}

void InputState::EndFinger(Finger& finger, TouchPhase phase) {
    finger.ended = true;
    finger.endPhase = phase;
    if (phase == TouchPhase::Ended && !finger.suppressed) {
        lastTapTime_ = time_;
        lastTapPosition_ = finger.position;
        lastTapCount_ = finger.tapCount;
    }
}

void InputState::UpdateMouseTouch() {
    bool realFingers = !fingers_.empty();
    if (mouseFinger_) {
        Finger& m = *mouseFinger_;
        m.position = mouse_;
        if (realFingers || cancelMouseTouch_)
            EndFinger(m, TouchPhase::Canceled);
        else if (!held_[Index(KeyCode::Mouse0)])
            EndFinger(m, TouchPhase::Ended);
    } else if (mouseActsAsTouch_ && !realFingers && pressed_[Index(KeyCode::Mouse0)]) {
        Finger m;
        m.id = 0;
        StartFinger(m, mouse_);
        mouseFinger_ = m;
    }
}

Touch InputState::MakeTouch(const Finger& f) const {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.tapCount = f.tapCount;
    if (f.began) {
        t.phase = TouchPhase::Began;
        return t;
    }
    t.deltaPosition = f.position - f.previous;
    t.deltaTime = frameDelta_;
    if (f.ended)
        t.phase = f.endPhase;
    else
        t.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
    return t;
}

void InputState::BuildTouches() {
    touches_.clear();
    if (mouseFinger_) touches_.push_back(MakeTouch(*mouseFinger_));
    bool reported = false;
    for (Finger& f : fingers_) {
        if (f.suppressed) continue;
        if (!multiTouch_) {
            // A finger that lands while another is shown, or is down when multi-touch is
            // turned off, stays hidden for its whole press.
            if (reported) {
                f.suppressed = true;
                continue;
            }
            reported = true;
        }
        touches_.push_back(MakeTouch(f));
    }
}

Touch InputState::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "touch index out of range");
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

}  // namespace engine
