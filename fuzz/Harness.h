#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fuzz {

// The files of a corpus folder, sorted by name.
std::vector<std::string> ReadCorpus(const std::string& folder);

struct HarnessReport {
    int inputs = 0;
    // One line per input that was handled wrongly, naming the file it was saved to.
    std::vector<std::string> findings;
};

// Runs a target over every corpus input, then over `mutants` inputs the Mutator makes from them
// with `seed`, in one session. An input handled wrongly is saved in `findingsFolder` as
// TARGET-finding-N. Before each input runs it is saved as TARGET-last-input there, so the input
// that crashed the harness can be found; that file is removed at the end.
HarnessReport RunHarness(const Target& target, const std::vector<std::string>& corpus, int mutants,
                         std::uint64_t seed, const std::string& findingsFolder);

}  // namespace fuzz
