/*
 * Drives a session's engine at a fixed frame time, by script commands and then up to a frame
 * target. The commands run in file order. Waiting, stepping and shooting advance frames through
 * Step, which also records their times, while input commands only change the scripted input for
 * later frames to read. Queries such as dumps, clicks and preference reads answer with one JSON
 * line each on the output stream. A quit request from the game ends the script and the stepping
 * early.
 */
#include "app/headless_runner.h"

#include <algorithm>
#include <charconv>

#include "app/run_limits.h"
#include "app/shot_driver.h"
#include "app/state_dump.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace app {

HeadlessRunner::HeadlessRunner(Session& session, const Options& options, std::ostream& out)
    : session_(session), options_(options), out_(out), input_(session.Input()), times_(options.frameTimes) {}

int HeadlessRunner::Run(const Script* script) {
    engine::Engine& e = session_.Engine();
    if (script)
        for (const auto& c : script->commands) {
            Execute(c);
            if (e.QuitRequested()) break;
        }
    // The target counts frames from the clock's start, not from the script's end: with 300 frames
    // asked for and 120 used by the script, 180 more are stepped. If both limits are given, the
    // larger wins.
    long target = 0;
    if (options_.frames) target = *options_.frames;
    if (options_.seconds) target = std::max(target, FramesFor(*options_.seconds, options_.dt));
    // Five seconds is the default only for a run with neither script nor limit. A script without a
    // limit leaves the target at 0, so nothing is stepped after its last command.
    if (!script && !options_.frames && !options_.seconds) target = FramesFor(5.0, options_.dt);
    long done = static_cast<long>(e.GetClock().frameCount);
    if (target > done && !e.QuitRequested()) Step(target - done);
    times_.Print(out_);
    out_.flush();
    // Commands that fail report it in the output or the log and do not change the exit code.
    return 0;
}

void HeadlessRunner::Step(long frames) {
    engine::Engine& e = session_.Engine();
    // The quit request is tested before each frame, so one raised during a frame stops the rest of
    // the batch.
    for (long i = 0; i < frames && !e.QuitRequested(); ++i) times_.Step(e, options_.dt);
}

void HeadlessRunner::Execute(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait: Step(FramesFor(c.number, options_.dt)); break;
        case K::Frames: Step(static_cast<long>(c.number)); break;
        case K::TouchDown: input_.TouchDown(c.x, c.y, c.finger); break;
        case K::TouchMove: input_.TouchMove(c.x, c.y, c.finger); break;
        case K::TouchUp: input_.TouchUp(c.finger); break;
        case K::Key: {
            // An unknown key name is logged with its script line, and the script goes on.
            auto key = engine::ParseKeyCode(c.text);
            if (key)
                input_.Key(*key);
            else
                engine::Debug::LogError("key: unknown key name '" + c.text + "' (line " + std::to_string(c.line) + ")");
            break;
        }
        case K::Click: Click(c.text); break;
        case K::PrefSet: PrefSet(c.text, c.value); break;
        case K::PrefGet: PrefGet(c.text); break;
        case K::SceneLoad: session_.Engine().RequestLoad(c.text); break;
        case K::Dump: Dump(c.text); break;
        case K::Shoot: Shoot(c.text); break;
        case K::Screenshot: Screenshot(c.text); break;
    }
}

void HeadlessRunner::Screenshot(const std::string& path) {
    // Only a run that renders (SDL_VIDEODRIVER=offscreen) has a frame to save.
    if (engine::RenderModule::Of(session_.Engine()).Screenshot(path))
        engine::Debug::Log("screenshot: wrote " + path);
    else
        engine::Debug::Log("screenshot: no rendered frame (run with SDL_VIDEODRIVER=offscreen to render); " + path +
                           " not written");
}

void HeadlessRunner::Dump(const std::string& path) {
    engine::Engine& e = session_.Engine();
    if (path.empty()) {
        out_ << DumpState(e).ToJson() << '\n';
        return;
    }
    // A leading slash is optional, so "/A/B" is looked up as "A/B". The error line repeats the
    // path as the script wrote it.
    std::string p = path.front() == '/' ? path.substr(1) : path;
    engine::GameObject* go = e.FindByPath(p);
    if (!go) {
        engine::DataValue err = engine::DataValue::MakeObject();
        err.Set("object", engine::DataValue(path));
        err.Set("error", engine::DataValue("no such object"));
        out_ << err.ToJson() << '\n';
        return;
    }
    engine::DataValue d = DumpObject(*go);
    d.Set("frame", engine::DataValue(static_cast<long long>(e.GetClock().frameCount)));
    out_ << d.ToJson() << '\n';
}

void HeadlessRunner::PrefSet(const std::string& key, const std::string& value) {
    // Whole numbers are integers, other numbers floats, anything else text.
    int i = 0;
    auto [pi, ei] = std::from_chars(value.data(), value.data() + value.size(), i);
    // The number must use up the whole text: "12" is an integer, "12.5" stops at the point and is
    // tried as a float, "12abc" ends as text. A whole number too large for int, such as
    // 3000000000, also falls through to the float.
    if (ei == std::errc() && pi == value.data() + value.size()) {
        engine::PlayerPrefs::SetInt(key, i);
        return;
    }
    float f = 0;
    auto [pf, ef] = std::from_chars(value.data(), value.data() + value.size(), f);
    if (ef == std::errc() && pf == value.data() + value.size()) {
        engine::PlayerPrefs::SetFloat(key, f);
        return;
    }
    engine::PlayerPrefs::SetString(key, value);
}

void HeadlessRunner::PrefGet(const std::string& key) {
    engine::DataValue out = engine::DataValue::MakeObject();
    out.Set("key", engine::DataValue(key));
    // Keeps its default value when there is no store or no entry with this key, so a line is
    // printed either way.
    engine::DataValue value;
    if (auto* store = engine::PreferenceStore::Current())
        for (const auto& entry : store->Entries())
            if (entry.key == key) value = PrefValue(entry);
    out.Set("value", std::move(value));
    out_ << out.ToJson() << '\n';
}

void HeadlessRunner::Shoot(const std::string& path) {
    // The driver advances the game through Step, so the frames of a shot are timed and obey a quit
    // request like all others.
    ShotDriver driver(session_.Engine(), input_, [this] { Step(1); });
    out_ << driver.Shoot(path).ToJson() << '\n';
}

void HeadlessRunner::Click(const std::string& path) {
    // A real press and release at the element's centre: it fails where something covers it.
    engine::DataValue out = engine::DataValue::MakeObject();
    out.Set("click", engine::DataValue(path));
    engine::GameObject* go = session_.Engine().FindByPath(path.front() == '/' ? path.substr(1) : path);
    if (!go) {
        out.Set("clicked", engine::DataValue(false));
        out.Set("detail", engine::DataValue("no such object"));
    } else {
        engine::UiClickResult r = engine::EventSystem::Click(*go);
        out.Set("clicked", engine::DataValue(r.Ok()));
        out.Set("detail", engine::DataValue(r.Describe()));
    }
    out_ << out.ToJson() << '\n';
}

}  // namespace app
