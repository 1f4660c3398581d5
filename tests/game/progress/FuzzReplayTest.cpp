// Every input of the record fuzzer's corpus, and every crash it ever found, through the same rules
// as the fuzz target: CI keeps them fixed without clang or libFuzzer.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RecordCase.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::filesystem::path> inputs(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().extension() != ".md") out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FuzzReplay, CorpusAndCrashesKeepEveryRecordRule) {
    const std::filesystem::path root = PITCHBLOCK_FUZZ_DIR;
    const auto corpus = inputs(root / "corpus" / "record");
    ASSERT_FALSE(corpus.empty()) << "the seed corpus is missing";
    auto all = corpus;
    for (const auto& crash : inputs(root / "crashes" / "record")) all.push_back(crash);
    for (const auto& file : all) {
        const std::string bytes = testing_support::FileText(file);
        const std::string broken =
            fuzzing::RunRecordCase(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(broken, "") << file.filename();
    }
}

}  // namespace
