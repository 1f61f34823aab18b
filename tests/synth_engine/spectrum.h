// Test helper: the frequency of the strongest partial near an expected frequency in rendered audio,
// by a fine scan of the Hann-windowed spectrum refined by a parabola. Neighbouring partials a few
// semitones away do not disturb it.
#pragma once
#include <cmath>
#include <vector>

inline double spectrum_power(const std::vector<double> &x, double rate, double f)
{
    const double w = 2 * M_PI * f / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (double v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// Hz of the peak within `range` cents of `expect`, from samples [from, to) of `samples`.
template <class T>
double peak_frequency(const std::vector<T> &samples, size_t from, size_t to, double rate, double expect,
                      double range = 40)
{
    std::vector<double> x;
    for (size_t i = from; i < to && i < samples.size(); i++)
        x.push_back(samples[i] * (0.5 - 0.5 * std::cos(2 * M_PI * (double)(i - from) / (double)(to - from))));
    const double step = 0.2;  // cents
    int best = 0;
    std::vector<double> p;
    for (int k = 0; k * step <= 2 * range; k++) {
        p.push_back(spectrum_power(x, rate, expect * std::exp2((k * step - range) / 1200)));
        if (p[k] > p[best])
            best = k;
    }
    double off = 0;
    if (best > 0 && best + 1 < (int)p.size()) {
        const double a = p[best - 1], b = p[best], c = p[best + 1];
        off = 0.5 * (a - c) / (a - 2 * b + c);
    }
    return expect * std::exp2(((best + off) * step - range) / 1200);
}

inline double cents(double f, double ref) { return 1200 * std::log2(f / ref); }
