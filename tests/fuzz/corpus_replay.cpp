// Replays a fuzz target's corpus once, without fuzzing: every input in fuzz/corpus/<target>/
// (each one kept because it once found a fault, or as a seed) runs through the target's own
// entry point as one test. A crash fails under the sanitizers, and an input that takes more than
// 10 s of processor time has become slow again. Processor time, not wall time: the machines
// that run the suite are shared, and a busy neighbour must not fail an input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Only the targets that need a set-up define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

// The limit of one input: far above what any input of the corpus needs (the slowest takes about
// 1 s), far below the minutes a quadratic path takes. The sanitizers' checks make the slowest
// input about nine times dearer, so their build allows three times as much.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kMaxSecondsPerInput = 30.0;
#else
constexpr double kMaxSecondsPerInput = 10.0;
#endif

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(ORBEK_FUZZ_CORPUS, ec))
        if (e.is_regular_file()) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, RunsWithoutFault) {
    const std::string path = std::string(ORBEK_FUZZ_CORPUS) + "/" + GetParam();
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::clock_t start = std::clock();
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0)
        << path;
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, kMaxSecondsPerInput) << path;
}

// Test names from file names: letters and digits only.
std::string caseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param)
        name.push_back(
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_');
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReplay, ::testing::ValuesIn(corpusFiles()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusReplay);

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The corpus list is read before the target moves into its private folder.
    const std::string sandbox = orbek::fuzz::sandboxFolder();
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(sandbox, ec);
    return result;
}
