// The fuzz targets run over their checked-in seed corpus and a few thousand inputs mutated from it,
// the same ones on every run: a short fuzzing pass in every test run (and under the sanitizers).
// The longer runs use libFuzzer (fuzz/README.md).

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "fuzz/Harness.h"
#include "fuzz/Mutator.h"

namespace {

constexpr int mutants = 5000;

std::vector<std::string> Corpus(const std::string& target) {
    return fuzz::ReadCorpus(std::string(WRECKWAY_FUZZ_CORPUS) + "/" + target);
}

class FuzzTargets : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzTargets, HandleTheirCorpusAndItsMutantsSoundly) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::vector<std::string> corpus = Corpus(GetParam());
    ASSERT_FALSE(corpus.empty()) << "no seed corpus in fuzz/corpus/" << GetParam();
    const fuzz::HarnessReport report = fuzz::RunHarness(*target, corpus, mutants, 1, ".");
    EXPECT_EQ(report.inputs, static_cast<int>(corpus.size()) + mutants);
    for (const std::string& finding : report.findings)
        ADD_FAILURE() << GetParam() << ": " << finding;
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzTargets,
                         ::testing::Values("content", "preferences", "input-script",
                                           "content-archive", "replay"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(FuzzMutator, TheSameSeedMakesTheSameInputsAndMostStillReadAsJson) {
    const std::vector<std::string> corpus = Corpus("content");
    fuzz::Mutator first(corpus, 7), second(corpus, 7), other(corpus, 8);
    int json = 0, different = 0;
    constexpr int count = 400;
    for (int i = 0; i < count; ++i) {
        const std::string input = first.Next();
        ASSERT_EQ(input, second.Next()) << "mutant " << i;
        different += input != other.Next() ? 1 : 0;
        json += nlohmann::json::parse(input, nullptr, false).is_discarded() ? 0 : 1;
    }
    EXPECT_GT(different, count * 9 / 10);
    // Past the parser is where the readers are: most mutants must get there.
    EXPECT_GT(json, count / 2);
}

}  // namespace
