/*
 * Checks the log's life cycle and the application data loader against real files in a temporary
 * folder. LogTest points the user data folder at that folder, and empty files named log1, log2 and
 * so on select the level and receive the output. Both the log and the folder settings are global,
 * so tests pair each aplug_loginit with an aplug_logdone and set the folders back to null. Log
 * files are read only after the last aplug_logdone.
 */
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "utils/appdata.h"
#include "utils/log.h"
#include "utils/xmalloc.h"

namespace {

struct LogTest : ::testing::Test {
    TempDir dir;
    void SetUp() override { appdata_setdirs(nullptr, dir.str().c_str()); }
    // Runs before dir is destroyed, so the setting never names a deleted folder.
    void TearDown() override { appdata_setdirs(nullptr, nullptr); }
    // The folder name is the two aplug_loginit strings joined by a hyphen.
    void marker(const char *name) { dir.write(std::string("Tandrel-Synth/") + name, ""); }
    void log_all_levels()
    {
        for (int level = 1; level <= 9; level++)
            logx(level, "level %d", level);
    }
};

TEST_F(LogTest, NoMarkerFileLogsNothing)
{
    aplug_loginit("Tandrel", "Synth");
    // Level 0 is what silences the log here: the output function is still log_stderr, yet nothing
    // reaches it.
    EXPECT_EQ(log_level, 0);
    EXPECT_EQ(log_func, log_stderr);
    testing::internal::CaptureStderr();
    log_all_levels();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    aplug_logdone();
    EXPECT_FALSE(std::filesystem::exists(dir.path / "Tandrel-Synth"));  // never created
}

TEST_F(LogTest, HighestMarkerGivesTheLevel)
{
    marker("log2");
    marker("log5");
    aplug_loginit("Tandrel", "Synth");
    EXPECT_EQ(log_level, 5);
    log_all_levels();
    aplug_logdone();
    EXPECT_EQ(log_level, 0);
    EXPECT_EQ(log_func, log_stderr);
    // Only the highest marker is written to; the lower one stays empty.
    EXPECT_EQ(dir.read("Tandrel-Synth/log2"), "");
    EXPECT_EQ(dir.read("Tandrel-Synth/log5"),
              "log open\nlevel 1\nlevel 2\nlevel 3\nlevel 4\nlevel 5\nlog closed\n");
}

TEST_F(LogTest, OnlyTheFirstInitOpensAndTheLastDoneCloses)
{
    marker("log1");
    aplug_loginit("Tandrel", "Synth");
    aplug_loginit("Tandrel", "Synth");
    aplug_logdone();
    // Inits are counted: after two of them, the first done leaves the log open and the second
    // closes it.
    EXPECT_EQ(log_level, 1);
    logx(1, "still open");
    aplug_logdone();
    EXPECT_EQ(log_level, 0);
    logx(1, "closed");
    // At level 1 the file has no "log open" or "log closed" lines, unlike the level 2 and level 5
    // logs.
    EXPECT_EQ(dir.read("Tandrel-Synth/log1"), "still open\n");
}

TEST_F(LogTest, LongLineIsCutAt255Characters)
{
    marker("log1");
    aplug_loginit("Tandrel", "Synth");
    std::string text(300, 'x');
    logx(1, "%s", text.c_str());
    aplug_logdone();
    // The limit of 255 does not include the newline, which is still added after the cut.
    EXPECT_EQ(dir.read("Tandrel-Synth/log1"), std::string(255, 'x') + "\n");
}

TEST_F(LogTest, ClosingListsLeakedBlocks)
{
    marker("log2");
    aplug_loginit("Tandrel", "Synth");
    // The block must still be allocated when the log closes, since that is when the list is
    // written. The tag passed here is the text printed for it.
    void *leak = xmalloc_debug(10, "leaky.cpp:12");
    aplug_logdone();
    xfree(leak);
    EXPECT_EQ(dir.read("Tandrel-Synth/log2"), "log open\nallocated memory blocs: \nleaky.cpp:12\nlog closed\n");
}

// The log setting governs reports too: off, a report says nothing; on, it reaches the log and
// standard error once each.
TEST_F(LogTest, ReportFollowsTheLogSetting)
{
    testing::internal::CaptureStderr();
    log_report("bank: %d: broken", 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    marker("log1");
    aplug_loginit("Tandrel", "Synth");
    testing::internal::CaptureStderr();
    log_report("bank: %d: broken", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "bank: 4: broken\n");
    aplug_logdone();
    EXPECT_EQ(dir.read("Tandrel-Synth/log1"), "bank: 4: broken\n");
}

TEST(Appdata, ResourcesStayInsideTheirFolder)
{
    // Only a whole ".." component is refused, so "data/..x/a" and "a..b" pass while "data/.." does
    // not. Empty paths, absolute paths and backslashes are refused as well.
    struct {
        const char *rel;
        int ok;
    } cases[] = {
        {"data/midisyn.conf", 1}, {"data/..x/a", 1}, {"a..b", 1}, {"", 0}, {"/etc/passwd", 0},
        {"../x", 0}, {"data/../../x", 0}, {"data/..", 0}, {"a\\b", 0},
    };
    for (auto &c : cases)
        EXPECT_EQ(appdata_path_ok(c.rel), c.ok) << c.rel;
}

TEST(Appdata, LoadsExactBytesFromTheSystemFolder)
{
    TempDir dir;
    // The explicit length keeps the zero byte and the c after it; without it the string would end
    // at "ab".
    dir.write("V/P/data/f.bin", std::string("ab\0c", 4));
    dir.write("secret", "no");
    appdata_setdirs(dir.str().c_str(), nullptr);
    // Starts at a wrong value so that the comparison below fails unless the loader sets it.
    size_t size = 99;
    char *data = (char *)appdata_loadres("V", "P", "data/f.bin", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), std::string("ab\0c", 4));
    xfree(data);
    EXPECT_EQ(appdata_loadres("V", "P", "data/missing", &size), nullptr);
    // This path leads from V/P to the existing "secret" file, so the null result is a refusal and
    // not a missing file.
    EXPECT_EQ(appdata_loadres("V", "P", "../../secret", &size), nullptr);
    EXPECT_EQ(appdata_loadres("V", "P", "data", &size), nullptr);  // a folder
    appdata_setdirs(nullptr, nullptr);
}

// A link is followed to its real place: inside the folder it reads, outside it is refused however
// harmless its own name looks.
TEST(Appdata, LinksAreResolvedBeforeOpening)
{
    TempDir dir;
    dir.write("V/P/data/f.bin", "in");
    dir.write("secret", "no");
    std::filesystem::create_symlink(dir.path / "V/P/data/f.bin", dir.path / "V/P/inner");
    std::filesystem::create_symlink(dir.path / "secret", dir.path / "V/P/data/outer");
    // Here the link is a folder in the middle of the path, so "up/secret" leaves V/P without
    // containing any "..".
    std::filesystem::create_symlink(dir.path, dir.path / "V/P/up");
    appdata_setdirs(dir.str().c_str(), nullptr);
    size_t size = 0;
    char *data = (char *)appdata_loadres("V", "P", "inner", &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, size), "in");
    // The caller owns the loaded buffer and releases it with xfree.
    xfree(data);
    EXPECT_EQ(appdata_loadres("V", "P", "data/outer", &size), nullptr);
    EXPECT_EQ(appdata_loadres("V", "P", "up/secret", &size), nullptr);
    appdata_setdirs(nullptr, nullptr);
}

}  // namespace
