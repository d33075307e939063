// Opening the store file: a damaged one moves aside for a fresh store, an unusable path stays in memory.

#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/prefs_internal.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Builds a store from a file path and ends in one of three states: the database opened and loaded,
// a damaged file renamed out of the way with an empty one in its place, or no database at all. An
// attempt opens, loads and settles the database before starting the writer, so a writer exists
// only after a successful load. The damaged flag of the error, together with whether the file
// existed beforehand, decides between renaming and staying in memory. Problems are gathered into
// one text that is logged once at the end.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a name in use.
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves path and its -wal and -shm companions to path.corrupt-<time stamp>[-n]; returns the
// new name of the main file, or empty with why set.
std::string MoveAside(const std::string& path, std::string& why) {
    std::string base = path + ".corrupt-" + TimeStamp();
    std::string aside = base;
    // All three names must be free, or a rename could replace an earlier copy. Two moves within
    // the same second give the plain stamp first and then the stamp with -1.
    for (int n = 1; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        // SQLite finds these files by the main file's name plus the suffix, so they must take the
        // new name too.
        if (Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

}  // namespace

using detail::OpenError;

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    // Whatever goes wrong below ends in a working store: on disk if possible, in memory if not.
    std::string line;
    try {
        std::error_code ec;
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        // Noted before the attempt, because opening creates a missing file.
        bool existed = Exists(path_);

        auto attempt = [this](OpenError& err, size_t& skipped) {
            db_ = std::make_unique<Database>();
            values_.clear();
            if (db_->Open(path_, err) && db_->Load(values_, skipped, err)) {
                db_->Settle(path_);
                writer_ = std::make_unique<Writer>(*db_);
                return true;
            }
            // Closes the connection before the file may be renamed, and leaves db_ null, which
            // IsPersistent reports as memory only.
            db_.reset();
            return false;
        };

        OpenError err;
        size_t skipped = 0;
        if (attempt(err, skipped)) {
            if (db_->readOnly)
                line = "prefs: progress cannot be saved: " + path_ +
                       " is read-only (saving again as soon as it can be written)";
            else if (skipped > 0)
                line = "prefs: skipped " + std::to_string(skipped) + " malformed row(s) in " + path_;
        } else if (!existed || !err.damaged) {
            // ec still holds the result of create_directories here; a folder that could not be
            // made explains more than SQLite's message.
            if (ec)
                err.what = "cannot create folder " + parent.string() + ": " + ec.message();
            else if (fs::is_directory(path_, ec))
                err.what = "it is a folder";
            line = "prefs: cannot open " + path_ + " (" + err.what + "); keeping preferences in memory only";
        } else {
            std::string why;
            std::string aside = MoveAside(path_, why);
            line = "prefs: " + path_ + " is damaged (" + err.what + "); ";
            if (aside.empty()) {
                line += "cannot move it aside (" + why + "); keeping preferences in memory only";
            } else {
                OpenError fresh;
                skipped = 0;
                line += "moved it to " + aside;
                if (attempt(fresh, skipped))
                    line += " and started an empty store";
                else
                    line += " but cannot create a new store (" + fresh.what + "); keeping preferences in memory only";
            }
        }
    } catch (const std::exception& e) {
        // The writer holds a reference to the database, so it has to go first.
        writer_.reset();
        db_.reset();
        values_.clear();
        line = "prefs: cannot open " + path_ + " (" + e.what() + "); keeping preferences in memory only";
    }
    if (!line.empty()) Debug::LogError(line);
}

}  // namespace engine
