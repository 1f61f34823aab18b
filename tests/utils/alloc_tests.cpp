#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "utils/fatal.h"
#include "utils/pool.h"
#include "utils/rnd.h"
#include "utils/xmalloc.h"

namespace {

struct FatalTest : ::testing::Test {
    LogCapture log{1};
    void SetUp() override { aplug_clear_failed(); }
    void TearDown() override { aplug_clear_failed(); }
    // Runs f, expects it to end in a fatal error whose report contains message.
    template <class F> void expect_fatal(F f, const std::string &message)
    {
        LogCapture::text.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(aplug_protect(f), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(aplug_failed());
        EXPECT_NE(LogCapture::text.find(message), std::string::npos) << LogCapture::text;
        aplug_clear_failed();
    }
};

TEST_F(FatalTest, BlocksAreFilledAndGuarded)
{
    size_t before = xmalloc_count();
    unsigned char *p = (unsigned char *)xmalloc(5);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(p[i], 0xD0);
    char *s = xstrdup("abc");
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(xmalloc_count(), before + 2);
    xfree(s);
    xfree(p);
    EXPECT_EQ(xmalloc_count(), before);
    EXPECT_FALSE(aplug_failed());
}

TEST_F(FatalTest, OverrunTrailerIsReported)
{
    char *p = (char *)xmalloc_debug(16, "here.cpp:1");
    // Overwrite every trailer byte so the check cannot pass by chance.
    unsigned char *trailer = (unsigned char *)p + 16;
    for (int i = 0; i < 8; i++)
        trailer[i] = (unsigned char)~trailer[i];
    expect_fatal([&] { xfree(p); }, "xfree: here.cpp:1: block trailer corrupted");
    for (int i = 0; i < 8; i++)
        trailer[i] = (unsigned char)~trailer[i];
    xfree(p);  // repaired, it is still the allocator's
}

TEST_F(FatalTest, DoubleAndForeignFreesAreReportedWithoutTouchingTheBlock)
{
    char *p = (char *)xmalloc(8);
    xfree(p);
    expect_fatal([&] { xfree(p); }, "not allocated (double free?)");

    // A foreign block is never read or written: its bytes stay as they were.
    std::vector<unsigned char> foreign(64, 0x55);
    expect_fatal([&] { xfree(foreign.data() + 32); }, "not allocated (double free?)");
    for (unsigned char c : foreign)
        EXPECT_EQ(c, 0x55);
}

TEST_F(FatalTest, PoolHandsOutItsCountThenFails)
{
    pool pl;
    pool_init(&pl, "note", 3, 64);
    EXPECT_EQ(pl.itemsize, 8);
    std::vector<void *> items;
    for (int i = 0; i < 64; i++)
        items.push_back(pool_new(&pl));
    EXPECT_EQ(pl.used, 64);
    EXPECT_EQ(pl.maxused, 64);
    expect_fatal([&] { pool_new(&pl); }, "note: pool empty");
    for (void *it : items) {
        EXPECT_GE((char *)it, pl.items);
        EXPECT_LT((char *)it, pl.items + 64 * 8);
        pool_del(&pl, it);
    }
    EXPECT_EQ(pl.used, 0);
    EXPECT_EQ(pl.maxused, 64);
    expect_fatal([&] { pool_del(&pl, items[0]); }, "note: pool is full");
    unsigned char *again = (unsigned char *)pool_new(&pl);
    EXPECT_EQ(again, items.back());  // last given back, first taken
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(again[i], 0xD0);
    pool_del(&pl, again);
    pool_done(&pl);
}

TEST(Rnd, ConcurrentDrawsLoseNoStep)
{
    const int threads = 4, draws = 20000;
    rnd_setseed(1);
    uint32_t expect = 1;
    for (int i = 0; i < threads * draws; i++)
        expect = expect * 1664525u + 1013904223u;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; t++)
        workers.emplace_back([] {
            for (int i = 0; i < draws; i++)
                rnd_next();
        });
    for (auto &th : workers)
        th.join();
    EXPECT_EQ(rnd_getseed(), expect);
}

TEST(Failed, SharedAcrossThreads)
{
    aplug_clear_failed();
    std::thread([] { aplug_protect([] { xabort(); }); }).join();
    EXPECT_TRUE(aplug_failed());
    aplug_clear_failed();
    EXPECT_FALSE(aplug_failed());
}

}  // namespace
