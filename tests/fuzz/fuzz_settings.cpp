// The synthesizer's settings text, with the default bank's patch names: a text its restore accepts
// must dump to a text that restores to the same name and values; and any preset name (the input's
// first 47 bytes) must come back from its own dump.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_bank_folder.h"
#include "fuzz_targets.h"
#include "synth/synth.h"

namespace {

struct Settings {
    char preset[APLUG_TEXTMAX] = "";
    std::vector<int32_t> vals;
};

int32_t nctl()
{
    aplug_info info;
    synth_plugin_ops.info(&info);
    return info.nctl;
}

std::string dump(const Settings &s)
{
    std::string text(synth_plugin_ops.dump(nullptr, s.preset, s.vals.data(), nullptr), '\0');
    synth_plugin_ops.dump(nullptr, s.preset, s.vals.data(), &text[0]);
    return text;
}

bool restore(const std::string &text, Settings &s)
{
    s.vals.assign((size_t)nctl(), 0);
    return synth_plugin_ops.restore(nullptr, s.preset, s.vals.data(), text.data(), text.size()) != 0;
}

void round_trip(const Settings &s)
{
    Settings back;
    if (!restore(dump(s), back) || std::strcmp(back.preset, s.preset) != 0 || back.vals != s.vals)
        std::abort();  // a dump its own restore refuses or changes
}

// Each value's display text is read back by its control's reader, to a value that displays the same
// (the reverb's rounded labels may share a text).
void value_texts(const Settings &s)
{
    for (int32_t ctl = 0; ctl < (int32_t)s.vals.size(); ctl++) {
        char text[APLUG_TEXTMAX] = "", again[APLUG_TEXTMAX] = "";
        synth_plugin_ops.printval(ctl, s.vals[(size_t)ctl], text);
        int32_t v = -1;
        if (!synth_plugin_ops.scanval(ctl, &v, text))
            std::abort();
        synth_plugin_ops.printval(ctl, v, again);
        if (std::strcmp(text, again) != 0)
            std::abort();
    }
}

}  // namespace

int fuzz_settings(const uint8_t *data, size_t size)
{
    fuzz_load_bank_once();
    const std::string text(reinterpret_cast<const char *>(data), size);
    Settings s;
    if (restore(text, s)) {
        round_trip(s);
        value_texts(s);
    }
    else
        restore("", s);  // the defaults
    const size_t n = std::min(size, (size_t)APLUG_TEXTMAX - 1);
    std::memcpy(s.preset, data, n);
    s.preset[n] = 0;
    round_trip(s);
    return 0;
}
