// Fuzzing the services' local save record: the input is a save file's text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/core.h"
#include "services/game_data_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetQuiet(true);
    GameData record;
    std::string why;
    (void)ReadGameData(std::string(reinterpret_cast<const char*>(data), size), record, why);
    return 0;
}
