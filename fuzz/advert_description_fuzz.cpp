// Fuzzing the advert descriptions the services server answers with: the input is read as each
// kind's description, the way the advertising SDK reads an answer before it loads the picture.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "services/ads/advert_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetQuiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (ads::AdKind kind : {ads::AdKind::Banner, ads::AdKind::Interstitial, ads::AdKind::Rewarded}) {
        std::string why;
        auto advert = ads::ReadAdvertDescription(text, kind, &why);
        // A description is read whole or refused with a reason, never half.
        if (advert.has_value() == !why.empty()) __builtin_trap();
        if (advert && (advert->title.empty() || advert->seconds < ads::kMinAdvertSeconds ||
                       advert->seconds > ads::kMaxAdvertSeconds))
            __builtin_trap();
    }
    (void)ads::IsAdvertUnitId(text);
    return 0;
}
