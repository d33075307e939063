/*
 * Runs the camera's zooms and moves as coroutines and swaps the gun and hands for the scope
 * overlay along the way. Only the zoom-in keeps its handle, in gameRoutine, so StopGameRoutine
 * cancels that one and the other routines run to their own end. LerpingCameraFunction and
 * StayAtPOsitionWithoutMOveFunction report through tempResult, which their routines set on
 * finishing. The drive ends by raising the game-over event.
 */
#include "game/shooting/main_camera_controller.h"

#include "game/play/ui_manager.h"

using engine::Camera;
using engine::NextFrame;
using engine::Routine;
using engine::Vector3;
using engine::Mathf::Lerp;

// Also ends the routines that StopGameRoutine cannot reach, such as Move and Drive.
void MainCameraController::OnDisable() { StopAllCoroutines(); }

void MainCameraController::StopGameRoutine() {
    if (gameRoutine.IsRunning()) StopCoroutine(gameRoutine);
}

void MainCameraController::ZoomCameraFunction(bool isSet) { gameRoutine = StartCoroutine(ZoomIn(isSet)); }

void MainCameraController::ZoomOutCameraFunction(float waitingTime) {
    // A zoom-in left running would write its own narrower view back over the wide one on its next
    // frame.
    StopGameRoutine();
    StartCoroutine(ZoomOut(waitingTime));
}

void MainCameraController::SetCameraPosition(engine::Transform* toTransform, const std::function<void(bool)>& isSet) {
    StartCoroutine(Move(engine::Ref<engine::Transform>(toTransform)));
    // Tells the caller that the move has been started, not that the camera has arrived.
    if (isSet) isSet(true);
}

bool MainCameraController::LerpingCameraFunction(Vector3 toPos) {
    StopGameRoutine();
    // Read before the drive starts, so the caller gets the outcome of earlier calls. This drive
    // sets it to true about four seconds later, for a later call to return.
    bool result = tempResult;
    StartCoroutine(Drive(toPos, true, [this](bool) { tempResult = true; }));
    return result;
}

bool MainCameraController::StayAtPOsitionWithoutMOveFunction() {
    StopGameRoutine();
    bool result = tempResult;
    StartCoroutine(Stay([this](bool done) { tempResult = done; }));
    return result;
}

void MainCameraController::CamSwitching(bool Is_CamState, bool Is_ScopeState) {
    if (_activeGun) _activeGun->SetActive(Is_CamState);
    if (UIManager* ui = UIManager::instanceRef; ui && ui->gameScope) ui->gameScope->SetActive(Is_ScopeState);
    // Only the renderer is switched; the HandsMesh object itself keeps its active state.
    if (HandsMesh)
        if (auto* hands = HandsMesh->GetComponentInChildren<engine::MeshRenderer>(true)) hands->SetEnabled(Is_CamState);
}

Routine MainCameraController::ZoomIn(bool isSet) {
    if (!isSet) co_return;
    CamSwitching(false, true);
    Camera* cam = Camera::main();
    if (!cam) co_return;
    float f = cam->fieldOfView;
    while (true) {
        // Looked up again after each wait, since the main camera may have changed or gone in the
        // meantime.
        cam = Camera::main();
        if (!cam) co_return;
        // The fixed degree can overshoot: from 20.5 toward 20 with a 0.02 s frame, f becomes
        // 19.49, which shows for one frame before this sets exactly 20.
        if (f <= _zoomInFOV) {
            cam->fieldOfView = _zoomInFOV;
            co_return;
        }
        // A whole degree a frame on top of the lerp, kept to two decimals.
        f = engine::Mathf::Round(Lerp(f, _zoomInFOV, engine::Time::DeltaTime()) * 100.0f) / 100.0f - 1.0f;
        // From 60 toward 20 with a 0.02 s frame, the lerp gives 59.2 and the camera gets 58.2.
        cam->fieldOfView = f;
        co_await NextFrame{};
    }
}

Routine MainCameraController::ZoomOut(float waitingTime) {
    // The view widens in one step. The wait only holds back a routine that awaits this one, as
    // Drive and Stay do.
    if (Camera* cam = Camera::main()) cam->fieldOfView = _zoomOutFOV;
    CamSwitching(true, false);
    co_await engine::WaitForSeconds{waitingTime};
}

Routine MainCameraController::Move(engine::Ref<engine::Transform> toTransform) {
    float t = 0.0f;
    while (toTransform) {
        engine::Transform& self = transform();
        // Lerps from the current position, not the starting one: the first pass, with t at 0,
        // moves nothing, and at 0.5 half of the remaining way is covered in one frame.
        self.SetPosition(Vector3::Lerp(self.Position(), toTransform->Position(), t));
        self.SetLocalEulerAngles(Vector3::Lerp(self.LocalEulerAngles(), toTransform->LocalEulerAngles(), t));
        co_await NextFrame{};
        t += engine::Time::DeltaTime();
        if (t >= 1.5f) co_return;
    }
}

Routine MainCameraController::Drive(Vector3 toPos, bool forward, std::function<void(bool)> completion) {
    // The drive ends 10 units along x from the requested point; toPos is a copy, so the caller's
    // vector is unchanged.
    toPos.x += 10.0f;
    StopGameRoutine();
    co_await ZoomOut(1.0f);
    // Without forward, only the zoom-out happens: no event is raised and completion is not called.
    if (!forward) co_return;
    float t = 0.0f;
    while (true) {
        transform().SetPosition(Vector3::Lerp(transform().Position(), toPos, t));
        co_await NextFrame{};
        t += engine::Time::DeltaTime();
        if (t >= 3.0f) break;
    }
    // Listeners added in code run first, then the calls stored with the component, then
    // completion, so tempResult is not yet updated while the listeners run.
    gameOverEvent.Raise(0.0f);
    engine::InvokePersistentCalls(gameOverEventCalls, engine::DataValue(0.0f), *this);
    if (completion) completion(true);
}

Routine MainCameraController::Stay(std::function<void(bool)> completion) {
    co_await ZoomOut(0.8f);
    if (_camRayCastPOsition) transform().SetPosition(_camRayCastPOsition->Position());
    // Called even when there was no position to jump to, so the waiting flag is still set.
    if (completion) completion(true);
}

void MainCameraController::Reflect(engine::TypeBuilder<MainCameraController>& t) {
    // The name gameOverEvent is bound to the stored call list, not to the member of that name.
    t.Field("gameOverEvent", &MainCameraController::gameOverEventCalls)
        .Field("_rayStartPOsition", &MainCameraController::_rayStartPOsition)
        .Field("_camIdlePOsition", &MainCameraController::_camIdlePOsition)
        .Field("_camRayCastPOsition", &MainCameraController::_camRayCastPOsition)
        .Field("_gunPositionForIdle", &MainCameraController::_gunPositionForIdle)
        .Field("target", &MainCameraController::target)
        .Field("_zoomInFOV", &MainCameraController::_zoomInFOV)
        .Field("_zoomOutFOV", &MainCameraController::_zoomOutFOV)
        .Field("weaponCamera", &MainCameraController::weaponCamera)
        .Field("currentGunType", &MainCameraController::currentGunType)
        .Field("cameraStartPos", &MainCameraController::cameraStartPos)
        .Field("_activeGun", &MainCameraController::_activeGun)
        .Field("currentState", &MainCameraController::currentState)
        .Field("Speed", &MainCameraController::Speed)
        .Field("tempResult", &MainCameraController::tempResult)
        .Field("HandsMesh", &MainCameraController::HandsMesh)
        .Method("ZoomCameraFunction", &MainCameraController::ZoomCameraFunction)
        .Method("ZoomOutCameraFunction", &MainCameraController::ZoomOutCameraFunction);
}
