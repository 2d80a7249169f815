#pragma once

#include <memory>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace engine {

// Downloads with libcurl's multi interface: Poll does what the sockets allow without waiting and
// finishes the downloads that are over. Only http and https are spoken, redirects included.
class CurlWebBackend : public WebBackend {
public:
    CurlWebBackend();
    ~CurlWebBackend() override;

    void Start(std::shared_ptr<WebRequest> request, const WebRequestOptions& options) override;
    void Poll() override;

private:
    struct Transfer;
    void Finish(Transfer& transfer, int result);

    void* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

}  // namespace engine
