// No test starts a program to open an address: before every test the opener is one that fails
// the test, naming the address. A test that opens addresses sets an opener of its own that
// records them; the one test of the real launch path restores it with a stand-in program.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/OpenUrl.h"

namespace {

class NoDesktopOpener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::SetUrlOpener([](const std::string& url) {
            ADD_FAILURE() << "the test opened " << url
                          << " with the desktop's opener; set an opener that records it";
            return false;
        });
    }
};

[[maybe_unused]] const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoDesktopOpener);
    return true;
}();

}  // namespace
