// Fuzzing the way a preference value travels: the input is a key and a value (split at the
// first newline; the first byte picks integer, float or text) written to the store, committed
// to SQLite, read back by a second store, printed as the runner's dump and `pref get` print
// it, and that JSON read again.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/state_dump.h"
#include "fuzz_file.h"
#include "platform/prefs/prefs.h"

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t split = text.find('\n');
    const std::string key = text.substr(0, split);
    const std::string value = split == std::string::npos ? "" : text.substr(split + 1);
    const std::string db = (fuzz::ScratchDir() / "prefs.db").string();
    {
        engine::PreferenceStore store(db);
        store.DeleteAll();
        switch (data[0] % 3) {
            case 0: {
                int i = 0;
                std::memcpy(&i, value.data(), std::min(value.size(), sizeof i));
                store.SetInt(key, i);
                break;
            }
            case 1: {
                float f = 0;
                std::memcpy(&f, value.data(), std::min(value.size(), sizeof f));
                store.SetFloat(key, f);
                break;
            }
            default: store.SetString(key, value); break;
        }
        store.Commit();
    }
    engine::PreferenceStore again(db);
    engine::DataValue prefs = engine::DataValue::MakeObject();
    for (const auto& e : again.Entries()) {
        engine::DataValue line = engine::DataValue::MakeObject();
        line.Set("key", engine::DataValue(e.key));
        line.Set("value", app::PrefValue(e));
        std::string error;
        engine::DataValue::Parse(line.ToJson(), &error);
        Check(error.empty());
        prefs.Set(e.key, app::PrefValue(e));
    }
    std::string error;
    engine::DataValue back = engine::DataValue::Parse(prefs.ToJson(), &error);
    Check(error.empty() && back.IsObject());
    return 0;
}
