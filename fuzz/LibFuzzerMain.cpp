// libFuzzer's entry for one target, named by WRECKWAY_FUZZ_TARGET when built (fuzz/README.md).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Never closed: libFuzzer gives no hook after the last input, and closing at exit would run
    // after the statics the session uses are gone.
    static fuzz::Session* const session = fuzz::FindTarget(WRECKWAY_FUZZ_TARGET)->open().release();
    const std::string finding = session->Run({reinterpret_cast<const char*>(data), size});
    if (!finding.empty()) {
        std::fprintf(stderr, "finding: %s\n", finding.c_str());
        std::abort();
    }
    return 0;
}
