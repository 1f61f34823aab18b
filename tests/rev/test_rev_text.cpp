/*
 * Checks the reverb's text side: single values printed and scanned, and whole presets dumped and
 * restored. The functions are called through rev_plugin_ops without an instance, as none of them
 * needs a handle here. Values are the raw control numbers, while the texts carry percentages,
 * seconds, hertz or names. Printing and scanning use display texts such as "-100% (L)", whereas
 * presets use short names such as "l125".
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "log_capture.h"
#include "rev/aplug_text.h"
#include "rev/rev.h"

namespace {

// Returning a std::string makes the comparisons go by content, and copies the text out of the
// local buffer.
std::string printval(int32_t ctl, int32_t val)
{
    char t[48];
    rev_plugin_ops.printval(ctl, val, t);
    return t;
}

TEST(ReverbText, ValueTexts)
{
    // Pan has its centre at 8 and 12.5% a step, so 11 prints +37.5%. An unknown control or a value
    // out of range falls back to the bare number in three digits, as the last two cases show.
    const struct {
        int32_t ctl, val;
        const char *text;
    } cases[] = {
        {REV_BYPASS, 1, "1"},         {REV_BYPASS, 0, "0"},          {REV_MIX, 64, "50%"},
        {REV_DEPTH, 27, "9.0%"},      {REV_MODEL, 2, "Large"},       {REV_PAN, 0, "-100% (L)"},
        {REV_PAN, 11, "+37.5% (R)"},  {REV_DIST, 1, "25% (Back)"},   {REV_DECAY, 64, "1.00 s"},
        {REV_DECAY, 82, "1.48 s"},    {REV_HIFREQ, 83, "74.0%"},     {REV_LOCUT, 0, "Disabled"},
        {REV_LOCUT, 64, "100 Hz"},    {9, 5, "005"},                 {REV_PAN, 40, "040"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printval(c.ctl, c.val), c.text) << c.ctl << " " << c.val;
}

TEST(ReverbText, ScanValues)
{
    // Numbers go to the nearest position: pan 40 is 3.2 steps from the centre and gives 8 + 3 =
    // 11. Figures beyond the range are clamped, and model names match by prefix, whatever their
    // case or leading blanks.
    const struct {
        int32_t ctl;
        const char *text;
        int ok;
        int32_t val;
    } cases[] = {
        {REV_PAN, "40", 1, 11},       {REV_PAN, "-100", 1, 0},      {REV_DIST, "60", 1, 2},
        {REV_MODEL, " Medium", 1, 1}, {REV_MODEL, "LAR", 1, 2},     {REV_MODEL, "big", 0, -1},
        {REV_BYPASS, "7", 1, 1},      {REV_BYPASS, "0", 1, 0},      {REV_BYPASS, "on", 0, -1},
        {REV_DECAY, "1", 1, 64},      {REV_DECAY, "99", 1, 127},    {REV_LOCUT, "0", 1, 0},
        {REV_LOCUT, "500", 1, 127},   {REV_MIX, "50", 1, 64},       {REV_HIFREQ, "x", 0, -1},
        {9, "3", 0, -1},
    };
    for (const auto &c : cases) {
        // No control has the value -1, so it shows that a refused text leaves the variable
        // untouched.
        int32_t v = -1;
        EXPECT_EQ(rev_plugin_ops.scanval(c.ctl, &v, c.text), c.ok) << c.ctl << " " << c.text;
        EXPECT_EQ(v, c.val) << c.ctl << " " << c.text;
    }
}

TEST(ReverbText, DumpAndRestore)
{
    const int32_t vals[9] = {1, 83, 27, 2, 3, 4, 82, 83, 10};
    // With no buffer, dump() only returns the length, which sizes the string for the second call.
    size_t n = rev_plugin_ops.dump(nullptr, "a \"quoted\" name", vals, nullptr);
    std::string text(n, '\0');
    EXPECT_EQ(rev_plugin_ops.dump(nullptr, "a \"quoted\" name", vals, &text[0]), n);
    EXPECT_EQ(text,
              "name = \"a \\\"quoted\\\" name\"\nbypass = 1\nmix = 83\ndepth = 27\nmodel = large\n"
              "pan = l125\ndist = d200\ndecay = 82\nhi_freq = 83\nlo_cut = 10\n");
    EXPECT_LE(n, aplug_text_max(9));
    char preset[48];
    int32_t back[9];
    // The return value is the number of characters consumed, here the whole text.
    EXPECT_EQ(rev_plugin_ops.restore(nullptr, preset, back, text.data(), text.size()), n);
    EXPECT_STREQ(preset, "a \"quoted\" name");
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(back[i], vals[i]) << i;
}

// A faulty line is reported in the log, and the values still come out complete: mix stays at its
// default 83 even where the line tried to set it, and the preset is "Default" because no text
// gives a name.
TEST(ReverbText, RestoreMessages)
{
    const struct {
        const char *text, *message;
    } cases[] = {
        {"colour = 3\n", "rev_restore: colour: ignored unknown setting"},
        {"mix = 200\n", "mix: 200: out of range"},
        {"pan = middle\n", "pan: middle: bad value"},
        {"mix 3\n", "expected '=' after 'mix'"},
        {"mix = x\n", "expected decmal"},
    };
    for (const auto &c : cases) {
        // Constructed inside the loop, so each case begins its own capture.
        LogCapture log;
        char preset[48];
        int32_t v[9];
        rev_plugin_ops.restore(nullptr, preset, v, c.text, std::strlen(c.text));
        EXPECT_TRUE(log.has(c.message)) << c.text << " logged: " << LogCapture::lines();
        EXPECT_EQ(v[REV_MIX], 83);  // defaults first
        EXPECT_STREQ(preset, "Default");
    }
}

}  // namespace
