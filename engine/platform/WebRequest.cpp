/*
 * Turns an address into a shared request that a backend completes over later frames. Download
 * checks the address and passes the request on, Poll drives the backend, and the outcome returns
 * through Succeed or Fail. A refused address still yields a request, already failed, so callers
 * handle one path.
 */
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/curl/CurlWebBackend.h"

namespace engine {

void WebRequest::Succeed(std::string data) {
    // The first outcome wins: a Fail after this, or a second Succeed, changes nothing.
    if (IsDone()) return;
    body = std::move(data);
    state = State::succeeded;
}

void WebRequest::Fail(std::string why) {
    if (IsDone()) return;
    error = std::move(why);
    state = State::failed;
}

Web::Web() : backend(std::make_unique<CurlWebBackend>()) {}

Web::~Web() = default;

std::shared_ptr<WebRequest> Web::Get(const std::string& url, WebRequestOptions options) {
    return Engine::Current().GetSystem<Web>().Download(url, options);
}

// The request is taken by value so that the suspended routine keeps it alive between frames.
Routine Web::Wait(std::shared_ptr<WebRequest> request) {
    // Polled a frame at a time rather than through a waiting predicate: a lambda holding the
    // request inside a co_await expression is destroyed twice by GCC 12.
    while (!request->IsDone())
        co_await WaitFrame{};
}

bool Web::IsWebAddress(const std::string& url) {
    // Without "://" the whole address becomes the scheme and fails the comparison below.
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    const std::size_t hostStart = scheme.size() + 3;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::shared_ptr<WebRequest> Web::Download(const std::string& url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(url);
    if (!IsWebAddress(url)) {
        Log::Warningf("Only http and https addresses are downloaded: {}", url);
        request->Fail("not an http or https address");
        return request;
    }
    backend->Start(request, options);
    return request;
}

void Web::SetBackend(std::unique_ptr<WebBackend> replacement) {
    backend = std::move(replacement);
}

void Web::Poll() {
    backend->Poll();
}

}  // namespace engine
