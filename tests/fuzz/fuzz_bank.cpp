// The bank configuration: the input is the bank's top file, read as the engine's load reads it (its
// "load" statements may name the default bank's files, its top file kept as data/default.conf), on a copy of the default bank. Nothing
// outside the bank's folder may be read: the linked "outside.conf" must be refused.
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "fuzz_bank_folder.h"
#include "fuzz_targets.h"
#include "synth/conf.h"
#include "synth/patch.h"
#include "utils/appdata.h"

int fuzz_bank(const uint8_t *data, size_t size)
{
    const std::string &root = fuzz_bank_folder();
    std::ofstream(root + "/Tandrel/Synth/" CONF_BANK_PATH, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), (std::streamsize)size);
    appdata_setdirs(root.c_str(), nullptr);
    synth_plugin_ops.load();
    for (const patch *p : conf_patches)
        if (p && std::strcmp(p->name, "Outside") == 0)
            std::abort();  // a file outside the bank's folder was read
    synth_plugin_ops.unload();
    appdata_setdirs(nullptr, nullptr);
    return 0;
}
