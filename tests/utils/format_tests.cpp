/*
 * Checks the snfmt formatter, the number and UTF-16 converters and the text parser against literal
 * results. Most formatter cases go through fmt(), which forwards its arguments to snfmt_va and
 * cross-checks the returned length. The registered brace converters are state shared between
 * tests, so FormatTest adds two before each of its tests and removes them afterwards. Parser cases
 * read error messages from LogCapture::text, which a new LogCapture empties for each row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "log_capture.h"
#include "utils/fatal.h"
#include "utils/numtext.h"
#include "utils/snfmt.h"
#include "utils/textparse.h"

// The header only declares this static member, so exactly one source file in the program may
// define it.
std::string LogCapture::text;

namespace {

std::string fmt(const char *f, ...)
{
    char buf[256];
    va_list ap;
    va_start(ap, f);
    size_t n = snfmt_va(buf, sizeof buf, f, ap);
    va_end(ap);
    // Holds only while the result fits in 255 characters: snfmt reports the full length even when
    // it cuts the text.
    EXPECT_EQ(n, strlen(buf));
    return buf;
}

size_t pair_conv(char *out, size_t size, const snfmt_arg *a)
{
    // Arguments arrive in the order of the key's conversions, with integers widened, so %d and
    // %lld can share this converter.
    return snprintf(out, size, "<%lld|%s>", (long long)a[0].i, (const char *)a[1].p);
}

struct FormatTest : ::testing::Test {
    void SetUp() override
    {
        snfmt_addfunc("fp:%u,%d", snfmt_fp);
        snfmt_addfunc("pair:%d,%s", pair_conv);
    }
    void TearDown() override
    {
        // Removal goes by function pointer, not by key.
        snfmt_rmfunc(pair_conv);
        snfmt_rmfunc(snfmt_fp);
    }
};

TEST_F(FormatTest, ConversionTable)
{
    EXPECT_EQ(fmt("a%%b"), "a%b");
    EXPECT_EQ(fmt("%d %u %x", -5, 4000000000u, 255u), "-5 4000000000 ff");
    // The first two values need more than 32 bits, so an argument fetched at the wrong width would
    // show here.
    EXPECT_EQ(fmt("%lld %zu %lx", -(1LL << 40), (size_t)1 << 33, 0xABCDEF012ul), "-1099511627776 8589934592 abcdef012");
    EXPECT_EQ(fmt("%5d|%-3s|%.2f", 7, "x", 0.5), "7|x|0.500000");  // width and precision are ignored
    EXPECT_EQ(fmt("%c%s%s", 'q', "ok", (const char *)nullptr), "qok(null)");
    EXPECT_EQ(fmt("%g %e", 1.5, 2.0), "1.5 2.000000e+00");
    // The first argument is the number of fraction bits: 7 << 19 is 3670016, and divided by 2^20
    // that gives 3.5.
    EXPECT_EQ(fmt("{fp:%u,%d}", 20u, 7 << 19), "3.5");
    EXPECT_EQ(fmt("{fp:%u,%d}", 20u, -(1 << 20)), "-1");
    EXPECT_EQ(fmt("[{pair:%d,%s}]", 3, "z"), "[<3|z>]");
    EXPECT_EQ(fmt("{pair:%lld,%s}", 4LL, "w"), "<4|w>");  // modifiers are dropped from the key
    // An unknown key or a malformed brace is plain text and the conversions inside it still run.
    EXPECT_EQ(fmt("{nokey:%d}", 7), "{nokey:7}");
    EXPECT_EQ(fmt("{fp %u}", 9u), "{fp 9}");
    EXPECT_EQ(fmt("{fp:%u;%d}", 1u, 2), "{fp:1;2}");
}

TEST_F(FormatTest, BoundedLikeSnprintf)
{
    char buf[6];
    // The full text "abcdef-12" has 9 characters; five of them and the terminator fit.
    EXPECT_EQ(snfmt(buf, sizeof buf, "%s-%d", "abcdef", 12), 9u);
    EXPECT_STREQ(buf, "abcde");
    EXPECT_EQ(snfmt(buf, sizeof buf, "ab{fp:%u,%d}", 20u, 7 << 19), 5u);
    EXPECT_STREQ(buf, "ab3.5");
    memset(buf, 'x', sizeof buf);
    // With size 0 not even a terminator is written, but the length is still counted.
    EXPECT_EQ(snfmt(buf, 0, "%d", 12345), 5u);
    EXPECT_EQ(buf[0], 'x');
}

TEST_F(FormatTest, LaterRegistrationWinsAndRemovalRestores)
{
    auto other = [](char *out, size_t size, const snfmt_arg *) -> size_t { return snprintf(out, size, "new"); };
    snfmt_addfunc("fp:%u,%d", other);
    EXPECT_EQ(fmt("{fp:%u,%d}", 20u, 1 << 20), "new");
    snfmt_rmfunc(other);
    EXPECT_EQ(fmt("{fp:%u,%d}", 20u, 1 << 20), "1");
}

TEST(Format, UnsupportedConversionIsFatal)
{
    char buf[16];
    aplug_clear_failed();
    // A fatal error inside the protected call makes it return 0 and leaves the failed flag set, so
    // the flag is cleared both before and after.
    EXPECT_EQ(aplug_protect([&] { snfmt(buf, sizeof buf, "%q", 1); }), 0);
    EXPECT_TRUE(aplug_failed());
    aplug_clear_failed();
}

TEST(NumText, FixedPointDigitsAreCut)
{
    // Each value stands for v / 2^bits. For {20, 1} that is 0.00000095..., cut after 7 digits to
    // 0.0000009. INT64_MIN has no positive counterpart in int64_t, so it tests the sign handling;
    // the result is -2^43.
    struct {
        unsigned bits;
        int64_t v;
        const char *text;
    } cases[] = {
        {20, 1, "0.0000009"},              // 7 digits for 20 bits, cut not rounded
        {20, 3 << 19, "1.5"},
        {20, -(5 << 18), "-1.25"},
        {20, 0, "0"},
        {27, 1, "0.000000007"},            // 9 digits for 27 bits
        {0, -42, "-42"},
        {20, INT64_MIN, "-8796093022208"},
    };
    for (auto &c : cases) {
        char buf[64];
        EXPECT_EQ(fptostr(buf, sizeof buf, c.bits, c.v), strlen(c.text));
        EXPECT_STREQ(buf, c.text) << c.bits << " " << c.v;
    }
    char small[3];
    EXPECT_EQ(fptostr(small, sizeof small, 20, 3 << 19), 3u);
    EXPECT_STREQ(small, "1.");
}

TEST(NumText, Utf16ToUtf8)
{
    // 0xD83D and 0xDE00 form one surrogate pair and give four bytes. The 0xDC00 after them has no
    // partner and is encoded alone as three bytes.
    const uint16_t text[] = {'A', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDC00, 'z', 0};
    char buf[32];
    const char expect[] = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xED\xB0\x80z";
    EXPECT_EQ(u16tostr(buf, sizeof buf, text), strlen(expect));
    EXPECT_STREQ(buf, expect);
    const uint16_t lone_high[] = {0xD800, 'a', 0};
    EXPECT_EQ(u16tostr(buf, sizeof buf, lone_high), 4u);
    // The literal is split because "\x80a" would be read as a single hex escape.
    EXPECT_STREQ(buf, "\xED\xA0\x80" "a");
}

TEST(TextParse, EndOfLine)
{
    // On success the newline is consumed too, so "  # note\nx" advances 9 bytes and stops at x. On
    // failure the cursor stays put.
    struct {
        const char *text;
        int ok;
        size_t consumed;
    } cases[] = {
        {"\n", 1, 1}, {" \t\r\nx", 1, 4}, {"  # note\nx", 1, 9}, {"x\n", 0, 0}, {"  ", 0, 0}, {"# no newline", 0, 0},
    };
    for (auto &c : cases) {
        LogCapture log(1);
        const char *cur = c.text;
        size_t rem = strlen(c.text);
        EXPECT_EQ(parse_endl(&cur, &rem), c.ok) << c.text;
        EXPECT_EQ((size_t)(cur - c.text), c.consumed) << c.text;
        EXPECT_EQ(LogCapture::text, c.ok ? "" : "new line expected\n") << c.text;
    }
}

TEST(TextParse, QuotedString)
{
    // 47 characters is the longest accepted value and 48 is refused. These strings must outlive
    // the table, which keeps their c_str() pointers.
    std::string long48 = "\"" + std::string(48, 'a') + "\"";
    std::string a47(47, 'a');
    std::string long47 = "\"" + a47 + "\"";
    struct {
        const char *text;
        const char *value;  // null: refused with the message
        const char *message;
    } cases[] = {
        {"\"abc\" rest", "abc", ""},
        {"\"a\\\"b\\\\c\"", "a\"b\\c", ""},
        {"abc", nullptr, "expected '\"'\n"},
        {"\"abc", nullptr, "missing terminating '\"'\n"},
        {"\"ab\ncd\"", nullptr, "missing terminating '\"'\n"},
        {"\"ab\\", nullptr, "missing terminating '\"'\n"},
        {"\"a\tb\"", nullptr, "non-ascii char in string\n"},
        {"\"caf\xC3\xA9\"", nullptr, "non-ascii char in string\n"},
        {long47.c_str(), a47.c_str(), ""},
        {long48.c_str(), nullptr, "string too long\n"},
    };
    for (auto &c : cases) {
        LogCapture log(1);
        char buf[PARSE_STRMAX];
        const char *cur = c.text;
        size_t rem = strlen(c.text);
        EXPECT_EQ(parse_str(&cur, &rem, buf), c.value ? 1 : 0) << c.text;
        if (c.value) {
            EXPECT_STREQ(buf, c.value);
        }
        EXPECT_EQ(LogCapture::text, c.message) << c.text;
    }
}

}  // namespace
