// A small web server for tests: serves the files of one folder over HTTP on 127.0.0.1 at a
// free port, from a thread of its own, from construction until destruction. GET only; "/"
// is index.html; nothing outside the folder. Also a loopback port that refuses connections.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace mainwindow::test {

// A socket bound to a free loopback port and never listening: connections to it are refused,
// and no other program can take the port while it lives.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("no loopback port");
        port_ = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    uint16_t port() const { return port_; }

protected:
    int fd_;
    uint16_t port_ = 0;
};

class LocalHttpServer : private RefusingPort {
public:
    explicit LocalHttpServer(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (::listen(fd_, 8) != 0) throw std::runtime_error("cannot listen on loopback");
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port()) + "/"; }
    int requests() const { return requests_; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            answer(c);
            ::close(c);
        }
    }
    void answer(int c) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) return;
            request.append(buf, std::size_t(n));
        }
        ++requests_;
        std::istringstream line(request.substr(0, request.find("\r\n")));
        std::string method, target;
        line >> method >> target;
        target = target.substr(0, target.find_first_of("?#"));
        if (target == "/") target = "/index.html";
        std::string body, status = "404 Not Found";
        if (method == "GET" && target.find("..") == std::string::npos && !target.empty() && target[0] == '/') {
            std::ifstream in(folder_ / target.substr(1), std::ios::binary);
            if (in) {
                body.assign(std::istreambuf_iterator<char>(in), {});
                status = "200 OK";
            }
        }
        const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        std::size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t n = ::send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += std::size_t(n);
        }
    }

    std::filesystem::path folder_;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

}  // namespace mainwindow::test
