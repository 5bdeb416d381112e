/*
 * Lets a second start reach the running program over a local stream socket, with one byte each
 * way. The constructor opens the listening socket, or leaves fd_ at -1 with the reason in
 * problem_. serve_one takes a peer from accept_own_user and has answer_and_close reply and close
 * it; ask_running_program_forward is the other end.
 */
#include "app/forward_request.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace {

constexpr char kAsk = 'F';
constexpr char kDone = 'K';
constexpr char kNotNow = 'N';  // the program is closing

// The socket's address; false when the path does not fit into one.
bool address_of(const std::filesystem::path& path, sockaddr_un& a) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    const std::string p = path.string();
    // The path needs a zero after it, which the memset has put there; a path that fills sun_path
    // to the last byte is refused.
    if (p.size() >= sizeof a.sun_path) return false;
    std::memcpy(a.sun_path, p.data(), p.size());
    return true;
}

// Waits for fd to be readable; false on timeout or error.
bool readable_within(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    int rc;
    // A signal restarts the wait with the full timeout, so it can last longer than timeout_ms.
    do rc = ::poll(&p, 1, timeout_ms);
    while (rc < 0 && errno == EINTR);
    return rc == 1 && (p.revents & POLLIN);
}

}  // namespace

ForwardListener::ForwardListener(const std::filesystem::path& folder) : path_(folder / kSocketName) {
    sockaddr_un a;
    if (!address_of(path_, a)) {
        problem_ = "the folder's path is too long for a local socket";
        return;
    }
    // Only a socket is taken away: anything else of that name is not ours.
    struct stat st;
    // bind fails on a name that exists, even one nobody listens on. lstat judges a symbolic link
    // itself, not its target.
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            problem_ = path_.string() + " is in the way";
            return;
        }
        ::unlink(path_.c_str());
    }
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
        problem_ = std::string("no local socket: ") + std::strerror(errno);
        return;
    }
    // Made for the user alone, so no one else can even connect.
    const mode_t old_mask = ::umask(0077);
    const int bound = ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    // Kept at once, so the message below tells bind's error whatever the calls in between do to
    // errno.
    const int bind_errno = errno;
    ::umask(old_mask);
    if (bound != 0 || ::listen(fd_, 4) != 0) {
        problem_ = path_.string() + ": " + std::strerror(bound != 0 ? bind_errno : errno);
        ::close(fd_);
        fd_ = -1;
        // Only a file this bind made is removed; with fd_ at -1 the destructor leaves the path
        // alone too.
        if (bound == 0) ::unlink(path_.c_str());
    }
}

ForwardListener::~ForwardListener() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
}

int ForwardListener::accept_own_user() {
    if (fd_ < 0) return -1;
    const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) return -1;
    ucred cred{};
    socklen_t len = sizeof cred;
    char ask = 0;
    // The accepted socket blocks, so the wait of one second keeps a silent asker from holding the
    // caller in read.
    const bool ok = ::getsockopt(peer, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid() &&
                    readable_within(peer, 1000) && ::read(peer, &ask, 1) == 1 && ask == kAsk;
    if (!ok) {
        ::close(peer);
        return -1;
    }
    return peer;
}

void ForwardListener::answer_and_close(int peer, bool came_forward) {
    // The asker may have given up and closed its end; without MSG_NOSIGNAL that would raise
    // SIGPIPE here.
    [[maybe_unused]] const ssize_t n = ::send(peer, came_forward ? &kDone : &kNotNow, 1, MSG_NOSIGNAL);
    ::close(peer);
}

bool ask_running_program_forward(const std::filesystem::path& folder, int timeout_ms) {
    sockaddr_un a;
    if (!address_of(folder / ForwardListener::kSocketName, a)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    char answer = 0;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0 &&
                    ::send(fd, &kAsk, 1, MSG_NOSIGNAL) == 1 && readable_within(fd, timeout_ms) &&
                    ::read(fd, &answer, 1) == 1 && answer == kDone;
    ::close(fd);
    return ok;
}

}  // namespace app
