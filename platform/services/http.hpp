#pragma once
// Asynchronous HTTP GETs for any part of the game. Transfers advance once per frame
// (the Input stage polls them) and never block a frame; results come back on the
// main thread, in that poll. Every request has connect and total timeouts, a
// low-speed limit and a cap on its body; redirects are followed here, one hop at a
// time, and every hop is checked again; TLS is verified; no cookies are kept; the
// only headers sent are Host and a fixed User-Agent.
//
// A request lives as long as its HttpCall: dropping the call cancels the transfer
// and its callback is never run, so a script that dies mid-request is never called.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.hpp"

namespace boo {

/// The parts of an absolute http(s) address the game's checks look at.
struct Url {
    std::string text;    // the whole address, normalised
    std::string scheme;  // "https" or "http", lower case
    std::string host;    // lower case, without brackets
    int port = 0;        // the explicit or default port
};

/// Parses an absolute http or https address. Addresses with user info, control
/// characters, other schemes or more than 2048 characters are refused.
std::optional<Url> parseUrl(std::string_view text);
/// 127.0.0.1, ::1 or localhost.
bool isLoopbackHost(std::string_view host);

struct HttpLimits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    /// Slower than this many bytes a second for `lowSpeedSeconds` ends the transfer.
    long lowSpeedBytesPerSecond = 100;
    long lowSpeedSeconds = 10;
    std::size_t maxBodyBytes = 256 * 1024;
    int maxRedirects = 3;
};

enum class HttpError {
    None,       // an answer came (look at status)
    Offline,    // the device has no network (or --offline)
    Refused,    // the address, or a redirect's, breaks the request's rule
    Network,    // connect, DNS, TLS or transfer failure
    Timeout,    // a timeout or the low-speed limit
    TooLarge,   // the body passed the cap
    Redirects,  // too many redirects, or a loop
};
std::string_view toString(HttpError e);

struct HttpResult {
    HttpError error = HttpError::None;
    int status = 0;
    std::string body;
    std::string url;     // the address that answered (after redirects)
    std::string detail;  // for the log
    bool ok() const { return error == HttpError::None && status == 200; }
};

struct HttpRequest {
    std::string url;
    HttpLimits limits;
    /// Checked for the address and every redirect on top of the scheme rule; empty
    /// allows any host.
    std::function<bool(const Url&)> allow;
    /// Plain http is allowed to loopback hosts only, and only when this is set;
    /// nothing but the tests' own servers sets it.
    bool allowPlainHttpToLoopback = false;
};

class Http;

/// Owns one request: dropping it (or cancel()) ends the transfer without a callback.
class HttpCall {
public:
    HttpCall() = default;
    HttpCall(HttpCall&& o) noexcept;
    HttpCall& operator=(HttpCall&& o) noexcept;
    HttpCall(const HttpCall&) = delete;
    HttpCall& operator=(const HttpCall&) = delete;
    ~HttpCall() { cancel(); }

    /// Still waiting for its answer.
    bool pending() const;
    void cancel();

private:
    friend class Http;
    struct Impl;
    HttpCall(std::weak_ptr<Impl> impl, std::uint64_t id) : impl_(std::move(impl)), id_(id) {}
    std::weak_ptr<Impl> impl_;
    std::uint64_t id_ = 0;
};

class Http : public System {
public:
    static constexpr const char* kUserAgent = "Boohouse/1.0";

    explicit Http(Engine& engine);
    ~Http() override;

    /// Starts a GET; `done` runs in a later poll on the main thread, unless the call
    /// is dropped first. Refused and offline requests answer in the next poll too.
    [[nodiscard]] HttpCall get(HttpRequest request, std::function<void(const HttpResult&)> done);

    /// Moves the transfers on and delivers finished ones. The frame does this with
    /// `waitMs` 0; tests may wait up to `waitMs` for the network.
    void poll(int waitMs = 0);
    std::size_t inFlight() const;
    /// Requests started since the service was made (redirect hops not counted).
    std::uint64_t started() const;

private:
    Engine& engine_;
    std::shared_ptr<HttpCall::Impl> impl_;
};

}  // namespace boo
