// A blocking HTTP/1.1 GET on libcurl, enough for a local peer: numeric IPv4 addresses,
// plain HTTP, no proxy, one request per connection ("Connection: close").

#include "platform/os/http_get.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <mutex>

namespace korvane::os {

namespace {

// libcurl's global state is set up once, before the first handle, from whichever thread
// asks first.
void initialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the transfer callbacks collect.
struct Transfer {
    const HttpRequest* request = nullptr;
    std::string body;
    // True once the blank line after the answer's head has arrived.
    bool headDone = false;
    // True when the body outgrew request->maxBodyBytes.
    bool tooLong = false;
};

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer      = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    const std::string_view line(data, n);
    if (line == "\r\n" || line == "\n") {
        transfer.headDone = true;
    }
    return n;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer      = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (n > transfer.request->maxBodyBytes - transfer.body.size()) {
        transfer.tooLong = true;
        return 0;  // anything short of n ends the transfer
    }
    transfer.body.append(data, n);
    return n;
}

// Ends the transfer early once the caller asked to cancel.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& transfer = *static_cast<Transfer*>(user);
    const auto* cancel   = transfer.request->cancel;
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

struct EasyHandle {
    CURL* handle        = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
};

}  // namespace

HttpResult httpGet(const HttpRequest& request) {
    HttpResult result;
    in_addr address{};
    if (request.port <= 0 || request.port > 65535
        || ::inet_pton(AF_INET, request.host.c_str(), &address) != 1) {
        result.error = "bad address " + request.host + ":" + std::to_string(request.port);
        return result;
    }
    // The target goes on the request line as it is: blanks or line breaks in it could
    // split the request, so they are refused rather than escaped behind the caller's back.
    if (request.target.empty() || request.target.front() != '/'
        || request.target.find_first_of(" \r\n\t") != std::string::npos) {
        result.error = "bad request target";
        return result;
    }

    initialiseCurl();
    EasyHandle easy;
    if (easy.handle == nullptr) {
        result.error = "libcurl could not start a transfer";
        return result;
    }
    CURL* curl = easy.handle;
    const std::string url =
        "http://" + request.host + ":" + std::to_string(request.port) + request.target;
    Transfer transfer;
    transfer.request = &request;
    // Only the Host header and "Connection: close": no Accept, no User-Agent.
    easy.headers = curl_slist_append(easy.headers, "Accept:");
    easy.headers = curl_slist_append(easy.headers, "Connection: close");

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, easy.headers);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    // The read timeout bounds the answer after the connection; libcurl's limit covers the
    // whole transfer, so it gets both.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.connectTimeoutMs) + request.readTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, request.cancel != nullptr ? 0L : 1L);

    const CURLcode code = curl_easy_perform(curl);
    long status         = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (!transfer.headDone) {
        result.error = code != CURLE_OK ? curl_easy_strerror(code) : "no answer head";
        return result;
    }
    result.status = static_cast<int>(status);
    if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    if (code != CURLE_OK) {
        result.bodyError = true;
        result.error     = transfer.tooLong ? "body too long" : curl_easy_strerror(code);
        return result;
    }
    result.body = std::move(transfer.body);
    return result;
}

}  // namespace korvane::os
