#include "synth/synth.h"

// The synthesizer's operations. Instances, rendering and MIDI input join this table as they land;
// hosts skip an empty entry.
const struct aplug_ops synth_plugin_ops = {
    synth_info, synth_ctlinfo, synth_selinfo, synth_load, synth_unload,
    nullptr,  // init
    nullptr,  // done
    nullptr,  // start
    nullptr,  // stop
    nullptr,  // reset
    nullptr,  // run
    nullptr,  // onctl
    nullptr,  // midi
    nullptr,  // dump
    nullptr,  // restore
    nullptr,  // printval
    nullptr,  // scanval
};
