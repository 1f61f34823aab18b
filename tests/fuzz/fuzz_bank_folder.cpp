/*
 * The bank copy is built on first use and removed when the process ends, so the fuzz targets share
 * one folder and one load.
 */
#include "fuzz_bank_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz_targets.h"
#include "synth/aplug.h"
#include "utils/appdata.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path root;
    Folder()
    {
        // mkdtemp writes the final name into this array, so it cannot be a string constant.
        char tmpl[] = "/tmp/lirvane_fuzz_XXXXXX";
        root = mkdtemp(tmpl);
        fs::copy(LIRVANE_DEFAULT_BANK_DIR, root, fs::copy_options::recursive);
        fs::copy(root / "Tandrel/Synth/data/midisyn.conf", root / "Tandrel/Synth/data/default.conf");
        std::ofstream(root / "outside.conf") << "patch 126 \"Outside\" {\n}\n";
        // The link sits inside the bank but leads out of it.
        fs::create_symlink(root / "outside.conf", root / "Tandrel/Synth/data/outside.conf");
    }
    ~Folder() { fs::remove_all(root); }
};

}  // namespace

const std::string &fuzz_bank_folder()
{
    static Folder folder;
    static const std::string path = folder.root.string();
    return path;
}

void fuzz_load_bank_once()
{
    static const bool loaded = [] {
        appdata_setdirs(fuzz_bank_folder().c_str(), nullptr);
        synth_plugin_ops.load();
        return true;
    }();
    (void)loaded;
}
