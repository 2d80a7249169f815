/*
 * Builds fuzz inputs by stacking one to four random edits on a randomly picked seed input. The
 * constructor parses the inputs once and harvests their strings, keys and smaller containers, so
 * that later edits can splice in pieces from elsewhere. Next then works either on a copy of a
 * parsed document, which it dumps back to text, or on raw bytes. The choices all draw from one
 * generator state, so adding or dropping a draw changes the mutants that follow for a given seed.
 */
#include "fuzz/Mutator.h"

#include <algorithm>
#include <limits>

namespace fuzz {
namespace {

using Json = nlohmann::json;

// Every node of a document, each with the container holding it (null for the root).
struct Place {
    Json* node;
    Json* parent;
};

// Lists a node before its children, depth first. The pointers reach into the document itself and
// hold only until an edit adds or removes something, which is why EditJson builds the list anew
// each time.
void Places(Json& node, Json* parent, std::vector<Place>& out) {
    out.push_back({&node, parent});
    if (node.is_object() || node.is_array()) {
        for (auto& child : node)
            Places(child, &node, out);
    }
}

// Stray tokens a hand-edited or cut-off file may hold.
const char* const tokens[] = {
    "{",         "}",        "[",
    "]",         ",",        ":",
    "\"",        "\\",       "\"Infinity\"",
    "1e999",     "-0",       "null",
    "true",      "\\u0000",  "\\ud800",
    "\xff",      "\xc3\x28", "9999999999999999999999",
    "0.0000001", "\n",       " ",
    "//",
};

}  // namespace

Mutator::Mutator(std::vector<std::string> inputs, std::uint64_t seed)
    : corpus(std::move(inputs)), state(seed) {
    for (const std::string& text : corpus) {
        // With exceptions turned off, text that does not parse comes back as a discarded value;
        // such an input stays in corpus and is edited as bytes only.
        Json document = Json::parse(text, nullptr, false);
        if (document.is_discarded()) continue;
        Collect(document);
        documents.push_back(std::move(document));
    }
}

// splitmix64: small, fast and the same everywhere.
std::uint64_t Mutator::Random() {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void Mutator::Collect(const Json& node) {
    // Repeats are kept, so a string or key used often in the corpus is also picked more often.
    if (node.is_string()) strings.push_back(node.get<std::string>());
    if (node.is_object()) {
        for (const auto& item : node.items())
            strings.push_back(item.key());
    }
    // A container whose dump reaches 4096 bytes is not stored, which bounds what one splice can
    // add; its children are still visited and may qualify.
    if ((node.is_object() || node.is_array()) && !node.empty() && node.dump().size() < 4096) {
        subtrees.push_back(node);
    }
    if (node.is_object() || node.is_array()) {
        for (const auto& child : node)
            Collect(child);
    }
}

Json Mutator::EdgeValue() {
    switch (Below(14)) {
        case 0:
            return Below(2) ? 0 : -1;
        case 1:
            return Below(2) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        case 2:
            // One past either end of a 32-bit int.
            return Below(2) ? 2147483648.0 : -2147483649.0;
        case 3:
            return Below(2) ? 1e308 : -1e308;
        case 4:
            return Below(2) ? 1e39 : 9.3e18;  // past a float; past a long
        case 5:
            // 1e-320 is subnormal as a double and rounds to zero as a float.
            return Below(2) ? 1e-320 : 0.5;
        case 6:
            return Below(2);
        case 7:
            return nullptr;
        case 8: {
            static const char* const special[] = {"", "Infinity", "-Infinity", "NaN", "#", "/"};
            return special[Below(std::size(special))];
        }
        case 9:
            return std::string(Below(2) ? 300 : 5000, 'x');
        case 10:
            return Below(2) ? Json::array() : Json::object();
        case 11:
            return Json::array({Random() % 7, 1e308, -1});
        case 12:
            if (!strings.empty()) return strings[Below(strings.size())];
            return "";
        default:
            if (!subtrees.empty()) return subtrees[Below(subtrees.size())];
            return Json::object();
    }
}

void Mutator::EditJson(Json& document) {
    std::vector<Place> places;
    Places(document, nullptr, places);
    const Place place = places[Below(places.size())];
    Json& node = *place.node;
    switch (Below(6)) {
        case 0:
        case 1:
            node = EdgeValue();
            break;
        case 2:  // a number nudged
            if (node.is_number()) {
                const double value = node.get<double>();
                const double factors[] = {-1.0, 10.0, 1e10, 0.0, 1.0000001};
                // The result is a double even if the node held an integer: 5 with the factor 10.0
                // and a draw of 2 becomes 52.0. A product that overflows to infinity is dumped as
                // null.
                node = value * factors[Below(std::size(factors))] + double(Below(3));
            } else {
                node = EdgeValue();
            }
            break;
        case 3:  // a member removed
            if (place.parent && place.parent->is_object()) {
                for (auto it = place.parent->begin(); it != place.parent->end(); ++it) {
                    // The address identifies the child, so an equal sibling is not removed in its
                    // place. The root has no parent and stays.
                    if (&*it == &node) {
                        place.parent->erase(it);
                        break;
                    }
                }
            } else if (place.parent && place.parent->is_array()) {
                for (size_t i = 0; i < place.parent->size(); ++i) {
                    if (&(*place.parent)[i] == &node) {
                        place.parent->erase(i);
                        break;
                    }
                }
            }
            break;
        case 4:  // a member added or doubled
            if (node.is_array()) {
                // The conditional yields a copy, so growing the array cannot invalidate the
                // element being doubled.
                node.push_back(node.empty() ? EdgeValue() : node[Below(node.size())]);
            } else if (node.is_object() && !strings.empty()) {
                // A key the object already has gets its value replaced instead.
                node[strings[Below(strings.size())]] = EdgeValue();
            }
            break;
        default:  // a string swapped for another of the corpus
            if (!strings.empty()) node = strings[Below(strings.size())];
            break;
    }
}

void Mutator::EditBytes(std::string& text) {
    // May equal the size, meaning the end: erasing or inserting there is valid, while the cases
    // that overwrite a byte step back to the last one.
    const size_t at = Below(text.size() + 1);
    switch (Below(6)) {
        case 0:
            if (!text.empty()) text[std::min(at, text.size() - 1)] ^= char(1u << Below(8));
            break;
        case 1:
            text.erase(at, Below(16) + 1);
            break;
        case 2:
            text.insert(at, tokens[Below(std::size(tokens))]);
            break;
        case 3:
            text.insert(at, text.substr(at, Below(64) + 1));
            break;
        case 4:
            text.resize(at);
            break;
        default:
            if (!text.empty()) text[std::min(at, text.size() - 1)] = char(Random());
            break;
    }
}

std::string Mutator::Next() {
    if (corpus.empty()) return {};
    const size_t edits = 1 + Below(4);
    // Three in four mutants are edited as JSON, when there is any.
    if (!documents.empty() && Below(4) != 0) {
        Json document = documents[Below(documents.size())];
        for (size_t i = 0; i < edits; ++i)
            EditJson(document);
        // The replace handler turns invalid UTF-8 in a string into U+FFFD, where the default
        // handler would throw.
        std::string text = document.dump(-1, ' ', false, Json::error_handler_t::replace);
        if (Below(8) == 0) EditBytes(text);
        return text;
    }
    std::string text = corpus[Below(corpus.size())];
    for (size_t i = 0; i < edits; ++i)
        EditBytes(text);
    return text;
}

}  // namespace fuzz
