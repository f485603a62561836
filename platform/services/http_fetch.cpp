// The web's HTTP: the same requests, rules and limits as the desktop's, carried by
// the browser (emscripten_fetch over XMLHttpRequest). The browser follows redirects
// itself, so the rule is checked for the first address and for the one that answered;
// a body past the cap aborts the transfer as it arrives. Browsers send no cookies
// across origins without being asked and set their own User-Agent.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/services/device.hpp"
#include "platform/services/http.hpp"
#include "platform/services/http_rules.hpp"

namespace boo {

namespace {

// The browser's own address parser: scheme, host, port, whole address, and whether
// there is user info, one per line; null when it is no address.
EM_JS(char*, boo_parse_url, (const char* text), {
    try {
        var u = new URL(UTF8ToString(text));
        var out =
            [ u.protocol.slice(0, -1), u.hostname, u.port, u.href, (u.username || u.password) ? "1" : "0" ].join("\n");
        var n = lengthBytesUTF8(out) + 1;
        var p = _malloc(n);
        stringToUTF8(out, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

// The address that answered, after the browser's redirects.
EM_JS(char*, boo_fetch_response_url, (int id), {
    var xhr = Fetch.xhrs[id - 1];
    var out = (xhr && xhr.responseURL) ? xhr.responseURL : "";
    var n = lengthBytesUTF8(out) + 1;
    var p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});

// Does nothing when no browser request is found under the id.
EM_JS(void, boo_fetch_abort, (int id), {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
});

// Takes ownership of a block that the scripts above got from _malloc and frees it after copying;
// null gives an empty string.
std::string takeString(char* p) {
    std::string s = p ? p : "";
    std::free(p);
    return s;
}

}  // namespace

// Applies the same length and character limits as the desktop's parser, then lets the browser
// split the address and checks the pieces. A relative address has no base here, so the URL
// constructor throws and the result is null.
std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || text.size() > 2048) return std::nullopt;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    std::string s(text);
    char* parsed = boo_parse_url(s.c_str());
    if (!parsed) return std::nullopt;
    std::string all = takeString(parsed);
    std::vector<std::string> parts;
    // Splits on newlines and keeps empty fields, because the port field is empty whenever the
    // address uses its scheme's default port.
    for (std::size_t at = 0;;) {
        std::size_t nl = all.find('\n', at);
        parts.push_back(all.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    // Exactly five fields are expected, and the last must be "0": "1" means the address carries a
    // user name or password, which is refused.
    if (parts.size() != 5 || parts[4] != "0") return std::nullopt;
    Url out;
    out.scheme = parts[0];
    if (out.scheme != "https" && out.scheme != "http") return std::nullopt;
    out.host = parts[1];
    // The browser writes an IPv6 host in brackets; they are taken off so that "[::1]" becomes
    // "::1".
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    if (out.host.empty()) return std::nullopt;
    // The browser drops a default port even when it was written out, so both https with 443 and
    // https with no port arrive empty and become 443.
    out.port = parts[2].empty() ? (out.scheme == "https" ? 443 : 80) : std::atoi(parts[2].c_str());
    out.text = parts[3];
    return out;
}

// Must be owned by a shared_ptr, as Http makes it, because start() calls weak_from_this() to fill
// the tickets. It has no destructor of its own: requests still running when it goes end later, and
// their callbacks find the weak reference expired.
struct HttpCall::Impl : std::enable_shared_from_this<HttpCall::Impl> {
    struct Transfer {
        std::uint64_t id = 0;
        emscripten_fetch_t* fetch = nullptr;
        HttpRequest request;
        std::function<void(const HttpResult&)> done;
        bool tooLarge = false;
        std::optional<HttpResult> result;  // ready for the next poll
    };
    // What the browser's callbacks find the transfer by: it may be gone by then.
    struct Ticket {
        // Weak, so a running browser request does not keep the service's state alive. The id is
        // looked up afresh in each callback, so a cancelled transfer is simply not found.
        std::weak_ptr<Impl> impl;
        std::uint64_t id = 0;
    };

    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    std::uint64_t nextId = 1;
    std::uint64_t started = 0;

    // Null when the ticket, the service or the transfer is gone; the callbacks then leave the
    // result alone, and the two that end a fetch still release it.
    static Transfer* find(emscripten_fetch_t* f) {
        auto* ticket = static_cast<Ticket*>(f->userData);
        auto impl = ticket ? ticket->impl.lock() : nullptr;
        if (!impl) return nullptr;
        auto it = impl->transfers.find(ticket->id);
        return it == impl->transfers.end() ? nullptr : it->second.get();
    }

    // The fetch is over: its ticket and the browser's request go.
    static void release(emscripten_fetch_t* f) {
        delete static_cast<Ticket*>(f->userData);
        // Cleared so that find() would see no ticket instead of a deleted one.
        f->userData = nullptr;
        emscripten_fetch_close(f);
    }

    // Stores the result for the next poll() and does not run the game's callback here, so
    // callbacks keep to the Input stage as on the desktop. The fetch is released whether or not
    // its transfer still exists.
    static void onSuccess(emscripten_fetch_t* f) {
        if (Transfer* t = find(f)) {
            t->fetch = nullptr;
            HttpResult r;
            r.url = t->request.url;
            std::string answered = takeString(boo_fetch_response_url(static_cast<int>(f->id)));
            std::string why;
            // The browser has already followed any redirects, so the rule can only decide whether
            // the answer is handed over. This comes before the body is copied, so a refused
            // address delivers no content.
            if (!answered.empty() && answered != r.url && !requestAllowed(t->request, answered, why)) {
                r.error = HttpError::Refused;
                r.detail = "redirect to " + answered + ": " + why;
            } else if (f->numBytes > t->request.limits.maxBodyBytes) {
                // Catches a body that finished without onProgress having stopped it. Exactly the
                // cap is still accepted.
                r.error = HttpError::TooLarge;
                r.detail = "body over " + std::to_string(t->request.limits.maxBodyBytes) + " bytes";
            } else {
                if (!answered.empty()) r.url = answered;
                r.status = f->status;
                r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
            }
            t->result = std::move(r);
        }
        release(f);
    }

    // Also receives HTTP failures: a 404 becomes error None with status 404 and an empty body, so
    // ok() is false. Status 0 means no HTTP answer came, and a timeout is counted there as
    // Network.
    static void onError(emscripten_fetch_t* f) {
        if (Transfer* t = find(f)) {
            t->fetch = nullptr;
            HttpResult r;
            r.url = t->request.url;
            // Tested first, because a transfer stopped over its size may also show status 0 and
            // would then pass for a network failure.
            if (t->tooLarge) {
                r.error = HttpError::TooLarge;
                r.detail = "body over " + std::to_string(t->request.limits.maxBodyBytes) + " bytes";
            } else if (f->status == 0) {
                r.error = HttpError::Network;
                r.detail = "no answer (network, refused by the browser, or timed out)";
            } else {
                // An answer that is not 200 is still an answer.
                r.status = f->status;
            }
            t->result = std::move(r);
        }
        release(f);
    }

    static void onProgress(emscripten_fetch_t* f) {
        Transfer* t = find(f);
        if (!t || t->tooLarge) return;
        // Takes the larger of the announced total and the bytes so far. With a cap of 262144, an
        // announced 1000000 stops the transfer at the first report; with no announced length (0)
        // it stops once the count passes the cap.
        std::uint64_t seen = std::max<std::uint64_t>(f->totalBytes, f->dataOffset + f->numBytes);
        if (seen > t->request.limits.maxBodyBytes) {
            t->tooLarge = true;
            boo_fetch_abort(static_cast<int>(f->id));  // ends in onError
        }
    }

    // Expects the transfer to be in the map already and its address to have passed requestAllowed.
    // On false no fetch exists and the caller must store a result, or the transfer would wait
    // forever.
    bool start(Transfer& t) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // At least 1, because a timeout of 0 means no time limit to the browser.
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(t.request.limits.totalTimeoutMs, 1L));
        attr.onsuccess = &Impl::onSuccess;
        attr.onerror = &Impl::onError;
        attr.onprogress = &Impl::onProgress;
        // One ticket per fetch, on the heap because it must outlive this function. release()
        // deletes it when the fetch ends; if the fetch never starts, it is deleted below.
        attr.userData = new Ticket{weak_from_this(), t.id};
        t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
        if (!t.fetch) {
            delete static_cast<Ticket*>(attr.userData);
            return false;
        }
        return true;
    }
};

// Leaves the source with id 0, which no transfer has, so its destructor cancels nothing.
HttpCall::HttpCall(HttpCall&& o) noexcept : impl_(std::move(o.impl_)), id_(std::exchange(o.id_, 0)) {}

HttpCall& HttpCall::operator=(HttpCall&& o) noexcept {
    if (this != &o) {
        // The request held until now is dropped first, so its callback never runs.
        cancel();
        impl_ = std::move(o.impl_);
        id_ = std::exchange(o.id_, 0);
    }
    return *this;
}

bool HttpCall::pending() const {
    auto impl = impl_.lock();
    return impl && impl->transfers.count(id_);
}

void HttpCall::cancel() {
    // The browser's request runs out on its own; its answer finds no transfer.
    if (auto impl = impl_.lock()) impl->transfers.erase(id_);
    impl_.reset();
    id_ = 0;
}

Http::Http(Engine& engine) : engine_(engine), impl_(std::make_shared<HttpCall::Impl>()) {
    // The stage keeps a plain this, so the object must outlive the engine's Input stage.
    engine.addStage(Stage::Input, [this] { poll(0); });
}

Http::~Http() = default;

// Always files a transfer, even for an offline or refused request, so the caller gets a pending
// call and hears the outcome from poll(), never from inside get().
HttpCall Http::get(HttpRequest request, std::function<void(const HttpResult&)> done) {
    auto t = std::make_unique<HttpCall::Impl::Transfer>();
    t->id = impl_->nextId++;
    t->request = std::move(request);
    t->done = std::move(done);
    ++impl_->started;
    std::string why;
    Services* services = engine_.findSystem<Services>();
    const std::string url = t->request.url;
    if (services && services->device().reachability() == Reachability::NotReachable) {
        t->result = HttpResult{HttpError::Offline, 0, {}, url, "no network"};
    } else if (!requestAllowed(t->request, url, why)) {
        t->result = HttpResult{HttpError::Refused, 0, {}, url, why};
    }
    std::uint64_t id = t->id;
    HttpCall::Impl::Transfer& ref = *t;
    // Filed before the start because the browser's callbacks find a transfer through this map. The
    // reference stays good after the move, since only the pointer moves and not the Transfer.
    impl_->transfers.emplace(id, std::move(t));
    if (!ref.result && !impl_->start(ref)) ref.result = HttpResult{HttpError::Network, 0, {}, url, "cannot start"};
    return HttpCall(impl_, id);
}

// Does not wait, whatever the argument: the results are put in place by the browser's callbacks
// between frames. Finished ones are gathered first, so a request begun by a callback waits for a
// later poll.
void Http::poll(int /*waitMs*/) {
    HttpCall::Impl& im = *impl_;
    std::vector<std::pair<std::uint64_t, HttpResult>> finished;
    for (auto& [id, t] : im.transfers)
        if (t->result) finished.emplace_back(id, std::move(*t->result));
    for (auto& item : finished) {
        const HttpResult& result = item.second;
        auto it = im.transfers.find(item.first);
        if (it == im.transfers.end()) continue;  // dropped by an earlier callback
        // Moved out before the entry is erased, since erasing would destroy the function; the
        // callback may then start or drop requests without disturbing this loop, which looks each
        // id up again.
        auto done = std::move(it->second->done);
        im.transfers.erase(it);
        if (result.error != HttpError::None)
            logInfo("GET {}: {} ({})", result.url, toString(result.error), result.detail);
        if (done) Engine::guarded("http callback", [&] { done(result); });
    }
}

std::size_t Http::inFlight() const { return impl_->transfers.size(); }
std::uint64_t Http::started() const { return impl_->started; }

}  // namespace boo
