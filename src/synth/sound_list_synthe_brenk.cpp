/*
 * Lists the instruments of synthesizer choice 1, each program number one below its PC, such as 73
 * and 74; fewer rows than the declared size would leave zero-filled entries at the end.
 */
#include "synth/sound_list_synthe_brenk.h"

const Instrument_row_c L_instruments_synthe_brenk_[N_instruments_synthe_brenk_] = {
    {"--", "--", 73, "Flute", 0, 0, 74, "Flutes"},
    {"--", "--", 79, "Flute 79", 0, 0, 80, "Flutes"},
    {"--", "--", 80, "Flute 80", 0, 0, 81, "Flutes"},
    {"--", "--", 120, "sinus", 0, 0, 121, "Synthetic"},
    {"--", "--", 121, "triangle", 0, 0, 122, "Synthetic"},
    {"--", "--", 122, "square", 0, 0, 123, "Synthetic"},
    {"--", "--", 123, "wind", 0, 0, 124, "Synthetic"},
    {"--", "--", 8, "noise8", 0, 0, 9, "Synthetic"},
    {"--", "--", 0, "Piano", 0, 0, 1, "Piano"},
    {"--", "--", 33, "Electr. Bass", 0, 0, 34, "Bass"},
};
