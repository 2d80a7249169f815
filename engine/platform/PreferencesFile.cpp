#include "engine/platform/PreferencesFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A bad entry costs only itself: the rest of the file still counts.
template <class Map, class Check>
void ReadSection(const Json& doc, const char* name, Map& out, std::vector<std::string>& faults,
                 Check&& check) {
    if (!doc.contains(name)) return;
    const Json& section = doc[name];
    if (!section.is_object()) {
        faults.push_back(fmt::format("\"{}\" is not an object; its values are ignored", name));
        return;
    }
    for (auto it = section.begin(); it != section.end(); ++it) {
        if (!check(it.value())) {
            faults.push_back(
                fmt::format("{} value of \"{}\" is unreadable and is ignored", name, it.key()));
            continue;
        }
        out[it.key()] = it.value().template get<typename Map::mapped_type>();
    }
}

bool IsInt(const Json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned())
        return v.get<unsigned long long>() <= std::numeric_limits<int>::max();
    const auto i = v.get<long long>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// Any number that rounds to a finite float: the largest float is saved in its shortest form,
// "3.4028235e+38", a little above its exact value.
bool IsFloat(const Json& v) {
    const double largest = std::numeric_limits<float>::max();
    const double halfStep = std::ldexp(1.0, std::numeric_limits<float>::max_exponent - 25);
    return v.is_number() && std::fabs(v.get<double>()) < largest + halfStep;
}

// The numbers N of the names path.corrupt-N beside path, lowest first.
std::vector<long> KeptNumbers(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + ".corrupt-";
    std::vector<long> numbers;
    for (const std::string& name : Files::List(p.parent_path().string())) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        numbers.push_back(std::stol(digits));
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string KeptName(const std::string& path, long number) {
    return path + ".corrupt-" + std::to_string(number);
}

}  // namespace

PreferencesFile PreferencesFile::Read(const std::string& path) {
    PreferencesFile file;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // Nothing there (or the folder itself is missing or is a file): a fresh install.
        if (errno == ENOENT || errno == ENOTDIR) return file;
        file.state = State::unreadable;
        return file;
    }
    if (S_ISDIR(info.st_mode)) {
        file.state = State::folder;
        return file;
    }
    // A pipe or a device is never opened: a read of it could wait for ever.
    const auto text = S_ISREG(info.st_mode) ? Files::Read(path) : std::nullopt;
    if (!text) {
        file.state = State::unreadable;
        return file;
    }
    file.text = *text;
    const Json doc = Json::parse(file.text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        file.state = State::corrupt;
        return file;
    }
    file.state = State::readable;
    ReadSection(doc, "int", file.ints, file.faults, IsInt);
    ReadSection(doc, "float", file.floats, file.faults, IsFloat);
    return file;
}

std::string PreferencesFile::Format(const Ints& ints, const Floats& floats) {
    Json doc = {{"int", Json::object()}, {"float", Json::object()}};
    for (const auto& [key, value] : ints)
        doc["int"][key] = value;
    for (const auto& [key, value] : floats)
        doc["float"][key] = Json::parse(fmt::format("{}", value));
    return doc.dump(1);
}

std::string PreferencesFile::KeepAside(const std::string& path) const {
    const std::vector<long> taken = KeptNumbers(path);
    long next = taken.empty() ? 1 : taken.back() + 1;
    std::string kept;
    // A name may be taken by something that is not a number of ours to see (a link, a folder):
    // the next one is free.
    for (int attempt = 0; attempt < 10 && kept.empty(); ++attempt, ++next) {
        const std::string name = KeptName(path, next);
        const bool done =
            state == State::folder ? Files::RenameNew(path, name) : Files::WriteNew(name, text);
        if (done) kept = name;
    }
    if (kept.empty()) return kept;
    // Only kept files make way; a kept folder is never deleted.
    std::vector<std::string> files;
    for (long number : KeptNumbers(path)) {
        if (Files::Exists(KeptName(path, number))) files.push_back(KeptName(path, number));
    }
    for (size_t i = 0; i + keptFiles < files.size(); ++i)
        Files::Remove(files[i]);
    return kept;
}

}  // namespace engine
