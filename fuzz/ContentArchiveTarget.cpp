// The release's content archive under fuzzing: an input is a content.pak as a damaged download or
// a cut-short copy would leave it. It is refused whole with a fault that names the archive, or
// every entry it lists reads back, inside the archive's bytes, from the folders it lists.

#include <string>

#include "engine/io/ContentArchive.h"
#include "fuzz/FuzzTarget.h"

namespace fuzz {
namespace {

class ContentArchiveSession : public Session {
public:
    std::string Run(std::string_view input) override {
        std::string fault;
        const auto archive =
            engine::ContentArchive::FromBytes(std::string(input), "fuzz.pak", fault);
        if (archive == nullptr) {
            if (!fault.starts_with("content archive fuzz.pak: ")) {
                return "a refusal that does not name the archive: " + fault;
            }
            return {};
        }
        std::size_t total = 0;
        for (const std::string& name : archive->Names()) {
            const auto bytes = archive->Find(name);
            if (!bytes) return "the listed entry \"" + name + "\" cannot be read";
            total += bytes->size();
            const std::size_t slash = name.rfind('/');
            const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
            if (!archive->HasFolder(folder)) return "the folder of \"" + name + "\" is not one";
            bool listed = false;
            for (const std::string& entry : archive->List(folder))
                listed = listed || name == (folder.empty() ? entry : folder + "/" + entry);
            if (!listed) return "\"" + name + "\" is not listed in its folder";
        }
        if (total > input.size()) return "the entries hold more than the archive";
        return {};
    }
};

}  // namespace

std::unique_ptr<Session> OpenContentArchiveSession() {
    return std::make_unique<ContentArchiveSession>();
}

}  // namespace fuzz
