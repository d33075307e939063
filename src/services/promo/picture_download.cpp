/*
 * Downloads a picture to a temporary file, decodes it as a check and only then renames it to its
 * final path. Each failure after the request is sent goes through Fail, which removes the
 * temporary file, logs and reports null. The overload with a bool callback wraps the one that
 * hands over the decoded picture.
 */
#include "services/promo/picture_download.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/core.h"
#include "platform/net/net.h"
#include "platform/ui/ui.h"
#include "services/services_address.h"

namespace Promo {

namespace {

constexpr float kPictureTimeoutSeconds = 20.0f;

using PictureArrival = std::function<void(std::shared_ptr<const engine::Picture>)>;

// The partial file is removed before done runs, so a callback that starts the same download again
// does not lose its new file. An error from the removal is ignored, as there may be no file yet.
void Fail(const std::string& url, const std::string& partial, const std::string& why, const PictureArrival& done) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    engine::Debug::LogError("picture " + url + ": " + why);
    done(nullptr);
}

}  // namespace

std::string PartialPath(const std::string& path) { return path + ".part"; }

void DownloadPicture(const std::string& url, const std::string& path, PictureArrival done) {
    // Addresses are fetched as published: an https one stays https.
    const std::string address = ServicesAddress::Resolve(url);
    const std::string partial = PartialPath(path);
    // No request has been made here, so done runs before DownloadPicture returns; callers must
    // have their state set by then.
    if (address.empty()) {
        engine::Debug::LogError("picture '" + url + "': no address to fetch it from");
        done(nullptr);
        return;
    }
    engine::HttpRequest request;
    request.url = address;
    request.downloadPath = partial;
    request.maxBytes = engine::kMaxPictureFileBytes;
    request.totalTimeoutSeconds = kPictureTimeoutSeconds;
    engine::Http::Send(std::move(request), [address, path, partial, done = std::move(done)](const engine::HttpResponse& r) {
        if (!r.ok) return Fail(address, partial, r.error, done);
        std::string why;
        // Decoding happens under the temporary name, so a reply that is no picture leaves the file
        // at path untouched.
        std::shared_ptr<const engine::Picture> picture = engine::LoadPicture(partial, why);
        if (!picture) return Fail(address, partial, why, done);
        std::error_code error;
        std::filesystem::rename(partial, path, error);
        if (error) return Fail(address, partial, "cannot be put in place: " + error.message(), done);
        done(std::move(picture));
    });
}

void DownloadPicture(const std::string& url, const std::string& path, std::function<void(bool ok)> done) {
    // Naming PictureArrival selects the other overload; a null picture becomes false.
    DownloadPicture(url, path, PictureArrival([done = std::move(done)](std::shared_ptr<const engine::Picture> p) {
                        done(p != nullptr);
                    }));
}

}  // namespace Promo
