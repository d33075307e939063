/*
 * Stores generated payloads as files that prove themselves on reading. Write puts a header of
 * magic, key, length and checksum before the payload; Read checks them in that order after the
 * size and returns nothing at the first mismatch, so the caller generates the asset again.
 * CacheWriter and CacheReader lay out the payload itself, and must put and get the same types in
 * the same order.
 */
#include "platform/app/asset_cache.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/app/application.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'S', 'A', 'C', 'A', 'C', 'H', 'E', '1'};

// Written to disk as it lies in memory, so the field order and sizes are the file format.
struct Header {
    char magic[8];
    uint64_t key;
    uint64_t length;
    uint64_t checksum;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Multiplication carries changes upward only; the shift brings the high bits back down so they
// affect later rounds.
uint64_t Mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    return h ^ (h >> 32);
}

void Reject(const std::string& path, const char* why) {
    Debug::Log("cache: " + path + ": " + why + "; making it again");
}

}  // namespace

CacheKey& CacheKey::Add(std::string_view text) {
    // FNV-1a, with the length first so that ("ab", "c") and ("a", "bc") differ.
    Add(static_cast<int64_t>(text.size()));
    for (char c : text) hash_ = (hash_ ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return *this;
}

CacheKey& CacheKey::Add(int64_t number) {
    auto u = static_cast<uint64_t>(number);
    // Fed low byte first by shifting, so the key does not depend on the machine's byte order.
    for (int i = 0; i < 8; ++i) hash_ = (hash_ ^ ((u >> (8 * i)) & 0xFF)) * 1099511628211ull;
    return *this;
}

uint64_t CacheChecksum(const uint8_t* data, size_t size) {
    // Four lanes, so the multiplies of neighbouring words overlap: megabytes in about a millisecond.
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, data + i + 8 * static_cast<size_t>(k), 8);
            lane[k] = Mix(lane[k], w);
        }
    // The size is mixed in along with the lanes, then the tail goes byte by byte: 70 bytes make
    // two rounds of 32 and 6 single steps.
    uint64_t h = Mix(Mix(Mix(Mix(size, lane[0]), lane[1]), lane[2]), lane[3]);
    for (; i < size; ++i) h = Mix(h, data[i]);
    return h;
}

std::string AssetCache::Folder() { return Application::PersistentDataPath() + "/cache/"; }

std::optional<std::vector<uint8_t>> AssetCache::Read(const std::string& name, uint64_t key) {
    std::string path = Folder() + name;
    std::string bytes, why;
    if (!ReadWholeFile(path, kMaxCacheFileBytes, bytes, why)) {
        // Compares with the exact text ReadWholeFile gives; if that wording changes, ordinary
        // misses start being logged.
        if (why != "no such file") Reject(path, why.c_str());
        return std::nullopt;
    }
    Header h{};
    if (bytes.size() < sizeof h) {
        Reject(path, "truncated header");
        return std::nullopt;
    }
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
        Reject(path, "not a cache file");
        return std::nullopt;
    }
    // Checked before the checksum, so an outdated file is turned away without hashing its payload.
    if (h.key != key) {
        Reject(path, "made from other inputs");
        return std::nullopt;
    }
    // Cannot wrap below zero, since the header's size was checked above.
    const uint64_t length = bytes.size() - sizeof h;
    if (length != h.length) {
        Reject(path, length < h.length ? "truncated" : "longer than its header says");
        return std::nullopt;
    }
    std::vector<uint8_t> payload(bytes.begin() + sizeof h, bytes.end());
    if (CacheChecksum(payload.data(), payload.size()) != h.checksum) {
        Reject(path, "damaged (checksum)");
        return std::nullopt;
    }
    return payload;
}

bool AssetCache::Write(const std::string& name, uint64_t key, const std::vector<uint8_t>& payload) {
    static std::atomic<int> serial{0};
    std::string folder = Folder(), path = folder + name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Unique per process and call, so two writers never share a temporary file.
    std::string temp = path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.length = payload.size();
    h.checksum = CacheChecksum(payload.data(), payload.size());
    bool ok = false;
    if (File f{std::fopen(temp.c_str(), "wb")}) {
        ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
             (payload.empty() || std::fwrite(payload.data(), 1, payload.size(), f.get()) == payload.size());
        // Buffered bytes may fail to reach the disk only at closing, so that result counts too.
        // fclose stands first so it runs even after a failed write, and release keeps the deleter
        // from closing twice.
        ok = std::fclose(f.release()) == 0 && ok;
    }
    // The temporary file is in the same folder, so this is a plain replacement on one file system.
    // It also resets ec, so an earlier folder error matters only if opening the file failed.
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        Debug::Log("cache: cannot write " + path);
        return false;
    }
    return true;
}

CacheWriter& CacheWriter::PutString(const std::string& text) {
    Put(static_cast<uint64_t>(text.size()));
    Append(text.data(), text.size());
    return *this;
}

void CacheWriter::Append(const void* data, size_t size) {
    // An empty vector's data may be null, which memcpy must not be given.
    if (size == 0) return;
    size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(bytes_.data() + at, data, size);
}

bool CacheReader::Take(size_t n) {
    // Compared with what is left, not as at_ + n, which could overflow on a damaged length.
    if (!ok_ || n > bytes_.size() - at_) return Fail();
    at_ += n;
    return true;
}

bool CacheReader::GetString(std::string& text) {
    uint64_t n = 0;
    // Take has already moved past the text, which is why the copy starts at at_ - n.
    if (!Get(n) || !Take(n)) return Fail();
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_ - n), n);
    return true;
}

}  // namespace engine
