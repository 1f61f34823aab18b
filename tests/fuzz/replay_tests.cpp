// Every kept input of the fuzz targets, replayed through its target: each once made a target crash,
// hang or fail a check, and must now pass (under the sanitizers in the sanitizer build).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace {

struct Target {
    const char *name;
    int (*run)(const uint8_t *, size_t);
};

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, KeptInputsPass)
{
    const std::filesystem::path dir = std::filesystem::path(LIRVANE_FUZZ_REGRESSIONS) / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        n++;
    }
    EXPECT_GT(n, 0) << "no kept inputs in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay,
                         testing::Values(Target{"lists", fuzz_lists}, Target{"bank", fuzz_bank},
                                         Target{"settings", fuzz_settings}, Target{"midi", fuzz_midi},
                                         Target{"composition", fuzz_composition},
                                         Target{"network_frames", fuzz_network_frames},
                                         Target{"relay", fuzz_relay},
                                         Target{"network_records", fuzz_network_records},
                                         Target{"temperament_file", fuzz_temperament_file}),
                         [](const testing::TestParamInfo<Target> &info) { return std::string(info.param.name); });

}  // namespace
