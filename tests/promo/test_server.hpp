/*
 * Runs a scripted HTTP server inside the test process on threads of its own. One thread accepts
 * connections and starts a worker for each; the worker reads one request, records it, copies the
 * reply routed for its path and answers in the manner the reply's mode asks for. While the server
 * runs, the test thread and the workers share the routes, counts and request log under one mutex.
 * A stop flag and a condition variable cut the workers' waits short when the server is destroyed.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks) that the promo
// tests script: each path answers with a status, headers and a body, or misbehaves
// (hangs after the headers, drips a byte at a time, cuts the body short). It counts
// the requests per path and keeps what each request sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace boo::test {

struct Reply {
    enum class Mode { Normal, HangAfterHeaders, Drip, Truncate, Delay };
    int status = 200;
    std::string body;
    // Whole header lines without a line ending: serve() adds the CRLF, and writes Connection and
    // Content-Length itself.
    std::vector<std::string> headers;  // "Location: /x"
    Mode mode = Mode::Normal;
    int delayMs = 0;  // Delay: wait this long before answering
};

class TestServer {
public:
    TestServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 64);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket listens and port_ is known; the members the thread uses
        // are already built by then.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters. Once the acceptor is joined nothing adds to workers_, so the list can be
    // walked without the lock; holding m_ during the joins would block workers that still need it
    // to finish.
    ~TestServer() {
        stop_ = true;
        wake_.notify_all();
        acceptor_.join();
        ::close(fd_);
        for (auto& t : workers_) t.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void route(const std::string& path, Reply r) {
        std::lock_guard l(m_);
        routes_[path] = std::move(r);
    }
    int hits(const std::string& path) {
        std::lock_guard l(m_);
        // A path not requested yet gives 0, because the map creates a zero entry for it.
        return hits_[path];
    }
    /// The header lines of every request, in order of arrival.
    std::vector<std::vector<std::string>> requests() {
        std::lock_guard l(m_);
        return requests_;
    }

    /// A port nobody listens on (bound, then closed again).
    static int refusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms at a time, so that the loop sees stop_ soon even when no client
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard l(m_);
            workers_.emplace_back([this, c] {
                serve(c);
                ::close(c);
            });
        }
    }

    // Sleeps unless the server is stopping; false when it is.
    bool pause(int ms) {
        std::unique_lock l(m_);
        return !wake_.wait_for(l, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
    }

    // MSG_NOSIGNAL turns a write to a connection the client has dropped into an error return; a
    // SIGPIPE would end the whole test process.
    void send(int c, const std::string& s) { ::send(c, s.data(), s.size(), MSG_NOSIGNAL); }

    void serve(int c) {
        std::string in;
        char buf[4096];
        while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                if (stop_) return;
                continue;
            }
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            in.append(buf, static_cast<std::size_t>(n));
        }
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < in.size();) {
            std::size_t end = in.find("\r\n", at);
            if (end == std::string::npos || end == at) break;
            lines.push_back(in.substr(at, end - at));
            at = end + 2;
        }
        if (lines.empty()) return;
        // Skips a four-character method: in "GET /feed HTTP/1.1" the next space is at 9, so five
        // characters from 4 give "/feed". A query string stays part of the path and of the route's
        // key.
        std::string path = lines[0].substr(4, lines[0].find(' ', 4) - 4);
        Reply r;
        {
            std::lock_guard l(m_);
            // Counted before the reply goes out, so a request that is delayed, hung or cut short
            // already shows in hits().
            ++hits_[path];
            requests_.push_back(lines);
            auto it = routes_.find(path);
            if (it == routes_.end())
                r = Reply{404, "no such page"};
            else
                r = it->second;
        }
        if (r.mode == Reply::Mode::Delay && !pause(r.delayMs)) return;
        std::string head = "HTTP/1.1 " + std::to_string(r.status) + " Scripted\r\nConnection: close\r\n";
        for (auto& h : r.headers) head += h + "\r\n";
        // Truncate promises more than it sends: a body of 10 bytes claims 120, and an empty one
        // still claims 100, so the close always comes too early for the client.
        std::size_t claimed = r.mode == Reply::Mode::Truncate ? r.body.size() * 2 + 100 : r.body.size();
        head += "Content-Length: " + std::to_string(claimed) + "\r\n\r\n";
        send(c, head);
        switch (r.mode) {
            case Reply::Mode::HangAfterHeaders:
                while (pause(50)) {
                }
                return;
            case Reply::Mode::Drip:
                // One byte every 300 ms, so a body of 10 bytes takes about 3 s.
                for (char ch : r.body) {
                    if (!pause(300)) return;
                    send(c, std::string(1, ch));
                }
                return;
            default:
                send(c, r.body);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::mutex m_;
    std::condition_variable wake_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> hits_;
    std::vector<std::vector<std::string>> requests_;
};

}  // namespace boo::test
