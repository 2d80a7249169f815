/*
 * Loads seed files into memory and drives one target through them and then through mutants, all in
 * a single session. Each input is on disk before it runs, because a crash would end the process
 * before anything could be written afterwards. A finding does not stop the run; it is saved under
 * the count of findings so far.
 */
#include "fuzz/Harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "fuzz/Mutator.h"

namespace fuzz {
namespace {

void Save(const std::string& path, const std::string& input) {
    std::ofstream(path, std::ios::binary).write(input.data(), std::streamsize(input.size()));
}

}  // namespace

std::vector<std::string> ReadCorpus(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the corpus order, and with it what a mutator
    // seed picks, the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<std::string> inputs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return inputs;
}

HarnessReport RunHarness(const Target& target, const std::vector<std::string>& corpus, int mutants,
                         std::uint64_t seed, const std::string& findingsFolder) {
    HarnessReport report;
    const std::string lastInput = findingsFolder + "/" + target.name + "-last-input";
    // Refused inputs log their faults by the thousand: only the findings matter here.
    engine::Log::SetEcho(false);
    {
        // Scoped to this block, so the session is closed before echo comes back on.
        const std::unique_ptr<Session> session = target.open();
        Mutator mutator(corpus, seed);
        for (int i = 0; i < static_cast<int>(corpus.size()) + mutants; ++i) {
            // With 3 corpus files and 10 mutants, i of 0 to 2 takes the files in order and 3 to 12
            // asks the mutator.
            const std::string input =
                i < static_cast<int>(corpus.size()) ? corpus[size_t(i)] : mutator.Next();
            Save(lastInput, input);
            const std::string finding = session->Run(input);
            ++report.inputs;
            if (finding.empty()) continue;
            const std::string saved = findingsFolder + "/" + target.name + "-finding-" +
                                      std::to_string(report.findings.size());
            Save(saved, input);
            report.findings.push_back(finding + " (input saved as " + saved + ")");
        }
    }
    engine::Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove(lastInput, ec);
    return report;
}

}  // namespace fuzz
