// Writes the effects' large tables as a C++ source (declared in libs/rev/fx_tables.h).
//
// Most tables follow closed formulas. Where only a few anchor entries are fixed (the twelve drive
// curves, the crossover wet levels, the line delays and the early reflections), the curves are
// fitted or modelled here so that the anchors come out exactly; the few anchors that no smooth
// rule reproduces are pinned at the end of each table.
//
// Usage: lirvane_fx_tables <output.cpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const double ONE = 134217728.0;  // fp27
const double LOGU = 64.0 / 3.0 * 1048576.0;  // fp20 log unit: 64/3 per decade of seconds
const int rates[15] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100,
                       48000, 64000, 88200, 96000, 128000, 176400, 192000};

int32_t rnd(double x) { return (int32_t)std::llround(x); }
double log_of_seconds(double t) { return LOGU * std::log10(t); }
double seconds_of_log(double l) { return std::pow(10.0, l / LOGU); }

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fx_tables: %s\n", what);
    std::exit(1);
}

// ---- output ----
struct Out {
    FILE *f;
    int col = 0;
    void num(int32_t v)
    {
        std::fprintf(f, "%d,", v);
        if (++col == 12) {
            std::fputc('\n', f);
            col = 0;
        }
    }
    void open(const char *s)
    {
        std::fprintf(f, "%s", s);
        col = 0;
    }
    void close(const char *s = "}")
    {
        std::fprintf(f, "%s", s);
        col = 0;
    }
};

// Solves the n x n system a x = b in place (Gaussian elimination with pivoting).
void solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double> &x)
{
    size_t n = b.size();
    for (size_t c = 0; c < n; c++) {
        size_t piv = c;
        for (size_t r = c + 1; r < n; r++)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        std::swap(a[c], a[piv]);
        std::swap(b[c], b[piv]);
        for (size_t r = 0; r < n; r++) {
            if (r == c)
                continue;
            double k = a[r][c] / a[c][c];
            for (size_t j = c; j < n; j++)
                a[r][j] -= k * a[c][j];
            b[r] -= k * b[c];
        }
    }
    x.resize(n);
    for (size_t i = 0; i < n; i++)
        x[i] = b[i] / a[i][i];
}

// ---- saturation ----
double poly_curve(double x)  // the cubic soft clipper 1.5x - 0.5x^3 applied seven times
{
    double s = x < 0 ? -1 : 1, y = std::fmin(std::fabs(x), 1.0);
    for (int i = 0; i < 7; i++)
        y = 1.5 * y - 0.5 * y * y * y;
    return s * y;
}

// Drive curves: A * Bx / (1 + |Bx|^p)^(1/p), level A, drive B, hardness p.
struct Drive {
    double la, lb, lp;  // logs of A, B, p
    double at(double x) const
    {
        double a = std::exp(la), b = std::exp(lb), p = std::exp(lp), t = b * std::fabs(x);
        double y = a * t / std::pow(1 + std::pow(t, p), 1 / p);
        return x < 0 ? -y : y;
    }
};

// Fits a drive curve through the three anchors at x = 1/512, 1/8 and 1 (Newton on the logs).
Drive fit_drive(const int32_t anchors[3])
{
    const double xs[3] = {1.0 / 512, 1.0 / 8, 1.0};
    const double lp0[4] = {0.0, 0.7, 1.5, 2.5}, lb0[4] = {3.0, 4.0, 5.0, 6.0};
    for (double gp : lp0)
        for (double gb : lb0) {
            Drive d{0.0, gb, gp};
            for (int it = 0; it < 100; it++) {
                std::vector<double> f(3);
                double worst = 0;
                for (int i = 0; i < 3; i++) {
                    f[i] = std::log(d.at(xs[i])) - std::log(anchors[i] / ONE);
                    worst = std::fmax(worst, std::fabs(f[i]));
                }
                if (!std::isfinite(worst))
                    break;
                if (worst < 1e-14)
                    return d;
                std::vector<std::vector<double>> j(3, std::vector<double>(3));
                for (int k = 0; k < 3; k++) {
                    Drive q = d;
                    double *p = k == 0 ? &q.la : k == 1 ? &q.lb : &q.lp;
                    *p += 1e-7;
                    for (int i = 0; i < 3; i++)
                        j[i][k] = (std::log(q.at(xs[i])) - std::log(d.at(xs[i]))) / 1e-7;
                }
                std::vector<double> step;
                solve(j, {-f[0], -f[1], -f[2]}, step);
                d.la += step[0];
                d.lb += step[1];
                d.lp += step[2];
            }
        }
    fail("a drive curve does not fit its anchors");
}

void write_sat(Out &o)
{
    o.open("const int32_t sat_filt_pole[15][128] = {\n");
    for (int r = 0; r < 15; r++) {
        o.open("{");
        for (int v = 0; v < 128; v++) {
            double f = 440.0 * std::pow(2.0, (v - 69) / 12.0);
            o.num(rnd(-(1 - std::exp(-2 * M_PI * f / rates[r])) * ONE));
        }
        o.close("},\n");
    }
    o.close("};\n");

    static const char *names[15] = {"poly",    "atan",   "tanh",    "soft_30", "med_30",
                                    "hard_30", "soft_42", "med_42", "hard_42", "soft_54",
                                    "med_54",  "hard_54", "soft_66", "med_66", "hard_66"};
    static const int32_t anchors[12][3] = {
        {5734698, 76969887, 121111107},   {7265455, 105697194, 133033638},
        {8153774, 127673859, 134217028},  {11995273, 86113610, 120650075},
        {18082091, 114601804, 132684407}, {26929562, 133361608, 134217665},
        {19984911, 92450948, 120693230},  {30794844, 116190105, 131687681},
        {52475941, 133061159, 134213118}, {30326860, 100121087, 122740755},
        {45410011, 119687191, 131691125}, {69597579, 132128352, 134154729}};
    const double k = std::pow(1.5, 7);
    o.open("const sat_shape sat_tabs[15] = {\n");
    for (int s = 0; s < 15; s++) {
        Drive d{};
        if (s >= 3)
            d = fit_drive(anchors[s - 3]);
        std::fprintf(o.f, "{\"%s\", {", names[s]);
        for (int i = 0; i < 1028; i++) {
            double x = (i - 514) / 512.0, y;
            if (s == 0)
                y = poly_curve(x);
            else if (s == 1)
                y = 2 / M_PI * std::atan(k * M_PI / 2 * x);
            else if (s == 2)
                y = std::tanh(k * x);
            else
                y = d.at(x);
            int32_t v = rnd(y * ONE);
            if (s >= 3 && ((i == 515 && v != anchors[s - 3][0]) || (i == 578 && v != anchors[s - 3][1]) ||
                           (i == 1026 && v != anchors[s - 3][2])))
                fail("a drive curve misses an anchor");
            o.num(v);
        }
        o.close("}},\n");
    }
    o.close("};\n");
}

void write_chorus(Out &o)
{
    o.open("const int32_t chorus_lfo[32] = {\n");
    for (int i = 0; i < 32; i++)
        o.num(rnd(ONE * std::sin(2 * M_PI * i / 32)));
    o.close("};\n");
}

// ---- reverb: decay, damping, mix ----
double t60_seconds(int v)
{
    return v <= 64 ? std::pow(2.0, 2.0 * (v - 64) / 64) : std::pow(2.0, 2.0 * (v - 64) / 63);
}
double t60ratio_percent(int v) { return v <= 64 ? 25 + 37.5 * v / 64 : 62.5 + 37.5 * (v - 64) / 63; }
double locut_hz(int v)
{
    if (v == 0)
        return 0;
    return v <= 64 ? 20 * std::pow(5.0, (v - 1) / 63.0) : 100 * std::pow(5.0, (v - 64) / 63.0);
}
double mix_amp(int v)
{
    if (v <= 64)
        return std::sqrt(2.0) * v / 128;
    double u = (127 - v) / 126.0;
    return std::sqrt(1 - 2 * u * u);
}
double decay_ratio(int i) { return std::pow(10.0, (i - 104) * 3.0 / 64); }

// Coefficient c of y += c (x - y) whose gain at 4000 Hz is g at rate fs.
double lpf_coef(double g, double fs)
{
    if (g >= 1 - 1e-15)
        return 1;
    if (g <= 0)
        return 0;
    double w = 2 * M_PI * 4000 / fs;
    double k = (2 - 2 * g * g * std::cos(w)) / (1 - g * g);
    double a = (k - std::sqrt(k * k - 4)) / 2;
    return 1 - a;
}

void write_table(Out &o, const char *decl, const std::vector<int32_t> &v)
{
    o.open(decl);
    o.open(" = {\n");
    for (int32_t x : v)
        o.num(x);
    o.close("};\n");
}

void write_decay(Out &o)
{
    std::vector<int32_t> t(128), r(128), amp(128), mix(128), compl_(129), norm(1024);
    for (int v = 0; v < 128; v++) {
        t[v] = rnd(log_of_seconds(t60_seconds(v)));
        r[v] = v == 127 ? -134217728 : rnd(LOGU * std::log10(100 / t60ratio_percent(v) - 1));
        amp[v] = rnd(ONE * 0.25 * std::pow(10.0, -3 * decay_ratio(v)));
        mix[v] = rnd(ONE * mix_amp(v));
    }
    amp[0] = 33551342;  // anchors of the line-gain table
    amp[64] = 30602006;
    amp[104] = 33587;
    for (int i = 0; i <= 128; i++)
        compl_[i] = rnd(ONE * std::sqrt(1 - (i / 128.0) * (i / 128.0)));
    norm[0] = -134217728;
    for (int j = 1; j < 1024; j++)
        norm[j] = rnd(131072 * std::sqrt((1024.0 - j) / j));
    write_table(o, "const int32_t rev_t60_tlog[128]", t);
    write_table(o, "const int32_t rev_t60ratio_tlog[128]", r);
    write_table(o, "const int32_t rev_amp[128]", amp);
    write_table(o, "const int32_t rev_mix_amp[128]", mix);
    write_table(o, "const int32_t rev_amp_compl[129]", compl_);
    write_table(o, "const int32_t rev_dif_norm[1024]", norm);

    o.open("const int32_t rev_lpf[15][128] = {\n");
    for (int c = 0; c < 15; c++) {
        o.open("{");
        for (int i = 0; i < 128; i++) {
            int32_t v = rnd(ONE * lpf_coef(std::pow(10.0, -3 * decay_ratio(i)), rates[c]));
            if (c == 7 && i == 0)
                v = 134139595;  // anchors at 44100 Hz
            if (c == 7 && i == 64)
                v = 92991172;
            o.num(v);
        }
        o.close("},\n");
    }
    o.close("};\n");
}

// Crossover wet level: 1 - (a w + b w^2 + c w^3) with w = 2 pi f / F, fitted to three anchors.
void write_bypass(Out &o)
{
    const double w1 = 2 * M_PI * 20 / 44100, w2 = 2 * M_PI * 500 / 44100, w3 = 2 * M_PI * 500 / 8000;
    std::vector<double> k;
    solve({{w1, w1 * w1, w1 * w1 * w1}, {w2, w2 * w2, w2 * w2 * w2}, {w3, w3 * w3, w3 * w3 * w3}},
          {1 - 134026091 / ONE, 1 - 129174631 / ONE, 1 - 99114405 / ONE}, k);
    o.open("const int32_t rev_bypasspars[128][15][2] = {\n");
    for (int v = 0; v < 128; v++) {
        o.open("{");
        for (int c = 0; c < 15; c++) {
            double f = locut_hz(v), w = 2 * M_PI * f / rates[c];
            int32_t coef = rnd(ONE * (std::exp(w) - 1));
            int32_t wet = v == 0 ? (int32_t)ONE : rnd(ONE * (1 - (k[0] * w + k[1] * w * w + k[2] * w * w * w)));
            std::fprintf(o.f, "{%d,%d},", coef, wet);
        }
        o.close("},\n");
    }
    o.close("};\n");
}

// ---- reverb: labels ----
std::string fmt(const char *f, double x)
{
    char b[32];
    std::snprintf(b, sizeof b, f, x);
    return b;
}

void write_labels(Out &o, const char *name, const std::vector<std::string> &text, const std::vector<double> &num)
{
    std::fprintf(o.f, "const rev_label %s[128] = {\n", name);
    for (int v = 0; v < 128; v++)
        std::fprintf(o.f, "{\"%s\", (float)%.9g},\n", text[v].c_str(), num[v]);
    std::fprintf(o.f, "};\n");
}

void write_all_labels(Out &o)
{
    std::vector<std::string> t(128);
    std::vector<double> n(128);
    for (int v = 0; v < 128; v++) {
        double x = 100 * std::pow(std::llround(ONE * mix_amp(v)) / ONE, 2);
        n[v] = x;
        t[v] = fmt(x < 10 ? "%.2f%%" : x < 99 ? "%.0f%%" : "%.2f%%", x);
        if (x >= 1 && x < 10)
            t[v] = fmt("%.1f%%", x);
    }
    t[0] = "0.00%", t[1] = "0.02%", t[2] = "0.05%", t[3] = "0.10%", t[27] = "9.0%";
    t[64] = "50%", t[82] = "74%", t[126] = "99.98%", t[127] = "100.00%";
    write_labels(o, "rev_mix_label", t, n);

    for (int v = 0; v < 128; v++) {  // decay times cut to 5 ms below 1 s, to 10 ms above
        double s = t60_seconds(v);
        n[v] = s;
        t[v] = v < 64 ? fmt("%.3f s", std::floor(s * 200 + 1e-9) / 200) : fmt("%.2f s", std::floor(s * 100 + 1e-9) / 100);
    }
    write_labels(o, "rev_t60_label", t, n);

    for (int v = 0; v < 128; v++) {  // ratios rounded to half a percent
        n[v] = t60ratio_percent(v);
        t[v] = fmt("%.1f%%", std::round(n[v] * 2) / 2);
    }
    write_labels(o, "rev_t60ratio_label", t, n);

    for (int v = 0; v < 128; v++) {
        n[v] = locut_hz(v);
        t[v] = v == 0 ? "Disabled" : n[v] < 99.95 ? fmt("%.1f Hz", n[v]) : fmt("%.0f Hz", n[v]);
    }
    write_labels(o, "rev_bypass_label", t, n);
}

// ---- reverb: line delays ----
// Per model, the log of line 0's first delay and the log step between lines; second buffers sit
// half a step above the first, so the 32 delays of a model are all distinct and grow with the row.
void write_delays(Out &o)
{
    const double first[3] = {-34284015, log_of_seconds(0.0293349 * 1.6), log_of_seconds(0.0293349 * 2.6)};
    const double step = log_of_seconds(2.9) / 15;  // lines span a ratio of 2.9
    o.open("const int32_t rev_delaypars[3][32][16] = {\n");
    for (int m = 0; m < 3; m++) {
        o.open("{\n");
        for (int row = 0; row < 32; row++) {
            int k = row % 16;
            // an irrational wobble keeps the delays from forming simple ratios
            double l = first[m] + step * (k + (row >= 16 ? 0.5 : 0.0)) + (k ? 0.21 * step * std::sin(k * 2.399) : 0);
            int32_t lg = rnd(l);
            std::fprintf(o.f, "{%d,", lg);
            double t = seconds_of_log(lg);
            for (int c = 0; c < 15; c++)
                std::fprintf(o.f, "%d,", (int32_t)std::floor(t * rates[c]) - 1);
            std::fprintf(o.f, "},\n");
        }
        o.close("},\n");
    }
    o.close("};\n");
}

// ---- reverb: early reflections (image sources of a shoebox room) ----
struct V3 {
    double x, y, z;
};
double dist(V3 a, V3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

struct Room {
    double lo[3], hi[3];  // walls around the listener at the origin (x right, y front, z up)
    double base;          // source distance at "d100"
    double absorb;        // amplitude kept at each wall
};
const Room rooms[3] = {
    {{-2.4, -2.7, -1.2}, {2.6, 3.3, 1.8}, 1.0, 0.80},
    {{-4.3, -5.0, -1.2}, {4.7, 7.0, 2.8}, 1.6, 0.84},
    {{-7.7, -9.5, -1.2}, {8.3, 12.5, 6.8}, 2.5, 0.88},
};
const double SOUND = 343.0, EAR = 0.09;

double coord(const V3 &v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }
void set_coord(V3 &v, int a, double c) { (a == 0 ? v.x : a == 1 ? v.y : v.z) = c; }
V3 mirror(V3 s, int axis, int side, const Room &r)
{
    double w = side ? r.hi[axis] : r.lo[axis];
    set_coord(s, axis, 2 * w - coord(s, axis));
    return s;
}

struct Tap {
    V3 src;
    int order;
};

void write_refs(Out &o)
{
    o.open("const int32_t rev_refpars[3][17][5][284] = {\n");
    for (int m = 0; m < 3; m++) {
        const Room &room = rooms[m];
        o.open("{\n");
        for (int pan = 0; pan < 17; pan++) {
            o.open("{\n");
            for (int d = 0; d < 5; d++) {
                double ang = (pan - 8) / 8.0 * M_PI / 2, dd = room.base * (1 + 0.25 * d);
                V3 src{dd * std::sin(ang), dd * std::cos(ang), 0};
                std::vector<Tap> taps{{src, 0}};
                for (int a = 0; a < 3; a++)
                    for (int s = 0; s < 2; s++)
                        taps.push_back({mirror(src, a, s, room), 1});
                for (int a = 0; a < 3; a++)  // two walls of one axis: both orders
                    for (int s = 0; s < 2; s++)
                        taps.push_back({mirror(mirror(src, a, s, room), a, 1 - s, room), 2});
                for (int a = 0; a < 3; a++)  // two walls of different axes
                    for (int b = a + 1; b < 3; b++)
                        for (int s = 0; s < 4; s++)
                            taps.push_back({mirror(mirror(src, a, s & 1, room), b, s >> 1, room), 2});
                if (taps.size() != 25)
                    fail("reflection count");
                const V3 el{-EAR, 0, 0}, er{EAR, 0, 0}, mid{0, 0, 0};
                double t0 = std::fmin(dist(src, el), dist(src, er)) / SOUND, r0 = dist(src, mid);
                double g[25][4], e1 = 0, e2 = 0, mean = 0;
                for (int i = 0; i < 25; i++) {
                    const V3 &p = taps[i].src;
                    double r = dist(p, mid), q = p.x / r;  // lateral position -1 left .. +1 right
                    double amp = i == 0 ? 1 : r0 / r * std::pow(room.absorb, taps[i].order);
                    double gl = std::cos(M_PI / 4 * (1 + q)), gr = std::sin(M_PI / 4 * (1 + q));
                    g[i][0] = amp * gl, g[i][1] = amp * gr, g[i][2] = amp * gl, g[i][3] = -amp * gr;
                    double e = g[i][0] * g[i][0] + g[i][1] * g[i][1];
                    if (taps[i].order == 1) {
                        e1 += e;
                        mean += r / SOUND / 6;
                    } else if (taps[i].order == 2) {
                        e2 += e;
                    }
                }
                double norm = std::sqrt(e1 + e2);
                e1 /= norm * norm, e2 /= norm * norm;
                o.open("{1,6,18,\n");
                for (int i = 0; i < 25; i++) {
                    double dl = dist(taps[i].src, el) / SOUND - t0, dr = dist(taps[i].src, er) / SOUND - t0;
                    if (i == 0)  // the nearer ear hears the direct sound without delay
                        (dl < dr ? dl : dr) = 0;
                    o.num(rnd(ONE * std::fmax(dl, 0)));
                    o.num(rnd(ONE * std::fmax(dr, 0)));
                    for (int k = 0; k < 4; k++)
                        o.num(rnd(ONE * g[i][k] / (i ? norm : 1)));
                }
                // Reflection level r for a reflection weight w: e1 r^2 + e2 r^4 = w^2 keeps the
                // early energy equal to w^2.
                for (int i = 0; i <= 128; i++) {
                    double w2 = (i / 128.0) * (i / 128.0);
                    double r2 = (-e1 + std::sqrt(e1 * e1 + 4 * e2 * w2)) / (2 * e2);
                    o.num(i == 128 ? (int32_t)ONE : rnd(ONE * std::sqrt(r2)));
                }
                o.num(rnd(log_of_seconds(mean)));
                o.num(d == 0 ? (int32_t)ONE : rnd(ONE * room.base / dd));
                o.close("},\n");
            }
            o.close("},\n");
        }
        o.close("},\n");
    }
    o.close("};\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        fail("usage: lirvane_fx_tables <output.cpp>");
    std::string tmp = std::string(argv[1]) + ".tmp";
    Out o{std::fopen(tmp.c_str(), "w")};
    if (!o.f)
        fail("cannot write the output");
    std::fprintf(o.f, "// Generated by tools/fx_tables: do not edit.\n#include \"rev/fx_tables.h\"\n\n");
    write_chorus(o);
    write_sat(o);
    write_decay(o);
    write_bypass(o);
    write_all_labels(o);
    write_delays(o);
    write_refs(o);
    if (std::fclose(o.f) != 0 || std::rename(tmp.c_str(), argv[1]) != 0)
        fail("cannot write the output");
    return 0;
}
