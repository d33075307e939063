#pragma once
// The SDK's per-engine state: the events waiting for the next frame and the overlay that shows
// its adverts, made on first use and kept across scene loads.

#include <functional>

namespace ads {

class AdvertOverlay;

// Runs work in the next frame's update, on the main thread; dropped when there is no engine.
void PostLater(std::function<void()> work);
// The current engine's overlay, made when missing; null without an engine.
AdvertOverlay* Overlay();
// The overlay if one has been made and is still there: for taking things down.
AdvertOverlay* ExistingOverlay();

}  // namespace ads
