// What the effect tests share: the rate codes they run at, full scale, a reproducible noise and an
// effect started the way the synthesizer starts its effects.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "synth/aplug.h"

const int32_t R44100 = 7, R48000 = 8;  // rate codes
const int32_t ONE = 1 << 27;           // full scale in fp27

inline std::vector<int32_t> noise(size_t n, uint32_t seed)
{
    std::vector<int32_t> v(n);
    for (auto &x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = (int32_t)seed >> 5;  // about +-0.5 in fp27
    }
    return v;
}

// Every control's default, in control order.
inline std::vector<int32_t> fx_defaults(const aplug_ops &ops)
{
    aplug_info info;
    ops.info(&info);
    std::vector<int32_t> vals(info.nctl);
    for (int32_t i = 0; i < info.nctl; i++) {
        aplug_ctlinfo ci;
        ops.ctlinfo(i, &ci);
        vals[i] = ci.defval;
    }
    return vals;
}

// A new instance of the effect started at a rate code (blocks of 256), then given vals for its first
// controls.
inline aplug_handle fx_start(const aplug_ops &ops, int32_t rate, const std::vector<int32_t> &vals = {})
{
    aplug_handle h = ops.init(nullptr, nullptr);
    EXPECT_EQ(ops.start(h, rate, 256), 1);
    for (size_t i = 0; i < vals.size(); i++)
        ops.onctl(h, (int32_t)i, vals[i]);
    return h;
}
