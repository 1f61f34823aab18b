#pragma once
// The composer's routing grid as its window draws it: one column per instance (its colour in a box below),
// one row per graph, a filled square in every cell that is on. A click recorded by the window is applied
// here, by the next paint. Message thread only.
#include <cstdint>
#include <vector>

#include "display/graphics.h"

class Markov;

// The colours of the live instances in list order, copied under mtx_lirvane into `colours` without
// allocating there (the audio thread waits on that lock).
void Instance_colours(std::vector<uint32_t>& colours);

// Paints the grid into a width x height area and applies a pending click; `colours` is the work list of
// Instance_colours.
void Paint_grid(Markov& markov, juce::Graphics& g, int width, int height, std::vector<uint32_t>& colours);
