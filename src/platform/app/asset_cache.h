#pragma once
// Generated assets (sprite pages, surface textures, synthesized clips) kept between runs in the
// data folder's cache, so a start reads them instead of drawing them again. Each file is one
// payload behind a header naming its key, its length and a checksum of its bytes; a file is
// written beside its place and renamed into it, so a reader sees the old file or the new one.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// What a generator made its asset from (its version, parameters, definition text, sizes),
// hashed: the cached file is used only under the same key.
class CacheKey {
public:
    CacheKey& Add(std::string_view text);
    CacheKey& Add(int64_t number);
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

// A 64-bit checksum of bytes, eight at a time.
uint64_t CacheChecksum(const uint8_t* data, size_t size);

class AssetCache {
public:
    // Application::PersistentDataPath() + "/cache/".
    static std::string Folder();
    // The payload of Folder() + name when its header carries this key and its bytes are whole.
    // A file that is there but damaged, truncated or made under another key gives nothing and
    // one log line naming it; a missing file gives nothing quietly.
    static std::optional<std::vector<uint8_t>> Read(const std::string& name, uint64_t key);
    // False, with one log line, when the file cannot be written; the cache is then only slower.
    static bool Write(const std::string& name, uint64_t key, const std::vector<uint8_t>& payload);
};

// Appends plain values and arrays of them to a payload.
class CacheWriter {
public:
    template <class T>
    CacheWriter& Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Append(&value, sizeof(T));
        return *this;
    }
    template <class T>
    CacheWriter& PutArray(const std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        Put(static_cast<uint64_t>(values.size()));
        Append(values.data(), values.size() * sizeof(T));
        return *this;
    }
    CacheWriter& PutString(const std::string& text);
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    void Append(const void* data, size_t size);
    std::vector<uint8_t> bytes_;
};

// Reads back what a CacheWriter wrote; every read fails once one has run past the end.
class CacheReader {
public:
    explicit CacheReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (!Take(sizeof(T))) return false;
        std::memcpy(&value, bytes_.data() + at_ - sizeof(T), sizeof(T));
        return true;
    }
    template <class T>
    bool GetArray(std::vector<T>& values) {
        static_assert(std::is_trivially_copyable_v<T>);
        uint64_t n = 0;
        if (!Get(n) || n > (bytes_.size() - at_) / sizeof(T) || !Take(n * sizeof(T))) return Fail();
        values.resize(n);
        std::memcpy(values.data(), bytes_.data() + at_ - n * sizeof(T), n * sizeof(T));
        return true;
    }
    bool GetString(std::string& text);
    // True when everything was read and nothing is left over.
    bool Done() const { return ok_ && at_ == bytes_.size(); }

private:
    bool Take(size_t n);
    bool Fail() { return ok_ = false; }
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace engine
