/*
 * Turns the first finger into at most one aimed shot per touch. A touch down that MayStartShot
 * accepts sets scroller, drags then move the mainAim marker while the gun is Ready, and the lift
 * either raises the CanIShoot preference or shows the hold hint. Update handles the finger first
 * and afterwards turns the main camera to the marker, so the view follows in the same frame. The
 * gun's state ties the steps together: Idle is needed to start, Ready to drag and to fire. On a
 * lift that fires, the aimed point is stored for a single TakeReleasedAim call.
 */
#include "game/shooting/touch_controller.h"

#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/player_settings.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/shooting/gun.h"
#include "game/shooting/v_slider_ram.h"
#include "platform/anim/anim.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;
using engine::TouchPhase;
using engine::Vector3;
using GunState = GunController::GunState;

namespace {
bool Shown(const engine::GameObject* panel) { return panel && panel->ActiveInHierarchy(); }
}  // namespace

// Without a gun controller no state matches, which is why Cancel can use gunController directly
// after a true result.
bool TouchController::GunIs(GunState state) const { return gunController && gunController->gunState() == state; }

void TouchController::Start() {
    PlayerPrefs::SetInt("CanIZoom", 0);
    gunController.Reset(GetComponentInChildren<GunController>(true));
    initialRot = transform().LocalEulerAngles().y;
    if (mainAim) controllerstartpos = finalpos = NewPos = mainAim->transform.Position();
    CanMoveLeft = CanMoveRight = TempCanMoveRight = true;
    if (UI_Handler* panels = UI_Handler::_instance; panels && panels->loadingPanel)
        panels->loadingPanel->SetActive(false);
    manager.Reset(gameObject().GetEngine().FindObjectOfType<mGameManager>());
    clicking = Moving = CanMove = false;
    engine::Input::SetMultiTouchEnabled(true);
}

void TouchController::Update() {
    if (!gun && gunController && gunController->currentgun) gun.Reset(gunController->currentgun->GetComponent<Gun>());
    if (mainAim) TempPos = mainAim->transform.Position();

    TempCanMoveRight = transform().LocalEulerAngles().y < 60.0f;
    // The first finger once a frame: handled once per finger down, a second finger doubled the aim.
    if (engine::Input::TouchCount() > 0) HandleTouch(engine::Input::GetTouch(0));
    if (FpsCamera && FpsCamera->Enabled() && mainAim)
        if (engine::Camera* main = engine::Camera::main()) main->transform().LookAt(mainAim->transform);

    CanMove = Gun::TempboolMove;
    if (CanMove) tempBool = false;
    if (Moving && mainAim) {
        engine::Transform& aim = mainAim->transform;
        Vector3 at = aim.LocalPosition();
        // The target is set from the current position each frame, so the marker drifts steadily
        // instead of settling: an offset of 0.04 gives 0.04 * 0.35 = 0.014 units a second.
        aim.SetLocalPosition(
            Vector3::Lerp(at, {at.x + RandomxValue, at.y + RandomYValue, at.z}, 0.35f * engine::Time::DeltaTime()));
    }
}

void TouchController::HandleTouch(const engine::Touch& touch) {
    switch (touch.phase) {
        case TouchPhase::Began:
            if (MayStartShot(touch)) TouchDown(touch);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Drag(touch);
            break;
        case TouchPhase::Ended:
            TouchUp();
            break;
        case TouchPhase::Canceled:
            Cancel();
            break;
    }
}

// Checked at touch down alone. A refused touch does not set scroller, so its drags are ignored.
bool TouchController::MayStartShot(const engine::Touch& touch) const {
    if (!GunIs(GunState::Idle) || UIManager::_bulletcount <= 0) return false;
    if (UIManager* ui = UIManager::instanceRef) {
        const auto& stars = ui->StarScores();
        int total = manager ? manager->totalScore : 0;
        // Reaching the third star score ends shooting; with fewer than three scores the test is
        // skipped, and without a manager the total counts as 0.
        if (stars.size() > 2 && total >= stars[2]) return false;
    }
    if (touch.position.y >= 0.9f * static_cast<float>(engine::Screen::Height())) return false;
    // A finger that lands on the zoom slider only zooms; it fired a bullet on every zoom change.
    for (const vSliderRam* slider : gameObject().GetEngine().FindObjectsOfType<vSliderRam>())
        if (slider->Covers(touch.position)) return false;
    if (const UI_Handler* panels = UI_Handler::_instance) {
        if (Shown(panels->pausePanel.Get()) || Shown(panels->loadingPanel.Get()) || Shown(panels->instruction.Get()))
            return false;
    }
    const LevelManager* level = LevelManager::levelManager;
    const Leveldata* data = level ? level->currentLevelData.Get() : nullptr;
    // The clock matters on bonus levels alone: a normal level, or one without data, passes
    // whatever time is left.
    return !data || !data->isbonuslevel || data->currenttime > 0.0f;
}

void TouchController::TouchDown(const engine::Touch& touch) {
    PlayerPrefs::SetInt("CanIZoom", 1);
    scroller = true;
    // The drag is measured from here. Clearing diff below drops the smoothed motion of the last
    // drag, which would otherwise carry the marker on.
    init = ConvertToViewport({touch.position.x, touch.position.y, 0.0f});
    clicking = true;
    diff = Vector3::Zero();
    if (mainAim) {
        NewPos = mainAim->transform.Position();
        mainAim->transform.SetPosition(TempPos);
    }
    if (engine::Animation* anim = gun ? gun->currentAnimation.Get() : nullptr; anim && anim->GetState(gun->AimPose))
        anim->clip = gun->AimPose;
}

void TouchController::Drag(const engine::Touch& touch) {
    if (!GunIs(GunState::Ready) || !scroller || ZoomSlidebgClicking || !gun) return;
    if (engine::Animation* anim = gun->currentAnimation.Get()) {
        anim->clip.clear();
        // An idle pose that is still playing runs at eight times its speed, so it is over sooner;
        // TouchUp sets the speed back to 1.
        if (anim->IsPlaying(gun->IdlePose))
            if (engine::AnimationState* idle = anim->GetState(gun->IdlePose)) idle->speed = 8.0f;
    }
    Vector3 at = ConvertToViewport({touch.position.x, touch.position.y, 0.0f});
    // Both values trail the finger, and diff has to use init before init moves. With both factors
    // at 0.5 and a finger going from 0.40 to 0.50, diff becomes 0.05 and init 0.45; if the finger
    // then rests, the next frames give diff 0.05, then 0.0375, so the aim eases out.
    diff = Vector3::Lerp(diff, at - init, gun->diffsmooth);
    init = Vector3::Lerp(init, at, gun->initsmooth);
    // A drag straight up or down aims too: a mouse moves exactly vertically often, and a
    // still finger leaves both parts at zero.
    if (diff.x != 0.0f || diff.y != 0.0f) AimMove();
}

void TouchController::AimMove() {
    if (!mainAim || !gun) return;
    engine::Transform& aim = mainAim->transform;
    Vector3 forward = transform().Forward();
    Vector3 up = transform().Up();

    // The player's sensitivity scales the step for the same drag, and may turn the vertical
    // one upside down; read here so a change on the settings page applies to the next drag.
    const float sensitivity = PlayerSettings::AimSensitivity();
    const float vertical = PlayerSettings::InvertAimY() ? -sensitivity : sensitivity;
    float stepX = diff.x * gun->touchvalX * sensitivity;
    // Only a move the bound lets through is counted, so a drag reversed after pushing against
    // the bound moves the aim at once.
    float nextX = temp.x - forward.z * stepX;
    // temp.x is the running total of accepted steps, scaled by forward.z. A refused step clears
    // diff, which also makes stepY below come out as 0.
    if (nextX > kRightBound) {
        temp.x = nextX;
        aim.Translate(-forward * stepX, engine::Space::Self);
    } else {
        diff = Vector3::Zero();
    }

    float stepY = up.y * diff.y * gun->touchvalY * vertical;
    // The total is pinned at a bound, and the marker stays put while it is there; the first step
    // back inside moves both again.
    temp.y = engine::Mathf::Clamp(temp.y + stepY, kLowBound, kHighBound);
    if (temp.y > kLowBound && temp.y < kHighBound) {
        Vector3 local = transform().LocalPosition();
        aim.Translate({local.y, stepY, local.z}, engine::Space::Self);
    }
}

void TouchController::TouchUp() {
    if (engine::Animation* anim = gun ? gun->currentAnimation.Get() : nullptr; anim && anim->GetState(gun->IdlePose)) {
        anim->clip = gun->IdlePose;
        anim->CrossFade(gun->IdlePose);
        if (engine::AnimationState* idle = anim->GetState(gun->IdlePose)) idle->speed = 1.0f;
    }
    if (!GunIs(GunState::Ready)) {
        // The lift fires nothing; a player who let go too soon is told why.
        if (scroller) ShowHoldHint();
        // Comes after the hint test, because it clears scroller.
        ReleaseShot();
        return;
    }
    // The aim is recorded before CanIShoot is raised, so the point is already stored when the flag
    // is seen.
    RecordReleasedAim();
    PlayerPrefs::SetInt("CanIZoom", 0);
    PlayerPrefs::SetInt("CanIShoot", 1);
    ReleaseShot();
    // Bonus levels spend no bullets. The count is static, so tempbulelet and the text are
    // refreshed from it, as when 5 becomes 4.
    if (UIManager* ui = UIManager::instanceRef; ui && !LevelManager::IsBonusLevel()) {
        --UIManager::_bulletcount;
        ui->tempbulelet = UIManager::_bulletcount;
        if (ui->_txtBulletsCount) ui->_txtBulletsCount->text = UIManager::IntToString(UIManager::_bulletcount);
    }
}

void TouchController::Cancel() {
    // A finger the system takes away (the app leaves the screen) fires nothing; a gun left
    // ready with no finger on it would take no new shot, so it goes back to idle.
    ReleaseShot();
    if (GunIs(GunState::Ready)) gunController->gunState(GunState::Idle);
}

// Ends the touch on every path: fired, let go too soon or cancelled. With scroller false, later
// drags do nothing until a new touch down is accepted.
void TouchController::ReleaseShot() {
    scroller = false;
    if (mainAim) finalpos = mainAim->transform.Position();
    clicking = false;
    if (gun) gun->Zooming = false;
}

void TouchController::RecordReleasedAim() {
    // Cleared first, so a ray that hits nothing leaves no point from an earlier shot.
    releasedOn.Reset();
    engine::Transform& view = transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(view.Position(), view.Forward(), hit) || !hit.collider) return;
    releasedOn.Reset(hit.collider);
    // A little past the surface, so a line aimed at the point enters the collider.
    constexpr float kInside = 0.02f;
    // Stored in the collider's own space, so the point goes along if the target moves or turns
    // before it is taken: shift the target 2 units and the world point shifts 2 as well.
    releasedPoint = hit.collider->transform().InverseTransformPoint(hit.point + view.Forward() * kInside);
}

// Hands the point out once: the reference is dropped before it is tested, so a second call returns
// false until another lift records a hit. On false, point is left unchanged.
bool TouchController::TakeReleasedAim(Vector3& point) {
    engine::Collider* collider = releasedOn.Get();
    releasedOn.Reset();
    if (!collider) return false;
    point = collider->transform().TransformPoint(releasedPoint);
    return true;
}

void TouchController::ShowHoldHint() {
    if (!holdHint) return;
    holdHint->SetActive(true);
    // Drops the timer of an earlier hint, which would otherwise hide the new one before its full
    // time.
    CancelInvoke("HideHoldHint");
    Invoke("HideHoldHint", kHoldHintSeconds);
}

void TouchController::HideHoldHint() {
    if (holdHint) holdHint->SetActive(false);
}

void TouchController::MoveTheObj() {
    Moving = true;
    RandomxValue = engine::Random::Range(-0.04f, 0.04f);
    RandomYValue = engine::Random::Range(-0.04f, 0.04f);
}

// Fractions of the screen make a drag count the same at any resolution: 540 pixels of a 1080 wide
// screen is 0.5. Positions off the screen are not clamped to 0 and 1.
engine::Vector2 TouchController::ConvertToViewportVector2(engine::Vector2 position) {
    return {position.x / static_cast<float>(engine::Screen::Width()),
            position.y / static_cast<float>(engine::Screen::Height())};
}

Vector3 TouchController::ConvertToViewport(Vector3 position) {
    engine::Vector2 v = ConvertToViewportVector2({position.x, position.y});
    return {v.x, v.y, 0.0f};
}

void TouchController::Reflect(engine::TypeBuilder<TouchController>& t) {
    t.Field("scroller", &TouchController::scroller)
        .Field("init", &TouchController::init)
        .Field("diff", &TouchController::diff)
        .Field("mainAim", &TouchController::mainAim)
        .Field("IniialValue", &TouchController::IniialValue)
        .Field("DiffValue", &TouchController::DiffValue)
        .Field("finalpos", &TouchController::finalpos)
        .Field("diffsmooth", &TouchController::diffsmooth)
        .Field("initsmooth", &TouchController::initsmooth)
        .Field("LookAts", &TouchController::LookAts)
        .Field("valSign", &TouchController::valSign)
        .Field("pos", &TouchController::pos)
        .Field("CanMove", &TouchController::CanMove)
        .Field("Moving", &TouchController::Moving)
        .Field("RandomxValue", &TouchController::RandomxValue)
        .Field("RandomYValue", &TouchController::RandomYValue)
        .Field("clicking", &TouchController::clicking)
        .Field("SmoothValToMov", &TouchController::SmoothValToMov)
        .Field("ActiveTouch", &TouchController::ActiveTouch)
        .Field("FpsCamera", &TouchController::FpsCamera)
        .Field("NewPos", &TouchController::NewPos)
        .Field("TouchSensitivityX", &TouchController::TouchSensitivityX)
        .Field("TouchSensitivityY", &TouchController::TouchSensitivityY)
        .Field("ZoomValue", &TouchController::ZoomValue)
        .Field("Min", &TouchController::Min)
        .Field("Max", &TouchController::Max)
        .Field("ZoomSlidebgClicking", &TouchController::ZoomSlidebgClicking)
        .Field("TempPos", &TouchController::TempPos)
        .Field("CanMoveLeft", &TouchController::CanMoveLeft)
        .Field("CanMoveRight", &TouchController::CanMoveRight)
        .Field("TempCanMoveRight", &TouchController::TempCanMoveRight)
        .Field("controllerstartpos", &TouchController::controllerstartpos)
        .Field("initialRot", &TouchController::initialRot)
        .Field("nextBtn", &TouchController::nextBtn)
        .Field("temp", &TouchController::temp)
        .Field("buildTexPageWidth", &TouchController::buildTexPageWidth)
        .Field("buildTexPageHeight", &TouchController::buildTexPageHeight)
        .Field("holdHint", &TouchController::holdHint)
        .Method("MoveTheObj", &TouchController::MoveTheObj)
        .Method("HideHoldHint", &TouchController::HideHoldHint);
}
