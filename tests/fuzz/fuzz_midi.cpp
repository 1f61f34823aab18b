// The synthesizer's MIDI input on the default bank: the input is MIDI bytes, in which each FD (a
// real-time byte the parser ignores anyway) renders 64 frames before the following bytes arrive, so
// notes, controls and system-exclusive messages meet voices and effects in every state. A fresh
// instance per input, started at 48 kHz; the input ends with a render of 256 frames.
#include <algorithm>
#include <vector>

#include "fuzz_bank_folder.h"
#include "fuzz_targets.h"
#include "synth/synth.h"
#include "utils/fatal.h"

namespace {

void setctl(void *, int32_t, int32_t) {}
void setpreset(void *, const char *) {}
const aplug_host_ops host = {setctl, setpreset, nullptr};

const int32_t rate_48k = 8, block = 256;

void render(aplug_handle h, int32_t frames)
{
    static std::vector<int32_t> l(block), r(block);
    int32_t *out[2] = {l.data(), r.data()};
    for (int32_t done = 0; done < frames; done += block)
        synth_plugin_ops.run(h, nullptr, out, std::min(block, frames - done));
}

}  // namespace

int fuzz_midi(const uint8_t *data, size_t size)
{
    fuzz_load_bank_once();
    aplug_handle h = synth_plugin_ops.init(&host, nullptr);
    if (!h || !synth_plugin_ops.start(h, rate_48k, block))
        __builtin_trap();  // the default bank always starts
    aplug_set_default_controls(&synth_plugin_ops, h);
    size_t from = 0;
    for (size_t i = 0; i <= size; i++)
        if (i == size || data[i] == 0xFD) {
            synth_plugin_ops.midi(h, data + from, i - from);
            render(h, i == size ? 256 : 64);
            from = i + 1;
        }
    if (aplug_failed())
        __builtin_trap();  // no MIDI input may stop the engine
    synth_plugin_ops.stop(h);
    synth_plugin_ops.done(h);
    return 0;
}
