// The preference store's cost per frame: writes that end in one commit, and reads.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a scratch folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore() : dir_(fs::temp_directory_path() / ("prefs_bench_" + std::to_string(getpid()))) {
        fs::remove_all(dir_);
        store_ = std::make_unique<engine::PreferenceStore>((dir_ / "prefs.db").string());
    }
    ~ScratchStore() {
        store_.reset();
        fs::remove_all(dir_);
    }
    engine::PreferenceStore& operator*() { return *store_; }

private:
    fs::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int n = 0; n < count; ++n) keys.push_back("player.stat." + std::to_string(n));
    return keys;
}

// Frames paced by the writer thread take a few milliseconds each, so the count is fixed.
constexpr int kFrames = 1000;

// Times each frame alone (manual time), after the writer thread has committed the last one,
// as at any real frame rate: the frame pays its writes and the hand-over, the writer the SQL.
// The wait yields rather than sleeps, as a main thread stays busy between frame ends, and
// lasts a little past the commit so the writer is back waiting, as long before a real frame.
template <typename Frame>
void TimeFrames(benchmark::State& state, engine::PreferenceStore& s, Frame frame) {
    int n = 0;
    uint64_t ticket = 0;
    for (auto _ : state) {
        while (s.CommittedTicket() < ticket) std::this_thread::yield();
        for (auto idle = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
             std::chrono::steady_clock::now() < idle;)
            std::this_thread::yield();
        auto start = std::chrono::steady_clock::now();
        ticket = frame(++n);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

// 10 keys written, of which `changed` get a new value.
void WriteFrame(engine::PreferenceStore& s, const std::vector<std::string>& keys, int changed, int frame) {
    for (int n = 0; n < 10; ++n) s.SetInt(keys[n], n < changed ? frame : 7);
}

// One frame writing 10 keys, of which `changed` get a new value, then the frame-end commit
// (the hand-over to the writer) or, with wait, a commit that waits for it (Save, pause, quit).
void BM_FrameCommit(benchmark::State& state, bool wait) {
    const int changed = static_cast<int>(state.range(0));
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(10);
    for (const std::string& k : MakeKeys(500)) s.SetInt(k, 1);
    s.Commit();
    TimeFrames(state, s, [&](int frame) {
        WriteFrame(s, keys, changed, frame);
        if (!wait) return s.CommitInBackground();
        s.Commit();
        return s.CommittedTicket();
    });
    // Items are changed keys, so the rate reads as keys committed per second.
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK_CAPTURE(BM_FrameCommit, handed_over, false)->Arg(0)->Arg(1)->Arg(5)->Arg(10)->UseManualTime()->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FrameCommit, waiting, true)->Arg(1)->Arg(10)->UseManualTime()->Iterations(kFrames);

// The same frame with mixed value types: ints, floats and a text.
void BM_FrameCommitMixed(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(10);
    TimeFrames(state, s, [&](int frame) {
        s.SetInt(keys[0], frame);
        s.SetFloat(keys[1], static_cast<float>(frame) * 0.5f);
        s.SetString(keys[2], "level " + std::to_string(frame));
        s.SetInt(keys[3], frame * 3);
        s.SetFloat(keys[4], static_cast<float>(frame));
        for (int n = 5; n < 10; ++n) s.SetInt(keys[n], n);
        return s.CommitInBackground();
    });
}
BENCHMARK(BM_FrameCommitMixed)->UseManualTime()->Iterations(kFrames);

// Frames back to back, the writer committing alongside: the hand-over under contention.
void BM_FrameCommitBackToBack(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(10);
    int frame = 0;
    for (auto _ : state) {
        WriteFrame(s, keys, 1, ++frame);
        s.CommitInBackground();
    }
}
BENCHMARK(BM_FrameCommitBackToBack);

void BM_GetInt(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(500);
    for (size_t n = 0; n < keys.size(); ++n) s.SetInt(keys[n], static_cast<int>(n));
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetInt(keys[n]));
        n = (n + 1) % keys.size();
    }
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(500);
    for (const std::string& k : keys) s.SetString(k, "a value of some length");
    size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.GetString(keys[n]));
        n = (n + 1) % keys.size();
    }
}
BENCHMARK(BM_GetString);

void BM_PlayerPrefsGetIntMissing(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore::SetCurrent(&*scratch);
    const std::string key = "never.written";
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt(key, 3));
    engine::PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_PlayerPrefsGetIntMissing);

}  // namespace
