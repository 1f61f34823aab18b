// Writes the project's own default sound bank: <out>/Tandrel/Synth/data/midisyn.conf and the raw
// 16-bit samples it names, all synthesized here (no recorded material). One patch per program of the
// internal synthesizer's instrument list, plus a few one-shot drum keys.
//
// Usage: lirvane_bank_gen <output folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

static const double RATE = 48000.0;  // the engine takes every wave as recorded at this rate
// Wave peaks as a fraction of full scale. Through the engine (master volume, velocity 100, centre pan and
// the default sends) a looped wave at CYCLE_PEAK gives one note at about -17 dBFS and a triad at about
// -10 dBFS; a struck tone's attack passes quickly, so it is recorded hotter.
static const double CYCLE_PEAK = 0.82, TONE_PEAK = 0.95;
static const double PI = 3.14159265358979323846;

static fs::path data_dir;
static std::ostringstream conf;

static double key_freq(double key) { return 440.0 * std::pow(2.0, (key - 69.0) / 12.0); }
static double freq_key(double f) { return 69.0 + 12.0 * std::log2(f / 440.0); }

// Raw signed 16-bit little-endian mono, peaks scaled to `peak` of full scale.
static void write_wave(const std::string &name, std::vector<double> s, double peak)
{
    double m = 0;
    for (double v : s)
        m = std::max(m, std::fabs(v));
    std::ofstream out(data_dir / "waves" / name, std::ios::binary);
    for (double v : s) {
        long q = std::lround(m > 0 ? v / m * peak * 32767.0 : 0.0);
        uint16_t u = (uint16_t)(int16_t)q;
        out.put((char)(u & 0xFF));
        out.put((char)(u >> 8));
    }
}

// One period of n samples from harmonic amplitudes (index 0 is the fundamental).
static std::vector<double> cycle(int n, const std::function<double(int)> &harmonic)
{
    std::vector<double> s(n, 0.0);
    for (int h = 1; h < n / 2; h++) {
        double a = harmonic(h);
        if (a == 0)
            continue;
        for (int i = 0; i < n; i++)
            s[i] += a * std::sin(2 * PI * h * i / n);
    }
    return s;
}

// A decaying harmonic tone at a key: each partial fades faster than the one below it.
static std::vector<double> tone(double key, double seconds, int partials, double decay, double bright)
{
    int n = (int)(seconds * RATE);
    double f = key_freq(key);
    std::vector<double> s(n, 0.0);
    for (int h = 1; h <= partials && h * f < RATE / 2.5; h++) {
        double a = std::pow(bright, h - 1) / h;
        double d = decay * (1.0 + 0.6 * (h - 1));
        for (int i = 0; i < n; i++) {
            double t = i / RATE;
            s[i] += a * std::exp(-d * t) * std::sin(2 * PI * h * f * t * (1.0 + 0.0004 * h * h));
        }
    }
    for (int i = 0; i < n; i++) {  // short onset and a fade at the end, so no click
        double t = i / RATE, rest = (n - i) / RATE;
        s[i] *= std::min(1.0, t / 0.002) * std::min(1.0, rest / 0.02);
    }
    return s;
}

static uint32_t seed = 0x1EEDu;
static double noise()
{
    seed = seed * 1664525u + 1013904223u;
    return (double)(int32_t)seed / 2147483648.0;
}

static std::vector<double> white(int n)
{
    std::vector<double> s(n);
    for (double &v : s)
        v = noise();
    return s;
}

// ---- the configuration text

static void zone(const std::string &keys, const std::string &file, int loop, double pitch)
{
    conf << "map key = " << keys << " {\n";
    conf << "data \"waves/" << file << "\"\n";
    if (loop > 0)
        conf << "loop " << loop << "\n";
    char p[32];
    snprintf(p, sizeof p, "%.6f", pitch);
    conf << "pitch " << p << "\n}\n";
}

// A looped single-cycle wave: a 256-sample period for low keys, 64 samples for high ones, so that
// no note reads the wave too fast.
static void cycle_map(const std::string &name, const std::function<double(int)> &harmonic)
{
    conf << "wav " << name << " {\n";
    const int sizes[2] = {256, 64};
    const char *keys[2] = {"0:71", "72:127"};
    for (int z = 0; z < 2; z++) {
        std::string file = name + "_" + std::to_string(sizes[z]) + ".raw";
        write_wave(file, cycle(sizes[z], harmonic), CYCLE_PEAK);
        zone(keys[z], file, sizes[z], freq_key(RATE / sizes[z]));
    }
    conf << "}\n";
}

// A one-shot instrument sampled at a few keys, each zone covering a key range.
struct sampled_zone {
    const char *keys;
    double key;
};
static void tone_map(const std::string &name, const std::vector<sampled_zone> &zones, double seconds,
                     int partials, double decay, double bright)
{
    conf << "wav " << name << " {\n";
    for (const sampled_zone &z : zones) {
        std::string file = name + "_" + std::to_string((int)z.key) + ".raw";
        write_wave(file, tone(z.key, seconds, partials, decay, bright), TONE_PEAK);
        zone(z.keys, file, 0, z.key);
    }
    conf << "}\n";
}

static void oneshot_map(const std::string &name, const std::vector<double> &s)
{
    write_wave(name + ".raw", s, 0.6);
    conf << "wav " << name << " {\n";
    zone("0:127", name + ".raw", 0, 64.0);
    conf << "}\n";
}

// Amplitude envelope for sustained sounds: attack, hold, release (time steps of the engine:
// 256 * 2^((t - 127) / 6) seconds).
static const char *sustained(int attack, int release)
{
    static char text[160];
    snprintf(text, sizeof text, "vol.ilevel -127\nvol.atime %d\nvol.rtime %d\nvol.rlevel -127\n", attack, release);
    return text;
}

static void patch(int program, const char *name, const std::string &layers)
{
    conf << "patch " << program << " \"" << name << "\" {\n" << layers << "}\n";
}

static std::string layer(const char *label, const char *wav, const std::string &lines)
{
    return std::string("layer ") + label + " {\nwav " + wav + "\n" + lines + "}\n";
}

// ---- drums

static std::vector<double> kick()
{
    int n = (int)(0.35 * RATE);
    std::vector<double> s(n);
    double phase = 0;
    for (int i = 0; i < n; i++) {
        double t = i / RATE;
        phase += 2 * PI * (45.0 + 110.0 * std::exp(-t * 30.0)) / RATE;
        s[i] = std::sin(phase) * std::exp(-t * 9.0) * std::min(1.0, t / 0.001);
    }
    return s;
}

static std::vector<double> snare()
{
    int n = (int)(0.25 * RATE);
    std::vector<double> s(n);
    for (int i = 0; i < n; i++) {
        double t = i / RATE;
        s[i] = 0.7 * noise() * std::exp(-t * 18.0) + 0.5 * std::sin(2 * PI * 185.0 * t) * std::exp(-t * 25.0);
    }
    return s;
}

static std::vector<double> hat(double seconds, double decay)
{
    int n = (int)(seconds * RATE);
    std::vector<double> s(n);
    double prev = 0;
    for (int i = 0; i < n; i++) {
        double v = noise();
        s[i] = (v - prev) * std::exp(-(i / RATE) * decay);  // first difference: the highs only
        prev = v;
    }
    return s;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    data_dir = fs::path(argv[1]) / "Tandrel" / "Synth" / "data";
    fs::remove_all(data_dir);
    fs::create_directories(data_dir / "waves");

    conf << "# Default sound bank, synthesized at build time. Every program of the instrument list\n"
            "# has a patch; the percussion program plays the drum keys 36, 38, 42 and 46.\n\n";

    cycle_map("sine", [](int h) { return h == 1 ? 1.0 : 0.0; });
    cycle_map("triangle", [](int h) { return h % 2 ? ((h / 2) % 2 ? -1.0 : 1.0) / (h * h) : 0.0; });
    cycle_map("square", [](int h) { return h % 2 ? 1.0 / h : 0.0; });
    cycle_map("flute", [](int h) { return h == 1 ? 1.0 : h == 2 ? 0.35 : h == 3 ? 0.12 : h == 4 ? 0.04 : 0.0; });
    cycle_map("flute_soft", [](int h) { return h == 1 ? 1.0 : h == 2 ? 0.12 : h == 3 ? 0.03 : 0.0; });
    cycle_map("flute_bright", [](int h) { return h <= 7 ? std::pow(0.55, h - 1) : 0.0; });

    conf << "wav noise_loop {\n";
    write_wave("noise_loop.raw", white(16384), CYCLE_PEAK);
    zone("0:127", "noise_loop.raw", 16384, 64.0);
    conf << "}\n";

    tone_map("piano", {{"0:47", 36}, {"48:71", 60}, {"72:127", 84}}, 0.6, 12, 2.2, 0.55);
    tone_map("bass", {{"0:39", 28}, {"40:63", 52}, {"64:127", 76}}, 0.4, 8, 3.0, 0.7);
    oneshot_map("kick", kick());
    oneshot_map("snare", snare());
    oneshot_map("hat_closed", hat(0.08, 60.0));
    oneshot_map("hat_open", hat(0.25, 12.0));
    conf << "\n";

    // Filter cutoffs are key numbers; "key.cut.base 128" moves them by the note's distance from key 64, so a
    // cut.base of 64 follows the note itself.
    // Breath noise under the flutes: band-passed noise an octave above the note.
    auto breath = [](int level) {
        return layer("breath", "noise_loop",
                     std::string("filt bandpass\ncut.base 76\nkey.cut.base 128\nres.base 40\nvol.base ") +
                         std::to_string(level) + "\n" + sustained(60, 66));
    };
    patch(0, "Piano", layer("strike", "piano", sustained(30, 62)));
    patch(8, "noise8", layer("noise", "noise_loop", sustained(40, 60)));
    patch(33, "Electr. Bass", layer("pluck", "bass", std::string(sustained(30, 60)) + "filt lowpass\ncut.base 100\nkey.cut.base 128\n"));
    patch(73, "Flute", layer("tone", "flute", sustained(58, 64)) + breath(92));
    patch(79, "Flute 79", layer("tone", "flute_soft", sustained(60, 66)) + breath(100));
    patch(80, "Flute 80", layer("tone", "flute_bright", sustained(56, 62)) + breath(84));
    patch(120, "sinus", layer("tone", "sine", sustained(45, 60)));
    patch(121, "triangle", layer("tone", "triangle", sustained(45, 60)));
    patch(122, "square", layer("tone", "square", sustained(45, 60)));
    patch(123, "wind", layer("air", "noise_loop",
                             std::string("filt bandpass\ncut.base 64\nkey.cut.base 128\nres.base 80\n") + sustained(66, 70)));
    conf << "\n";

    const struct {
        int key;
        const char *name, *wav;
    } drums[] = {{36, "Kick", "kick"}, {38, "Snare", "snare"}, {42, "Closed hi-hat", "hat_closed"}, {46, "Open hi-hat", "hat_open"}};
    for (auto &d : drums)
        conf << "drumkey " << d.key << " \"" << d.name << "\" {\nlayer hit {\nwav " << d.wav << "\nvel.vol.base 64\n}\n}\n";

    std::ofstream(data_dir / "midisyn.conf", std::ios::binary) << conf.str();
    return 0;
}
