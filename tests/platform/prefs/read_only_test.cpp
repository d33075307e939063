#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

#include "prefs_fixture.h"

using namespace engine;
using prefs_test::PrefsTest;

namespace fs = std::filesystem;

namespace {

// Root writes through a file's permissions by CAP_DAC_OVERRIDE; taking it out of this thread's
// effective set (threads started later inherit that) makes a 0444 file read-only for root too.
bool SetDacOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const uint32_t bit = 1u << CAP_DAC_OVERRIDE;
    if (on)
        data[0].effective |= data[0].permitted & bit;
    else
        data[0].effective &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool CanWrite(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

class ReadOnlyFile : public PrefsTest {
protected:
    void TearDown() override {
        SetDacOverride(true);
        PrefsTest::TearDown();
    }
    // Makes the store file read-only for this process; false when nothing can make it so.
    bool MakeReadOnly() {
        fs::permissions(DbPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (geteuid() == 0) SetDacOverride(false);
        return !CanWrite(DbPath());
    }
    void MakeWritable() {
        fs::permissions(DbPath(), fs::perms::owner_write, fs::perm_options::add);
    }
};

TEST_F(ReadOnlyFile, SaysOnceThatProgressCannotBeSavedAndSavesOnceItCanBeWritten) {
    {
        PreferenceStore s(DbPath());
        s.SetInt("Cashadded", 100);
    }
    if (!MakeReadOnly()) GTEST_SKIP() << "a file's permissions do not stop this process writing it";

    PreferenceStore s(DbPath());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress cannot be saved: " + DbPath() + " is read-only"), std::string::npos) << errors[0];
    EXPECT_TRUE(s.IsPersistent());
    EXPECT_EQ(s.GetInt("Cashadded"), 100) << "what the file holds still loads";

    for (int n = 1; n <= 3; ++n) {
        s.SetInt("Cashadded", 100 + n);
        s.Commit();
    }
    EXPECT_EQ(errors.size(), 1u) << errors.back();
    EXPECT_EQ(s.DirtyCount(), 1u);
    EXPECT_EQ(s.CommitCount(), 0u);

    MakeWritable();
    // Nothing new to write: what was held lands by itself (the writer may get there first).
    s.Commit();
    EXPECT_EQ(s.DirtyCount(), 0u);
    EXPECT_EQ(errors.size(), 1u) << errors.back();
    s.SetInt("Stars", 3);
    s.Commit();
    EXPECT_EQ(s.DirtyCount(), 0u);
    PreferenceStore reread(DbPath());
    EXPECT_EQ(reread.GetInt("Cashadded"), 103);
    EXPECT_EQ(reread.GetInt("Stars"), 3);
}

}  // namespace
