/*
 * Runs downloads against a live local server, then covers address filtering and a backend without
 * a network, which need no server. A download hands back a request, and polling the Web that
 * started it goes on until the request reports done; only then are its success, body and error
 * compared. Refused addresses and the null backend must be done without any poll.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/WebRequest.h"
#include "engine/platform/null/NullWebBackend.h"
#include "tests/engine/platform/TestHttpServer.h"

namespace {

// Polls as the frame would until the download is over (the server's slow answer takes 5 s; the
// bound only keeps a broken client from hanging the test).
void PollUntilDone(engine::Web& web, const engine::WebRequest& request) {
    // The steady clock keeps a change of the system time from stretching or cutting the bound.
    // Running out of time is not reported here, so callers check IsDone() themselves.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.IsDone() && std::chrono::steady_clock::now() < giveUp) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(WebRequest, DownloadsFromARealServerWithinTheTimeOutAndTheCap) {
    enginetest::TestHttpServer server;
    ASSERT_TRUE(server.Running());
    // The CR LF pair shows that the body arrives byte for byte, with no line-ending conversion.
    server.Serve("files/good.txt", "hello\r\nworld");
    struct Case {
        std::string path;
        bool succeeds;
        std::string bodyOrError;
    };
    const Case cases[] = {
        {"files/good.txt", true, "hello\r\nworld"},
        {"files/missing.txt", false, "HTTP 404"},
        {"slow/answer.txt", false, "time-out"},
        {"huge", false, "larger than the cap"},
        {"redirect-file", false, ""},
    };
    engine::Web web;
    engine::WebRequestOptions options;
    // Half a second is far below the slow answer's 5 s, so that case ends as a time-out.
    options.timeoutSeconds = 0.5;
    // 1 << 20 is 1,048,576 bytes.
    options.maxBytes = 1 << 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = web.Download(server.Base() + c.path, options);
        PollUntilDone(web, *request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Succeeded(), c.succeeds) << request->Error();
        if (c.succeeds) {
            EXPECT_EQ(request->Body(), c.bodyOrError);
        } else {
            EXPECT_TRUE(request->Body().empty());
            // An empty expected text, as for redirect-file, means any error wording will do.
            if (!c.bodyOrError.empty()) {
                EXPECT_EQ(request->Error(), c.bodyOrError);
            }
        }
    }
}

TEST(WebRequest, OnlyHttpAndHttpsAddressesAreAskedFor) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1/a", true},
        {"HTTPS://example.org/", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/a", false},
        {"market://details?id=a.b", false},
        {"http:///nohost", false},
        {"http://a b/", false},
        {"", false},
        {"javascript:alert(1)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Web::IsWebAddress(c.url), c.web) << c.url;
    // A refused address fails at once, without a poll.
    engine::Web web;
    auto request = web.Download("file:///etc/passwd");
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
}

TEST(WebRequest, TheNullBackendFailsEveryDownload) {
    engine::Web web;
    web.SetBackend(std::make_unique<engine::NullWebBackend>());
    auto request = web.Download("http://127.0.0.1:1/a");
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Error(), "no network");
}

}  // namespace
