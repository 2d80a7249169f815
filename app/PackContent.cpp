// wreckway_pack FOLDER ARCHIVE: packs the content folder into the release's content archive
// (engine/io/ContentArchive.h), then opens what it wrote to check it reads back whole.
#include <cstdio>
#include <string>

#include "engine/io/ContentArchive.h"
#include "engine/io/Files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s CONTENT_FOLDER ARCHIVE\n", argv[0]);
        return 2;
    }
    std::string fault;
    const auto packed = engine::ContentArchive::Pack(argv[1], fault);
    if (!packed) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    if (!engine::Files::WriteAtomic(argv[2], *packed)) {
        std::fprintf(stderr, "%s could not be written\n", argv[2]);
        return 1;
    }
    const auto archive = engine::ContentArchive::Open(argv[2], fault);
    if (!archive) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    std::printf("%s: %zu files, %zu bytes\n", argv[2], archive->Names().size(), archive->Size());
    return 0;
}
