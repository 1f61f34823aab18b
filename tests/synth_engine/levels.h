// Levels of rendered stereo sound (both channels interleaved, full scale 1.0), in dB below full scale.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The loudest sample of either channel from `from` to `to` seconds.
inline double peak_db(const std::vector<float> &stereo, double from, double to, double rate)
{
    float m = 1e-9f;
    for (size_t i = size_t(from * rate) * 2; i < std::min(stereo.size(), size_t(to * rate) * 2); i++)
        m = std::max(m, std::abs(stereo[i]));
    return 20 * std::log10(m);
}

// The mean power of both channels from `from` to `to` seconds: the level as a listener hears it, which a
// noise or a chorus makes no less steady.
inline double level_db(const std::vector<float> &stereo, double from, double to, double rate)
{
    double sum = 1e-20;
    size_t n = 1;
    for (size_t i = size_t(from * rate) * 2; i < std::min(stereo.size(), size_t(to * rate) * 2); i++, n++)
        sum += double(stereo[i]) * stereo[i];
    return 10 * std::log10(sum / double(n));
}
