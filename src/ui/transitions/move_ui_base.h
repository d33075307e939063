#pragma once
// One animated element of a menu panel: it slides, grows, fades, moves or fills in when its
// panel opens and plays the same moves backwards when the panel leaves. The switches, times and
// curves are scene data.

#include <array>
#include <cstdint>

#include "platform/core/core.h"
#include "platform/tween/tween.h"

class MoveUIBase : public engine::Component {
public:
    bool xDir = false, yDir = false;
    bool left = false, up = false;
    bool scale = false;
    bool popup = false;
    bool directPlay = false;
    float time = 0;
    float delay = 0;
    float revdelay = 0;
    float alphaVal = 0;
    // The key value: the popup's start scale, a slide's resting coordinate or the fill reached.
    float _val = 0;
    engine::EaseType effectType = engine::EaseType::EaseOutExpo;
    engine::LoopType loopType = engine::LoopType::None;
    int32_t addValue = 0;
    engine::Vector3 _pos;
    engine::Vector3 startPos;
    bool alphaFade = false;
    bool moveToPos = false;
    bool LR_Move = false, UD_Move = false;
    bool Image_Fill = false;
    bool IsText = false;
    engine::Color _textColor = engine::Color::White();

    void CallStart();
    void Call();
    void Reverse();
    void CallWithReverse();

    void ChangeVal(float newVal);
    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

    // A fade ends a tenth of a second before the element's other moves, but never takes less
    // than half the element's time, so a short element still fades.
    static float FadeTime(float time);

    // Where the element rests: a rect's anchored position, anything else's local position.
    engine::Vector3 Place() const;
    void SetPlace(engine::Vector3 place);

    void Awake() override;
    static void Reflect(engine::TypeBuilder<MoveUIBase>& t);

private:
    engine::TweenDef Def(float seconds, float wait, engine::LoopType loop) const;
    // Slides one axis (0 x, 1 y) of the resting place to `to`, from wherever it is when the
    // delay ends; a later slide of the same axis replaces it.
    void SlideAxis(int axis, float to, float wait);
    void SlideTo(engine::Vector3 to, float wait);
    void Fade(float to, float seconds, float wait, bool forward);
    void Fill(float from, float to, float wait);
    float Alpha() const;
    void SetAlpha(float alpha);

    engine::Vector3 ownScale_ = engine::Vector3::One();
    std::array<engine::TweenHandle, 3> slides_;
    engine::TweenHandle fade_;
    engine::TweenHandle fill_;
};
