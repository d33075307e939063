#pragma once
// A promoted app's picture fetched into the data folder: written under a temporary name beside
// its file and put in place only once it is whole and decodes as a PNG or JPEG within the
// picture caps, so a half-written file, an error page or a bomb never takes the name.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ui.h"

namespace Promo {

// The temporary name a download is written under.
std::string PartialPath(const std::string& path);

// Fetches url into path (a full path); done gets the picture, as decoded to check it, once it
// is in place, or null with one log line naming the address and the fault. done runs on the
// main thread.
void DownloadPicture(const std::string& url, const std::string& path,
                     std::function<void(std::shared_ptr<const engine::Picture>)> done);
// The same for a caller that only needs the file: done(true) once it is in place.
void DownloadPicture(const std::string& url, const std::string& path, std::function<void(bool ok)> done);

}  // namespace Promo
