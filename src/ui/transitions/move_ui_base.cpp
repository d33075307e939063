/*
 * Plays the moves of a UI element forward and backward as tweens picked by its switches. Awake
 * fills in unset values, notes the resting coordinate and sets the element off to its starting
 * side; CallStart then plays the entry and Reverse the exit, both from the values Awake left. Each
 * slide axis, the fade and the fill keep a tween handle, and starting one again stops the one
 * before it. Their callbacks hold a Ref and do nothing once the element is gone.
 */
#include "ui/transitions/move_ui_base.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/ui/ui.h"

using engine::Tween;
using engine::Vector3;

namespace {
float& Axis(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

// With 1 second the fade takes 0.9; with 0.15 it takes half, 0.075, as 0.05 would be less. The two
// rules meet at 0.2 seconds.
float MoveUIBase::FadeTime(float seconds) { return std::max(seconds - 0.1f, seconds * 0.5f); }

void MoveUIBase::Awake() {
    ownScale_ = transform().LocalScale();
    // Zero stands for not set: an element of scale 1 gets 0.5, so a popup grows from half size. An
    // xDir or yDir slide overwrites this just below.
    if (_val == 0) _val = ownScale_.x - 0.5f;
    if (addValue == 0) addValue = 1;
    if (alphaVal == 0) alphaVal = 1;
    if (time <= 0) time = 1;
    // The resting coordinate is the one the panel lays the element out at, so a parent's
    // offset never ends up added to where the element comes back to.
    Vector3 p = Place();
    // An element laid out at x 100 with addValue 300 and left set keeps 100 in _val and waits at
    // -200, from where Call slides it back to 100.
    if (xDir) {
        _val = p.x;
        p.x += left ? -static_cast<float>(addValue) : static_cast<float>(addValue);
    }
    if (yDir) {
        _val = p.y;
        p.y += up ? static_cast<float>(addValue) : -static_cast<float>(addValue);
    }
    SetPlace(p);
    if (IsText && alphaFade) {
        if (auto* text = GetComponent<engine::Text>()) text->color = {_textColor.r, _textColor.g, _textColor.b, 0};
    } else if (auto* image = GetComponent<engine::Image>()) {
        _textColor = image->color;
    }
    // After the text is made clear, so an element that plays at once fades in from nothing.
    if (directPlay) CallStart();
}

Vector3 MoveUIBase::Place() const {
    if (const auto* rect = GetComponent<engine::RectTransform>())
        return {rect->anchoredPosition.x, rect->anchoredPosition.y, transform().LocalPosition().z};
    return transform().LocalPosition();
}

// A rect takes x and y only, so a z slide on it changes nothing, though Place still reports the
// local z.
void MoveUIBase::SetPlace(Vector3 place) {
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {place.x, place.y};
    } else {
        transform().SetLocalPosition(place);
    }
}

engine::TweenDef MoveUIBase::Def(float seconds, float wait, engine::LoopType loop) const {
    engine::TweenDef def;
    def.time = seconds;
    def.delay = wait;
    def.easeType = effectType;
    def.loopType = loop;
    def.isLocal = true;
    return def;
}

void MoveUIBase::SlideAxis(int axis, float to, float wait) {
    slides_[axis].Stop();
    // The start is unknown until the first step runs after the wait, so it is filled in there. It
    // sits behind a shared pointer so that copies of the callback agree on one start.
    auto from = std::make_shared<std::optional<float>>();
    engine::Ref<MoveUIBase> self(this);
    slides_[axis] = Tween::ValueTo(gameObject(), 0, 1, [self, axis, to, from](float f) {
        MoveUIBase* me = self.Get();
        if (!me) return;
        // Read afresh at each step and changed on one axis only, so slides running on the other
        // axes keep their progress. From -200 to 100, f at 0.5 gives -50.
        Vector3 p = me->Place();
        if (!*from) *from = Axis(p, axis);
        Axis(p, axis) = **from + (to - **from) * f;
        me->SetPlace(p);
    }, Def(time, wait, loopType));
}

void MoveUIBase::SlideTo(Vector3 to, float wait) {
    for (int axis = 0; axis < 3; ++axis) SlideAxis(axis, Axis(to, axis), wait);
}

float MoveUIBase::Alpha() const {
    if (IsText) {
        const auto* text = GetComponent<engine::Text>();
        return text ? text->color.a : 0;
    }
    const auto* image = GetComponent<engine::Image>();
    return image ? image->color.a : 0;
}

void MoveUIBase::SetAlpha(float alpha) {
    engine::Graphic* g = IsText ? static_cast<engine::Graphic*>(GetComponent<engine::Text>())
                                : static_cast<engine::Graphic*>(GetComponent<engine::Image>());
    if (g) g->color.a = alpha;
}

// The starting alpha is read when this is called, not after the wait as for a slide. A fade
// reversed half way carries on from the alpha it had reached, and it plays once whatever loopType
// says.
void MoveUIBase::Fade(float to, float seconds, float wait, bool forward) {
    fade_.Stop();
    engine::TweenDef def = Def(seconds, wait, engine::LoopType::None);
    engine::Ref<MoveUIBase> self(this);
    def.onComplete = [self, forward] {
        MoveUIBase* me = self.Get();
        if (!me) return;
        if (forward) {
            me->IsText ? me->OnTextFadeComplete() : me->OnSpriteFadeComplete();
        } else {
            me->IsText ? me->OnTextFadeReverseComplete() : me->OnSpriteFadeReverseComplete();
        }
    };
    fade_ = Tween::ValueTo(gameObject(), Alpha(), to, [self](float a) {
        if (MoveUIBase* me = self.Get()) me->IsText ? me->TextFade(a) : me->SpriteFade(a);
    }, def);
}

// The start is given by the caller, not read from the image, so a fill replayed mid-way jumps back
// to it.
void MoveUIBase::Fill(float from, float to, float wait) {
    fill_.Stop();
    engine::Ref<MoveUIBase> self(this);
    fill_ = Tween::ValueTo(gameObject(), from, to, [self](float v) {
        if (MoveUIBase* me = self.Get()) me->ChangeVal(v);
    }, Def(time, wait, loopType));
}

void MoveUIBase::CallStart() {
    if (popup) {
        // Back to its own scale first: a popup played again mid-grow must not rest smaller.
        transform().SetLocalScale(ownScale_);
        Tween::ScaleFrom(gameObject(), {_val, _val, _val}, Def(time, delay, loopType));
    }
    if (scale) Tween::ScaleAdd(gameObject(), {1, 1, 0}, Def(time, delay, loopType));
    if (alphaFade) Fade(alphaVal, FadeTime(time), delay, true);
    // Slides that share an axis replace one another, so the last one started wins: moveToPos over
    // LR_Move and UD_Move, and Call's xDir and yDir slides over all of them on their axis.
    if (LR_Move) SlideAxis(0, _val, delay);
    if (UD_Move) SlideAxis(1, _val, delay);
    if (moveToPos) SlideTo(_pos, delay);
    if (Image_Fill) Fill(0, _val, 0);
    Call();
}

void MoveUIBase::Call() {
    if (xDir) SlideAxis(0, _val, delay);
    if (yDir) SlideAxis(1, _val, delay);
}

void MoveUIBase::Reverse() {
    // Back to where the slide started, so the next forward play slides in again.
    const auto offset = static_cast<float>(addValue);
    // Undoes the offset from Awake: resting at 100 with addValue 300 and left set, the element
    // goes back to -200.
    if (xDir) SlideAxis(0, left ? _val - offset : _val + offset, revdelay);
    if (yDir) SlideAxis(1, up ? _val + offset : _val - offset, revdelay);
    if (alphaFade) Fade(0, time, revdelay, false);
    if (moveToPos) SlideTo(startPos, delay);
    if (scale) Tween::ScaleAdd(gameObject(), {-1, -1, 0}, Def(0.5f, 0, loopType));
    // Here addValue is the coordinate itself, not a distance from _val: 300 sends the element to
    // 300 wherever it rested.
    if (LR_Move) SlideAxis(0, static_cast<float>(addValue), revdelay);
    if (UD_Move) SlideAxis(1, static_cast<float>(addValue), revdelay);
    if (Image_Fill) Fill(_val, 0, revdelay);
}

// With time 1 Reverse is called after 2 seconds, a second after an undelayed slide ends; a delay
// eats into that second.
void MoveUIBase::CallWithReverse() {
    Call();
    Invoke("Reverse", time + 1);
}

void MoveUIBase::ChangeVal(float newVal) {
    if (auto* image = GetComponent<engine::Image>()) image->SetFillAmount(newVal);
}

void MoveUIBase::TextFade(float value) {
    if (auto* text = GetComponent<engine::Text>()) text->color.a = value;
}

void MoveUIBase::SpriteFade(float value) {
    if (auto* image = GetComponent<engine::Image>()) image->color.a = value;
}

void MoveUIBase::OnTextFadeComplete() { TextFade(alphaVal); }
void MoveUIBase::OnSpriteFadeComplete() { SpriteFade(alphaVal); }
void MoveUIBase::OnTextFadeReverseComplete() { TextFade(0); }
void MoveUIBase::OnSpriteFadeReverseComplete() { SpriteFade(0); }

void MoveUIBase::Reflect(engine::TypeBuilder<MoveUIBase>& t) {
    t.Field("xDir", &MoveUIBase::xDir)
        .Field("yDir", &MoveUIBase::yDir)
        .Field("left", &MoveUIBase::left)
        .Field("up", &MoveUIBase::up)
        .Field("scale", &MoveUIBase::scale)
        .Field("popup", &MoveUIBase::popup)
        .Field("directPlay", &MoveUIBase::directPlay)
        .Field("time", &MoveUIBase::time)
        .Field("delay", &MoveUIBase::delay)
        .Field("revdelay", &MoveUIBase::revdelay)
        .Field("alphaVal", &MoveUIBase::alphaVal)
        .Field("_val", &MoveUIBase::_val)
        .Field("effectType", &MoveUIBase::effectType)
        .Field("loopType", &MoveUIBase::loopType)
        .Field("addValue", &MoveUIBase::addValue)
        .Field("_pos", &MoveUIBase::_pos)
        .Field("startPos", &MoveUIBase::startPos)
        .Field("alphaFade", &MoveUIBase::alphaFade)
        .Field("moveToPos", &MoveUIBase::moveToPos)
        .Field("LR_Move", &MoveUIBase::LR_Move)
        .Field("UD_Move", &MoveUIBase::UD_Move)
        .Field("Image_Fill", &MoveUIBase::Image_Fill)
        .Field("IsText", &MoveUIBase::IsText)
        .Field("_textColor", &MoveUIBase::_textColor)
        .Method("CallStart", &MoveUIBase::CallStart)
        .Method("Call", &MoveUIBase::Call)
        .Method("Reverse", &MoveUIBase::Reverse)
        .Method("CallWithReverse", &MoveUIBase::CallWithReverse)
        .Method("ChangeVal", &MoveUIBase::ChangeVal)
        .Method("TextFade", &MoveUIBase::TextFade)
        .Method("SpriteFade", &MoveUIBase::SpriteFade)
        .Method("OnTextFadeComplete", &MoveUIBase::OnTextFadeComplete)
        .Method("OnSpriteFadeComplete", &MoveUIBase::OnSpriteFadeComplete)
        .Method("OnTextFadeReverseComplete", &MoveUIBase::OnTextFadeReverseComplete)
        .Method("OnSpriteFadeReverseComplete", &MoveUIBase::OnSpriteFadeReverseComplete);
}
