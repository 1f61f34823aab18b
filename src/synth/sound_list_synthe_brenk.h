#pragma once
// The programs of the internal wavetable synthesizer: one bank, MSB and LSB 0, number = PC - 1.
#include "synth/instrument_row.h"

constexpr int N_instruments_synthe_brenk_ = 10;
extern const Instrument_row_c L_instruments_synthe_brenk_[N_instruments_synthe_brenk_];
