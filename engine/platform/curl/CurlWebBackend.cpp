/*
 * Runs downloads side by side on one libcurl multi handle, without threads of its own. Start ties
 * a request to an easy handle through a Transfer, Write gathers the body, and Poll advances the
 * transfers and has Finish turn each libcurl result into the request's outcome. Requests still
 * running at destruction are failed, so nobody waits on them for ever.
 */
#include "engine/platform/curl/CurlWebBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr long maxRedirects = 5;

void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

}  // namespace

// libcurl holds this object's raw address for the write callback, so it must not move while the
// handle lives. The list owns it through a pointer, so growing the list leaves it in place.
struct CurlWebBackend::Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool overCap = false;

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        // Checked before appending, so the body never exceeds the cap: with a cap of 10 and 8
        // bytes held, 2 more fit and 3 stop the transfer.
        if (self->body.size() + bytes > self->maxBytes) {
            self->overCap = true;
            return 0;  // libcurl stops the transfer
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

CurlWebBackend::CurlWebBackend() {
    InitialiseCurl();
    multi = curl_multi_init();
}

CurlWebBackend::~CurlWebBackend() {
    for (auto& transfer : transfers) {
        // Each easy handle leaves the multi handle before it is freed, and the multi handle goes
        // last.
        curl_multi_remove_handle(Multi(multi), transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->Fail("the web layer was shut down");
    }
    if (multi != nullptr) curl_multi_cleanup(Multi(multi));
}

void CurlWebBackend::Start(std::shared_ptr<WebRequest> request, const WebRequestOptions& options) {
    CURL* easy = multi != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        request->Fail("libcurl could not start a download");
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->easy = easy;
    transfer->maxBytes = options.maxBytes;
    // The lower bound matters: libcurl reads a time-out of 0 as none at all, so 0 seconds becomes
    // 1 ms here.
    const long timeoutMs =
        static_cast<long>(std::clamp(options.timeoutSeconds, 0.001, 3600.0) * 1000.0);
    curl_easy_setopt(easy, CURLOPT_URL, transfer->request->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Keeps libcurl from using signals, which would affect the whole process, for its time-outs.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Refuses a body early when the server announces its size; Write covers the ones whose length
    // is not known beforehand. The bound keeps the value within the signed curl_off_t.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::size_t>(options.maxBytes, 1ull << 62)));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    // Until this succeeds the transfer is not in the list, so the handle must be freed and the
    // request failed here.
    if (curl_multi_add_handle(Multi(multi), easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        transfer->request->Fail("libcurl could not start a download");
        return;
    }
    transfers.push_back(std::move(transfer));
}

void CurlWebBackend::Finish(Transfer& transfer, int result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    const auto code = static_cast<CURLcode>(result);
    // The cap comes first because a refused write reaches this point as a plain write error, which
    // would hide the reason.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        transfer.request->Fail("larger than the cap");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        transfer.request->Fail("time-out");
    } else if (code != CURLE_OK) {
        transfer.request->Fail(curl_easy_strerror(code));
    } else if (status < 200 || status >= 300) {
        // libcurl counts a 404 as a completed transfer, so the status needs its own check.
        transfer.request->Fail("HTTP " + std::to_string(status));
    } else {
        transfer.request->Succeed(std::move(transfer.body));
    }
    if (!transfer.request->Succeeded()) {
        Log::Warningf("Download of {} failed: {}", transfer.request->Url(),
                      transfer.request->Error());
    }
}

void CurlWebBackend::Poll() {
    if (transfers.empty()) return;
    int running = 0;
    curl_multi_perform(Multi(multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Copied now because the message does not outlive the removal of its handle below.
        const int result = message->data.result;
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [easy](const auto& t) { return t->easy == easy; });
        curl_multi_remove_handle(Multi(multi), easy);
        if (it != transfers.end()) {
            // Must precede the cleanup, since Finish still reads the response code from the easy
            // handle.
            Finish(**it, result);
            curl_easy_cleanup(easy);
            transfers.erase(it);
        } else {
            curl_easy_cleanup(easy);
        }
    }
}

}  // namespace engine
