#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

// Makes new inputs from a seed corpus, the same ones for the same seed on every machine: a few
// edits stacked on one corpus input. Inputs that read as JSON are mostly edited as JSON (a value
// swapped for an edge case, a wrong type, a string or a subtree from elsewhere in the corpus, a
// member removed or doubled), so that mutants get past the parser into the reader; the rest of
// the edits are on the bytes (flips, cuts, doubled stretches, stray tokens).
class Mutator {
public:
    Mutator(std::vector<std::string> corpus, std::uint64_t seed);

    std::string Next();

private:
    std::uint64_t Random();
    size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Random() % n); }

    void EditJson(nlohmann::json& document);
    void EditBytes(std::string& text);
    nlohmann::json EdgeValue();
    void Collect(const nlohmann::json& node);

    std::vector<std::string> corpus;
    std::vector<nlohmann::json> documents;  // the corpus inputs that read as JSON
    std::vector<std::string> strings;       // every key and string of the corpus
    std::vector<nlohmann::json> subtrees;   // every object and array of the corpus
    std::uint64_t state;
};

}  // namespace fuzz
