#pragma once

#include "engine/platform/WebRequest.h"

namespace engine {

// No network: every download fails at once.
class NullWebBackend : public WebBackend {
public:
    void Start(std::shared_ptr<WebRequest> request, const WebRequestOptions&) override {
        request->Fail("no network");
    }
    void Poll() override {}
};

}  // namespace engine
