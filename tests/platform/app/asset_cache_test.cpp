// The asset cache: what it hands back, and how it refuses damaged, truncated and stale files.

#include <fstream>

#include "cache_fixture.h"
#include "hostile_files.h"
#include "platform/core/file_read.h"

namespace {

using engine::AssetCache;
using engine::CacheKey;
using engine::CacheReader;
using engine::CacheWriter;

// The bytes depend only on the index, so two calls with the same size give equal payloads and a
// test need not keep the first. They run 7, 138, 13 (269 cut to a byte) and so on, repeating only
// after 256, so a shifted or swapped block would not compare equal.
std::vector<uint8_t> Payload(size_t size) {
    std::vector<uint8_t> p(size);
    for (size_t i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(i * 131 + 7);
    return p;
}

using AssetCacheTest = CacheFolderTest;

TEST_F(AssetCacheTest, APayloadComesBackUnderItsKeyAndNotUnderAnother) {
    uint64_t key = CacheKey().Add("gen").Add(3).Value();
    // Sizes around the checksum's 32-byte blocks, and none at all.
    for (size_t size : {size_t{0}, size_t{1}, size_t{31}, size_t{32}, size_t{33}, size_t{100000}}) {
        // Each size goes to the same name under the same key, so the read must return the latest
        // write and not a longer one left from before.
        ASSERT_TRUE(AssetCache::Write("round.bin", key, Payload(size)));
        auto back = AssetCache::Read("round.bin", key);
        ASSERT_TRUE(back.has_value()) << size;
        EXPECT_EQ(*back, Payload(size)) << size;
    }
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(AssetCache::Read("missing.bin", key)) << "a missing file is quietly nothing";
    EXPECT_TRUE(lines.empty());
    // Differs from the written key only in its last input, 4 for 3. Unlike the missing file above,
    // a file is there, so the refusal is logged.
    EXPECT_FALSE(AssetCache::Read("round.bin", CacheKey().Add("gen").Add(4).Value()));
    ASSERT_EQ(LinesNaming("round.bin").size(), 1u) << "a stale file is named once";
    // Nothing of the temporary files is left beside the cache.
    int files = 0;
    // Six writes went to one name, so a count above 1 means a write left something behind.
    for (const auto& e : std::filesystem::directory_iterator(AssetCache::Folder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(AssetCacheTest, KeysTellTheirInputsApart) {
    // Adds the arguments from left to right, so the order and type of the arguments are what the
    // key sees.
    auto k = [](auto... parts) {
        CacheKey key;
        (key.Add(parts), ...);
        return key.Value();
    };
    EXPECT_EQ(k(std::string_view("ab"), int64_t{1}), k(std::string_view("ab"), int64_t{1}));
    // Both pairs join to "abc", so the key must also take in where each string ends.
    EXPECT_NE(k(std::string_view("ab"), std::string_view("c")), k(std::string_view("a"), std::string_view("bc")));
    EXPECT_NE(k(int64_t{1}, int64_t{2}), k(int64_t{2}, int64_t{1}));
    // 256 and 1 hold the same byte values in different places, so a key that ignored a byte's
    // position would confuse them.
    EXPECT_NE(k(int64_t{256}), k(int64_t{1}));
}

TEST_F(AssetCacheTest, ADamagedOrCutFileIsRefusedWithOneLineNamingIt) {
    uint64_t key = CacheKey().Add("gen").Value();
    struct Case {
        const char* what;
        size_t size;
        void (*spoil)(std::string& bytes);
    };
    const Case cases[] = {
        {"a flipped payload byte", 5000, [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
        {"a flipped last byte", 5000, [](std::string& b) { b.back() ^= 0x01; }},
        {"cut inside the payload", 5000, [](std::string& b) { b.resize(b.size() - 100); }},
        {"cut inside the header", 5000, [](std::string& b) { b.resize(10); }},
        {"bytes added", 5000, [](std::string& b) { b += "tail"; }},
        {"another file's magic", 64, [](std::string& b) { b[0] = 'X'; }},
        {"an empty file", 64, [](std::string& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // A good file is written again for each case, so one case's damage never carries into the
        // next.
        ASSERT_TRUE(AssetCache::Write("spoilt.bin", key, Payload(c.size)));
        std::string bytes;
        {
            // The inner scope closes this stream before the same file is opened for writing.
            std::ifstream in(CachePath("spoilt.bin"), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        c.spoil(bytes);
        // The temporary stream is flushed and closed at the end of this statement, so Read sees
        // the whole spoilt file.
        std::ofstream(CachePath("spoilt.bin"), std::ios::binary | std::ios::trunc) << bytes;
        lines.clear();
        EXPECT_FALSE(AssetCache::Read("spoilt.bin", key)) << c.what;
        EXPECT_EQ(LinesNaming("spoilt.bin").size(), 1u) << c.what;
        // With the check above, this proves that the one line naming the file is the only line of
        // any kind.
        EXPECT_EQ(lines.size(), 1u) << c.what;
    }
}

TEST_F(AssetCacheTest, ASpecialFileInACacheFilesPlaceIsRefusedWithOneLineAndMadeAgain) {
    using namespace testing_support;
    uint64_t key = CacheKey().Add("gen").Value();
    // Each text must appear in the logged line, so the refusal has to give the right cause. The
    // sparse file is one byte over the limit.
    const std::pair<Placement, const char*> cases[] = {
        {Fifo(), "a FIFO, not a regular file"},
        {LinkToDevZero(), "a character device, not a regular file"},
        {Sparse(engine::kMaxCacheFileBytes + 1), "larger than the 256 MiB allowed"},
    };
    for (const auto& [put, mustMention] : cases) {
        // On the first pass nothing has been written yet, so the folder may not exist.
        std::filesystem::create_directories(AssetCache::Folder());
        put.make(CachePath("special.bin").string());
        lines.clear();
        EXPECT_FALSE(AssetCache::Read("special.bin", key)) << put.what;
        ASSERT_EQ(LinesNaming("special.bin").size(), 1u) << put.what;
        EXPECT_NE(lines[0].find(mustMention), std::string::npos) << put.what << ": " << lines[0];
        // Writing puts a regular file in its place, which reads back.
        ASSERT_TRUE(AssetCache::Write("special.bin", key, Payload(100))) << put.what;
        EXPECT_TRUE(AssetCache::Read("special.bin", key)) << put.what;
    }
}

TEST_F(AssetCacheTest, AWriterAndAReaderAgreeAndAShortPayloadFailsToRead) {
    CacheWriter out;
    out.Put(int32_t{-5}).PutString("name").PutArray(std::vector<float>{1.5f, -2.0f}).Put(uint8_t{9});
    std::vector<uint8_t> bytes = out.Bytes();
    CacheReader in(bytes);
    int32_t i = 0;
    std::string s;
    std::vector<float> f;
    uint8_t b = 0;
    // The reads must follow the order and types of the writes, and && keeps that order and stops
    // at the first failure.
    EXPECT_TRUE(in.Get(i) && in.GetString(s) && in.GetArray(f) && in.Get(b));
    EXPECT_TRUE(in.Done());
    EXPECT_EQ(i, -5);
    EXPECT_EQ(s, "name");
    EXPECT_EQ(f, (std::vector<float>{1.5f, -2.0f}));
    EXPECT_EQ(b, 9);

    // The last value written is the uint8_t, so the cut reaches only the final Get.
    bytes.pop_back();
    CacheReader cut(bytes);
    EXPECT_FALSE(cut.Get(i) && cut.GetString(s) && cut.GetArray(f) && cut.Get(b));
    EXPECT_FALSE(cut.Done());
    // An array length larger than what follows is refused, not allocated.
    CacheWriter liar;
    // Stands where an array's length would be, with nothing after it. As floats it would claim
    // 2^62 bytes, which still fits in 64 bits, so the refusal cannot hang on overflow.
    liar.Put(uint64_t{1} << 60);
    CacheReader lie(liar.Bytes());
    EXPECT_FALSE(lie.GetArray(f));
}

}  // namespace
