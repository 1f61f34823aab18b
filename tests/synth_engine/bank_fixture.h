// Test fixture: a sound bank written into a temporary resource folder, read through the engine's
// configuration reader with a stand-in saturation, errors captured from standard error.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../utils/temp_dir.h"
#include "synth/conf.h"
#include "synth/patch.h"
#include "synth/wave.h"
#include "utils/appdata.h"
#include "utils/fatal.h"
#include "utils/log.h"
#include "utils/xmalloc.h"

extern const aplug_ops fake_sat_ops;  // five controls, the last a selector

struct BankTest : ::testing::Test {
    TempDir dir;
    size_t blocks_before = 0;

    void SetUp() override
    {
        // Reports follow the log setting: a log at level 1 sends them to standard error as well.
        dir.write("Tandrel-Synth/log1", "");
        appdata_setdirs(dir.str().c_str(), dir.str().c_str());
        aplug_loginit("Tandrel", "Synth");
        aplug_clear_failed();
        conf_fxops = &fake_sat_ops;
        conf_plugin_nctl = 5;
        blocks_before = xmalloc_count();
    }
    void TearDown() override
    {
        patch_free_all();
        wavemap_free_all();
        EXPECT_EQ(xmalloc_count(), blocks_before) << "the bank leaked blocks";
        aplug_logdone();
        aplug_clear_failed();
        conf_fxops = nullptr;
        appdata_setdirs(nullptr, nullptr);
    }
    void file(const std::string &rel, const std::string &text) { dir.write("Tandrel/Synth/" + rel, text); }
    // Loads data/midisyn.conf; returns what reached standard error, "" for a clean load.
    std::string load(const std::string &text)
    {
        file(CONF_BANK_PATH, text);
        return load_file();
    }
    std::string load_file()
    {
        testing::internal::CaptureStderr();
        int ok = aplug_protect([] { conf_load(CONF_BANK_PATH); });
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, !aplug_failed());
        EXPECT_EQ(ok == 0, !err.empty()) << err;  // a failure always says why
        return err;
    }
};
