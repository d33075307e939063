// The preference store's cost per frame: writes that end in one commit, and reads.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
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

// One frame writing 10 keys, of which `changed` get a new value, then the frame-end commit.
void BM_FrameCommit(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(10);
    for (const std::string& k : MakeKeys(500)) s.SetInt(k, 1);
    s.Commit();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int n = 0; n < 10; ++n) s.SetInt(keys[n], n < changed ? frame : 7);
        s.Commit();
    }
    // Items are changed keys, so the rate reads as keys committed per second.
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_FrameCommit)->Arg(0)->Arg(1)->Arg(5)->Arg(10);

// The same frame with mixed value types: ints, floats and a text.
void BM_FrameCommitMixed(benchmark::State& state) {
    ScratchStore scratch;
    engine::PreferenceStore& s = *scratch;
    std::vector<std::string> keys = MakeKeys(10);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        s.SetInt(keys[0], frame);
        s.SetFloat(keys[1], static_cast<float>(frame) * 0.5f);
        s.SetString(keys[2], "level " + std::to_string(frame));
        s.SetInt(keys[3], frame * 3);
        s.SetFloat(keys[4], static_cast<float>(frame));
        for (int n = 5; n < 10; ++n) s.SetInt(keys[n], n);
        s.Commit();
    }
}
BENCHMARK(BM_FrameCommitMixed);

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
