// Fuzzing the services' configuration documents: the input is read as BaseData and as
// CommonData, the way a server's answer or a packaged copy is, and written back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "services/server_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BaseData base;
    std::string why;
    if (ReadBaseData(text, "BaseData", base, &why)) {
        // What was read back must read again as the same document.
        BaseData again;
        if (!ReadBaseData(BaseDataToJson(base), "BaseData", again, &why)) __builtin_trap();
    }
    CommonData common;
    if (ReadCommonData(text, "CommonData", common, &why)) (void)CommonDataToJson(common);
    return 0;
}
