/*
 * Times engine steps on the steady clock and condenses them into a median, a 95th percentile and a
 * worst value. Step appends to one list and, while the bullet flag is set, to a second; Print
 * summarizes both. When disabled, Step only forwards to the engine and Print writes nothing.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/prefs/prefs.h"

namespace app {
namespace {
// A finishing shot raises the flag for its whole flight, while the close-up cameras ride it.
bool BulletCameraRiding() { return engine::PlayerPrefs::GetInt("FinalBulletShot") == 1; }
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
}  // namespace

void FrameTimes::Step(engine::Engine& e, float dt) {
    if (!enabled_) {
        e.Step(dt);
        return;
    }
    auto start = std::chrono::steady_clock::now();
    e.Step(dt);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    all_.push_back(ms);
    // The flag is read after the step, so the frame that raises it is counted and the frame that
    // clears it is not.
    if (BulletCameraRiding()) bullet_.push_back(ms);
}

// The list is taken by value because sorting would otherwise disturb the recorded frame order.
FrameTimes::Summary FrameTimes::Summarize(std::vector<double> ms) {
    Summary s;
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    s.median = ms[ms.size() / 2];
    // With 100 samples this picks index 95, with 10 it picks index 9.
    s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    s.worst = ms.back();
    return s;
}

void FrameTimes::Print(std::ostream& out) const {
    if (!enabled_) return;
    Summary a = Summarize(all_), b = Summarize(bullet_);
    out << "{\"frames\":" << all_.size() << ",\"median_ms\":" << Number(a.median) << ",\"p95_ms\":" << Number(a.p95)
        << ",\"worst_ms\":" << Number(a.worst) << ",\"bullet_frames\":" << bullet_.size()
        << ",\"bullet_median_ms\":" << Number(b.median) << "}\n";
}

}  // namespace app
