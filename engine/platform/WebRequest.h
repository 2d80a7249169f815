#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Routine.h"

namespace engine {

// Limits of one download: the whole download must end within the time-out, and a body larger
// than the cap is cut off and counts as a failure.
struct WebRequestOptions {
    double timeoutSeconds = 20.0;
    std::size_t maxBytes = std::size_t{8} << 20;
};

// One download started through Web::Get. It reads as running until the backend has the whole
// body or gives up; a finished request never changes again.
class WebRequest {
public:
    enum class State { running, succeeded, failed };

    explicit WebRequest(std::string address) : url(std::move(address)) {}

    bool IsDone() const { return state != State::running; }
    bool Succeeded() const { return state == State::succeeded; }
    const std::string& Url() const { return url; }
    // The body of a successful download (empty otherwise).
    const std::string& Body() const { return body; }
    // Why a failed download failed ("time-out", "HTTP 404", "larger than the cap", ...).
    const std::string& Error() const { return error; }

    // For backends: the outcome, given once.
    void Succeed(std::string data);
    void Fail(std::string why);

private:
    std::string url;
    State state = State::running;
    std::string body;
    std::string error;
};

// What downloads over a network: requests start at once and are driven by Poll, which never
// blocks.
class WebBackend {
public:
    virtual ~WebBackend() = default;
    virtual void Start(std::shared_ptr<WebRequest> request, const WebRequestOptions& options) = 0;
    // Moves every running download on and finishes the ones that are over.
    virtual void Poll() = 0;
};

// The web layer: downloads of http and https addresses, polled once a frame on the main thread.
// Any other address fails at once, without touching the network. Starts with the libcurl
// backend; headless runs without a network may set the null one, which fails every download.
class Web : public EngineSystem {
public:
    Web();
    ~Web() override;

    // A download on the current engine's web layer.
    static std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});
    std::shared_ptr<WebRequest> Download(const std::string& url, WebRequestOptions options = {});

    // A routine that ends once the download is over: `co_await Web::Wait(request);`.
    static Routine Wait(std::shared_ptr<WebRequest> request);

    // An http:// or https:// address with a host and nothing a request line could not carry.
    static bool IsWebAddress(const std::string& url);

    void SetBackend(std::unique_ptr<WebBackend> replacement);
    // Called by the frame; tests without an engine call it themselves.
    void Poll();

    void BeginFrame() override { Poll(); }
    int Order() const override { return -90; }

private:
    std::unique_ptr<WebBackend> backend;
};

}  // namespace engine
