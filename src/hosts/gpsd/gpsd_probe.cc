/*
 * Resolves the host and tries its addresses in turn until one accepts a TCP connection and sends a
 * byte. One deadline, set before the resolver runs, is shared by the attempts, so a silent address
 * uses up the time of those after it. Socket and AddressList give back the descriptor and the
 * resolver's list on every return path.
 */
#include "hosts/gpsd/gpsd_probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "hosts/gpsd/gpsd_address.h"

namespace sitewalk {
namespace {

using Clock = std::chrono::steady_clock;

// Sole owner of a descriptor. A copy would close the same number twice, and by then it could
// belong to another thread's file.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

class AddressList {
 public:
  ~AddressList() {
    if (list_) freeaddrinfo(list_);
  }
  addrinfo** out() { return &list_; }
  const addrinfo* first() const { return list_; }

 private:
  addrinfo* list_ = nullptr;
};

// Waits for `events` on `fd` until `deadline`; false on timeout. Interrupted waits go on.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  while (true) {
    // Rounded up, so that 0.4 ms left waits 1 ms; rounded down it would be 0 and end the wait
    // early.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, events, 0};
    int ready = poll(&watched, 1, static_cast<int>(left.count()));
    // Also reached on an error or a hangup, which poll reports unasked; the caller learns which
    // from SO_ERROR or recv.
    if (ready > 0) return true;
    if (ready == 0) return false;
    // After a signal the time left is worked out afresh from the deadline, so interruptions cannot
    // stretch the wait.
    if (errno != EINTR) return false;
  }
}

std::string NoAnswer(std::chrono::milliseconds timeout) {
  return fmt::format("no answer within {:g} s", static_cast<double>(timeout.count()) / 1000.0);
}

// Connects to one resolved address and waits for the first byte.
Status Try(const addrinfo& address, Clock::time_point deadline, std::chrono::milliseconds timeout) {
  // Non-blocking, so that connect returns with EINPROGRESS and the waiting is done in WaitFor,
  // under the deadline.
  Socket socket(::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                         address.ai_protocol));
  if (socket.fd() < 0) return Status::Error(std::strerror(errno));
  if (connect(socket.fd(), address.ai_addr, address.ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return Status::Error(std::strerror(errno));
    if (!WaitFor(socket.fd(), POLLOUT, deadline)) return Status::Error(NoAnswer(timeout));
    // Writable means only that the connection attempt has ended; SO_ERROR tells whether it
    // succeeded.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
      return Status::Error(std::strerror(errno));
    }
    if (error != 0) return Status::Error(std::strerror(error));
  }
  // The kernel can complete a connection while the listening process hangs, so only received data
  // counts as an answer.
  if (!WaitFor(socket.fd(), POLLIN, deadline)) return Status::Error(NoAnswer(timeout));
  char byte;
  ssize_t got = recv(socket.fd(), &byte, 1, 0);
  if (got == 1) return Status();
  return Status::Error(got == 0 ? "closed the connection at once" : std::strerror(errno));
}

}  // namespace

Status ProbeGpsd(const GpsdAddress& address, std::chrono::milliseconds timeout) {
  Clock::time_point deadline = Clock::now() + timeout;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  AddressList resolved;
  if (int error = getaddrinfo(address.host.c_str(), address.port.c_str(), &hints, resolved.out());
      error != 0) {
    return Status::Error(gai_strerror(error));
  }
  // "localhost" may resolve to ::1 first while gpsd listens on 127.0.0.1 only: the last reason
  // stands only when no address answers.
  Status last = Status::Error("no address to try");
  for (const addrinfo* each = resolved.first(); each; each = each->ai_next) {
    last = Try(*each, deadline, timeout);
    if (last) return last;
  }
  return last;
}

}  // namespace sitewalk
