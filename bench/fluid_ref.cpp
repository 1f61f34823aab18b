/*
 * Builds the benchmark's bank as a SoundFont in memory and plays it through FluidSynth. The
 * constructor writes the font to a temporary file, creates the synth from its settings and loads
 * the file, which the destructor deletes. After that, send turns MIDI bytes into FluidSynth calls,
 * and run renders one block into l and r, whose size sets the block length.
 */
#include "fluid_ref.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

#include "voices_bank.h"

namespace {

// RIFF writing: chunks of little-endian fields, padded to even lengths.
struct Bytes {
    std::string b;
    void u8(int v) { b += (char)v; }
    // Masking the int keeps the two's complement of negative samples: -2 is written as FE FF.
    void u16(int v) { u8(v & 0xFF), u8((v >> 8) & 0xFF); }
    void u32(uint32_t v) { u16((int)(v & 0xFFFF)), u16((int)(v >> 16)); }
    void name(const char *s, size_t n)
    {
        std::string t(s);
        t.resize(n, '\0');
        b += t;
    }
    void chunk(const char *id, const std::string &body)
    {
        b += std::string(id, 4);
        // The size leaves out the padding byte added below: a body of 5 bytes is stored as size 5
        // and takes 6.
        u32((uint32_t)body.size());
        b += body;
        if (body.size() % 2)
            u8(0);
    }
    void list(const char *type, const std::string &body) { chunk("LIST", std::string(type, 4) + body); }
};

enum { GEN_FC = 8, GEN_Q = 9, GEN_INSTRUMENT = 41, GEN_FINETUNE = 52, GEN_SAMPLE = 53, GEN_MODES = 54 };

// The resonant low-pass near the bank's: cutoff at key 90 (in absolute cents), 12 dB of resonance.
std::string soundfont()
{
    const std::vector<int16_t> wave = voices_sine();
    Bytes info, sdta, phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr, smpl;
    info.chunk("ifil", std::string("\2\0\1\0", 4));
    info.chunk("isng", std::string("EMU8000", 8));
    info.chunk("INAM", std::string("bench", 6));
    for (int16_t v : wave)
        smpl.u16(v);
    for (int i = 0; i < 46; i++)  // the zeros every sample ends with
        smpl.u16(0);
    sdta.chunk("smpl", smpl.b);

    // Instruments: plain, a cent up, resonant, resonant a cent up.
    int ngen = 0, nbag = 0;
    // Bit 1 of k adds the filter, bit 0 the cent. The instruments take 2, 3, 4 and 5 generators,
    // so their zones start at 0, 2, 5 and 9, and the closing record holds 14.
    for (int k = 0; k < 4; k++) {
        inst.name(k & 2 ? "res" : "plain", 20);
        inst.u16(nbag);
        ibag.u16(ngen), ibag.u16(0);
        nbag++;
        auto gen = [&](int op, int amount) { igen.u16(op), igen.u16(amount & 0xFFFF), ngen++; };
        if (k & 2) {
            gen(GEN_FC, 9000);
            gen(GEN_Q, 120);
        }
        if (k & 1)
            gen(GEN_FINETUNE, 1);
        gen(GEN_MODES, 1);
        // The sample has to be the last generator of its zone.
        gen(GEN_SAMPLE, 0);
    }
    // A record tells only where its zones start, so this closing one supplies the end of the last
    // instrument.
    inst.name("EOI", 20), inst.u16(nbag);
    ibag.u16(ngen), ibag.u16(0);
    igen.u32(0);
    imod.name("", 10);

    // Presets by the bank's program numbers: the instruments of their layers.
    const std::vector<std::vector<int>> programs = {{0}, {0, 1}, {2}, {2, 3}, {0, 0}, {2, 2}};
    int pgens = 0, pbags = 0;
    // A preset has one zone per layer and a zone one generator, so pbags and pgens stay equal: the
    // presets start at 0, 1, 3, 4, 6 and 8, and the closing record holds 10.
    for (size_t p = 0; p < programs.size(); p++) {
        phdr.name("bench", 20), phdr.u16((int)p), phdr.u16(0), phdr.u16(pbags);
        phdr.u32(0), phdr.u32(0), phdr.u32(0);
        for (int i : programs[p]) {
            pbag.u16(pgens), pbag.u16(0), pbags++;
            pgen.u16(GEN_INSTRUMENT), pgen.u16(i), pgens++;
        }
    }
    phdr.name("EOP", 20), phdr.u16(0), phdr.u16(0), phdr.u16(pbags), phdr.u32(0), phdr.u32(0), phdr.u32(0);
    pbag.u16(pgens), pbag.u16(0);
    pgen.u32(0);
    pmod.name("", 10);

    shdr.name("sine", 20);
    shdr.u32(0), shdr.u32(VOICES_LOOP), shdr.u32(0), shdr.u32(VOICES_LOOP), shdr.u32(48000);
    shdr.u8(VOICES_KEY), shdr.u8(0), shdr.u16(0), shdr.u16(1);
    shdr.name("EOS", 46);

    Bytes pdta, body, riff;
    pdta.chunk("phdr", phdr.b), pdta.chunk("pbag", pbag.b), pdta.chunk("pmod", pmod.b);
    pdta.chunk("pgen", pgen.b), pdta.chunk("inst", inst.b), pdta.chunk("ibag", ibag.b);
    pdta.chunk("imod", imod.b), pdta.chunk("igen", igen.b), pdta.chunk("shdr", shdr.b);
    body.b = "sfbk";
    body.list("INFO", info.b);
    body.list("sdta", sdta.b);
    body.list("pdta", pdta.b);
    riff.chunk("RIFF", body.b);
    return riff.b;
}

}  // namespace

extern "C" void omp_set_num_threads(int);

FluidRef::FluidRef(int interpolation, int32_t block) : l(block), r(block)
{
    omp_set_num_threads(1);  // one core, as ours: no threads spinning beside the measured one
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    char tmpl[] = "/tmp/lirvane_fluid_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0)
        close(fd);
    path = tmpl;
    // The temporary stream closes at the end of the statement, so the file is written out before
    // FluidSynth opens it.
    std::ofstream(path, std::ios::binary) << soundfont();
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 48000);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, path.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "FluidSynth could not load the benchmark's SoundFont\n");
        std::abort();
    }
    fluid_synth_set_interp_method(synth, -1, interpolation);
    // Channel 9 would otherwise look for drum presets in bank 128, while the presets here are in
    // bank 0.
    fluid_synth_set_channel_type(synth, 9, CHANNEL_TYPE_MELODIC);  // every channel plays the bank's programs
}

FluidRef::~FluidRef()
{
    // The synth goes first because it still refers to the settings.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    std::remove(path.c_str());
}

void FluidRef::send(const std::vector<uint8_t> &m)
{
    // Messages may follow one another, each with its own status byte and all its data. The cases
    // step over the data, the loop over the status: C0 01 90 45 64 is program 1, then key 69 at
    // velocity 100.
    for (size_t i = 0; i < m.size(); i++) {
        const int c = m[i] & 15;
        switch (m[i] & 0xF0) {
        case 0x90:
            fluid_synth_noteon(synth, c, m[i + 1], m[i + 2]);
            i += 2;
            break;
        case 0x80:
            fluid_synth_noteoff(synth, c, m[i + 1]);
            i += 2;
            break;
        case 0xC0:
            fluid_synth_program_change(synth, c, m[++i]);
            break;
        }
    }
}

int FluidRef::voices() const { return fluid_synth_get_active_voice_count(synth); }

void FluidRef::run() { fluid_synth_write_float(synth, (int)l.size(), l.data(), 0, 1, r.data(), 0, 1); }
