// A private copy of the default bank in a temporary folder, for targets that load a bank of their own:
// made once per process, removed at its end.
#pragma once
#include <string>

// The copy's resource folder (it holds Tandrel/Synth/data/..., the bank's top file also as
// data/default.conf). Also writes, outside the bank's
// folder, "outside.conf" (a patch named "Outside") and links data/outside.conf to it.
const std::string &fuzz_bank_folder();
// Loads the copy into the engine, once per process, for targets that keep it loaded.
void fuzz_load_bank_once();
