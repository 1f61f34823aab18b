// Reader of the sound-bank configuration file "data/midisyn.conf" and the files it loads.
#pragma once

#include "synth/aplug.h"

#define CONF_BANK_PATH "data/midisyn.conf"
#define CONF_PATHMAX 255  // a nested file's path, directory prefix included, is shorter
#define CONF_MAXDEPTH 8   // "load" statements nest at most this deep
#define CONF_DELAYMAX 9600
#define CONF_LFOTICKSMAX 9600

// The effect whose controls a patch's "fx sat" block sets; null refuses every "fx" statement.
extern const struct aplug_ops *conf_fxops;

// Reads the top-level file at path (relative to the resource folder) and everything it loads into
// the patch, drum-key and wave-map tables, then fills conf_wavemaps. The first error is reported
// with file, line and reason and is fatal; a missing top-level file leaves the bank empty.
void conf_load(const char *path);
