#pragma once
// What the advert routes serve, set through the control path: whether adverts are in stock,
// how long a rewarded video plays and how long an interstitial holds back its close button.

#include <atomic>

struct AdvertStock {
    std::atomic<bool> available{true};
    std::atomic<double> videoSeconds{15.0};
    std::atomic<double> closeAfterSeconds{3.0};
};
