/*
 * Runs HTTP GETs on one curl multi handle and puts the first address and each redirect target to
 * requestAllowed before any transfer starts. get() files a Transfer under a fresh id and either
 * starts a curl handle for it or stores an answer that needs no network. poll() then drives curl,
 * turns a finished handle into a next hop or a final result, and runs the callbacks last. The map
 * in Impl owns the transfers; an HttpCall holds only a weak reference and an id. Nothing here
 * locks, so get, poll and cancel belong on one thread.
 */
#include "platform/services/http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/services/device.hpp"
#include "platform/services/http_rules.hpp"

namespace boo {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The cast matters: tolower on a negative char, which a byte above 0x7f can be, is undefined.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Owns a curl URL handle for one parse. curl_url() may return null, so parseUrl tests u before
// using it. part() gives an empty string for a missing part and for an error alike.
struct UrlHandle {
    CURLU* u = curl_url();
    ~UrlHandle() { curl_url_cleanup(u); }
    std::string part(CURLUPart what, unsigned flags = 0) const {
        char* p = nullptr;
        if (curl_url_get(u, what, &p, flags) != CURLUE_OK || !p) return {};
        std::string s(p);
        curl_free(p);
        return s;
    }
    bool has(CURLUPart what) const {
        char* p = nullptr;
        bool ok = curl_url_get(u, what, &p, 0) == CURLUE_OK && p;
        curl_free(p);
        return ok;
    }
};

}  // namespace

std::optional<Url> parseUrl(std::string_view text) {
    if (text.empty() || text.size() > 2048) return std::nullopt;
    // Done before curl sees the text: a zero byte would cut the c_str() below short, and some
    // parsers read a backslash as a slash, so the host checked could differ from the host
    // contacted. The cast keeps bytes from 0x80 up from comparing as negative.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '\\') return std::nullopt;
    UrlHandle h;
    if (!h.u) return std::nullopt;
    std::string s(text);
    // With flags 0 curl insists on a scheme, so a relative address fails here.
    if (curl_url_set(h.u, CURLUPART_URL, s.c_str(), 0) != CURLUE_OK) return std::nullopt;
    Url out;
    out.scheme = lower(h.part(CURLUPART_SCHEME));
    if (out.scheme != "https" && out.scheme != "http") return std::nullopt;
    if (h.has(CURLUPART_USER) || h.has(CURLUPART_PASSWORD)) return std::nullopt;
    out.host = lower(h.part(CURLUPART_HOST));
    // curl keeps the brackets of an IPv6 host: "[::1]" has 5 characters, so substr(1, 3) leaves
    // "::1".
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    if (out.host.empty()) return std::nullopt;
    // The flag makes curl supply the scheme's port when the address names none, so plain https
    // gives 443.
    std::string port = h.part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
    out.port = port.empty() ? 0 : std::atoi(port.c_str());
    out.text = h.part(CURLUPART_URL);
    if (out.text.empty()) return std::nullopt;
    return out;
}

struct HttpCall::Impl {
    struct Transfer {
        std::uint64_t id = 0;
        CURL* easy = nullptr;
        HttpRequest request;
        std::function<void(const HttpResult&)> done;
        std::string url;
        std::string body;
        bool tooLarge = false;
        int hops = 0;
        std::set<std::string> visited;
        std::optional<HttpResult> early;  // answered without the network
    };

    CURLM* multi = nullptr;
    curl_slist* headers = nullptr;
    // Held by unique_ptr so that a Transfer never moves: curl keeps raw pointers to it, and get()
    // starts it before handing it to this map.
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Starts at 1 because an empty or moved-from HttpCall carries id 0, which must match no
    // transfer.
    std::uint64_t nextId = 1;
    std::uint64_t started = 0;

    Impl() {
        globalInit();
        multi = curl_multi_init();
        // curl adds "Accept: */*" on its own; nothing but Host and the User-Agent goes out.
        headers = curl_slist_append(nullptr, "Accept:");
    }
    // The order counts: the easy handles leave the multi handle before it is cleaned up, and the
    // header list they point to is freed only after them.
    ~Impl() {
        for (auto& [id, t] : transfers) dropEasy(*t);
        transfers.clear();
        curl_slist_free_all(headers);
        if (multi) curl_multi_cleanup(multi);
    }

    void dropEasy(Transfer& t) {
        if (!t.easy) return;
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    // A body of exactly the cap passes. With the default 262144 bytes, 262000 held and 200 more
    // arriving make 262200, so the transfer stops and tooLarge records why.
    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::size_t bytes = size * n;
        if (t->body.size() + bytes > t->request.limits.maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // curl ends the transfer with a write error
        }
        t->body.append(data, bytes);
        return bytes;
    }

    // The address rule for the first address and every hop.
    bool startEasy(Transfer& t) {
        // Each hop starts with an empty body, so a redirect page's text never reaches the final
        // result and the cap counts one hop's bytes.
        t.body.clear();
        t.tooLarge = false;
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        const HttpLimits& l = t.request.limits;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, t.request.allowPlainHttpToLoopback ? "http,https" : "https");
        // If curl followed redirects itself, the next address would be contacted before
        // finishHop() could put it to requestAllowed.
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, Http::kUserAgent);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
        // Set on each new handle, so the time counts per hop: by default a first address and 3
        // redirects may take up to 4 times 30 seconds.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
        // Ends the transfer early when the server announces too long a body; onBody covers lengths
        // that are not announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // A proxy set in the environment is not asked about our own machine.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            t.easy = nullptr;
            return false;
        }
        return true;
    }

    // One transfer's hop ended: either the next hop starts, or the result is final.
    std::optional<HttpResult> finishHop(Transfer& t, CURLcode code) {
        HttpResult r;
        r.url = t.url;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        // Copied because curl owns the string and frees it with the handle, which dropEasy()
        // cleans up next.
        std::string next = location ? location : "";
        dropEasy(t);
        // Tested before the general failure below: a body stopped by onBody ends as a curl write
        // error and would otherwise be reported as Network.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = HttpError::TooLarge;
            r.detail = "body over " + std::to_string(t.request.limits.maxBodyBytes) + " bytes";
            return r;
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            r.error = HttpError::Timeout;
            r.detail = curl_easy_strerror(code);
            return r;
        }
        if (code != CURLE_OK) {
            r.error = HttpError::Network;
            r.detail = curl_easy_strerror(code);
            return r;
        }
        r.status = static_cast<int>(status);
        bool redirect = status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        // A redirect status that names no target falls through and is delivered as an ordinary
        // answer.
        if (redirect && !next.empty()) {
            std::string why;
            if (!requestAllowed(t.request, next, why)) {
                r.error = HttpError::Refused;
                r.detail = "redirect to " + next + ": " + why;
                return r;
            }
            t.visited.insert(t.url);
            // With maxRedirects 3, hops 1 to 3 go on and the 4th is turned down. The current
            // address was recorded just above, so one that redirects to itself is caught at once.
            if (++t.hops > t.request.limits.maxRedirects || t.visited.count(next)) {
                r.error = HttpError::Redirects;
                r.detail = "redirect loop or too many redirects";
                return r;
            }
            t.url = next;
            // An empty return tells poll() that the transfer lives on under the same id, with no
            // callback yet.
            if (startEasy(t)) return std::nullopt;
            r.error = HttpError::Network;
            r.detail = "cannot start a transfer";
            return r;
        }
        r.body = std::move(t.body);
        return r;
    }
};

HttpCall::HttpCall(HttpCall&& o) noexcept : impl_(std::move(o.impl_)), id_(std::exchange(o.id_, 0)) {}

HttpCall& HttpCall::operator=(HttpCall&& o) noexcept {
    if (this != &o) {
        // Ends whatever request this call held before, without its callback; otherwise it would
        // stay in the map with no owner.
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

// If Http is already gone the lock fails and only the fields are reset. After delivery the id is
// no longer in the map, so cancelling late does nothing.
void HttpCall::cancel() {
    if (auto impl = impl_.lock()) {
        if (auto it = impl->transfers.find(id_); it != impl->transfers.end()) {
            impl->dropEasy(*it->second);
            impl->transfers.erase(it);
        }
    }
    impl_.reset();
    id_ = 0;
}

Http::Http(Engine& engine) : engine_(engine), impl_(std::make_shared<HttpCall::Impl>()) {
    // The stage captures this, so the Input stage must not run once this object is destroyed.
    engine.addStage(Stage::Input, [this] { poll(0); });
}

Http::~Http() = default;

HttpCall Http::get(HttpRequest request, std::function<void(const HttpResult&)> done) {
    auto t = std::make_unique<HttpCall::Impl::Transfer>();
    t->id = impl_->nextId++;
    t->url = request.url;
    t->request = std::move(request);
    t->done = std::move(done);
    ++impl_->started;
    std::string why;
    Services* services = engine_.findSystem<Services>();
    // Checked before the address rule, so a forbidden address asked for offline reports Offline.
    // Without a Services system this check is skipped.
    if (services && services->device().reachability() == Reachability::NotReachable) {
        t->early = HttpResult{HttpError::Offline, 0, {}, t->url, "no network"};
    } else if (!requestAllowed(t->request, t->url, why)) {
        t->early = HttpResult{HttpError::Refused, 0, {}, t->url, why};
    } else if (!impl_->startEasy(*t)) {
        t->early = HttpResult{HttpError::Network, 0, {}, t->url, "cannot start a transfer"};
    }
    std::uint64_t id = t->id;
    impl_->transfers.emplace(id, std::move(t));
    return HttpCall(impl_, id);
}

void Http::poll(int waitMs) {
    HttpCall::Impl& im = *impl_;
    if (im.transfers.empty()) return;
    std::vector<std::pair<std::uint64_t, HttpResult>> finished;
    for (auto& [id, t] : im.transfers)
        if (t->early) finished.emplace_back(id, std::move(*t->early));
    int running = 0;
    // Waits only if no stored answer is ready, so those are not held up by the network.
    if (finished.empty() && waitMs > 0) curl_multi_poll(im.multi, nullptr, 0, waitMs, nullptr);
    curl_multi_perform(im.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(im.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpCall::Impl::Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        // Read before finishHop(), which removes the handle; curl's message is not valid after
        // that.
        CURLcode code = msg->data.result;
        if (auto r = im.finishHop(*t, code)) finished.emplace_back(t->id, std::move(*r));
    }
    // A new hop's handle only starts moving in the next perform; callbacks run last,
    // so that they may start or drop requests freely.
    for (auto& item : finished) {
        const HttpResult& result = item.second;
        auto it = im.transfers.find(item.first);
        if (it == im.transfers.end()) continue;  // dropped by an earlier callback
        // The callback is moved out and the entry erased before it runs, so pending() is already
        // false inside it and dropping its own HttpCall cannot destroy the function being run.
        auto done = std::move(it->second->done);
        im.dropEasy(*it->second);
        im.transfers.erase(it);
        if (result.error != HttpError::None)
            logInfo("GET {}: {} ({})", result.url, toString(result.error), result.detail);
        if (done) Engine::guarded("http callback", [&] { done(result); });
    }
}

std::size_t Http::inFlight() const { return impl_->transfers.size(); }
std::uint64_t Http::started() const { return impl_->started; }

}  // namespace boo
