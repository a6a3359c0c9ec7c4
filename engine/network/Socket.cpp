// POSIX sockets. Another system has its own (Winsock on Windows, which also
// wants starting): this file is what it replaces.
#include "network/Socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace ob {

namespace {

bool setNonBlocking(int sock) {
  // The present flags are read first so that adding O_NONBLOCK keeps the others.
  const int flags = fcntl(sock, F_GETFL, 0);
  return flags != -1 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) != -1;
}

// A connection attempt that does not end within the time left fails: an
// address that never answers must not hold the game loop for minutes.
// Returns 0 when connected, else the error.
int connectWithin(int sock, const sockaddr* p_address, socklen_t length, int milliseconds) {
  if (!setNonBlocking(sock)) {
    return errno;
  }
  if (::connect(sock, p_address, length) == 0) {
    return 0;
  }
  // On a non-blocking socket EINPROGRESS is the normal answer: the attempt goes on in the
  // background. Any other error ends it here.
  if (errno != EINPROGRESS) {
    return errno;
  }
  // The socket turns writable when the attempt ends, whether it succeeded or not, so poll alone
  // does not tell which.
  pollfd waiting{sock, POLLOUT, 0};
  int ready = -1;
  do {
    ready = poll(&waiting, 1, milliseconds);
  } while (ready == -1 && errno == EINTR);
  if (ready == 0) {
    return ETIMEDOUT;
  }
  if (ready == -1) {
    return errno;
  }
  // SO_ERROR holds the outcome of the finished attempt: 0 when connected, or an error such as
  // ECONNREFUSED.
  int error = 0;
  socklen_t size = sizeof(error);
  if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
    return errno;
  }
  return error;
}

// One family's listening socket, or -1 with the error.
int listenAs(int family, const addrinfo& address, int& error) {
  const int sock = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
  if (sock == -1) {
    error = errno;
    return -1;
  }
  const int yes = 1;
  const int no = 0;
  // Lets the port be bound again while old connections on it still linger in TIME_WAIT, as after a
  // quick restart.
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  if (family == AF_INET6) {
    // With V6ONLY off, IPv4 peers reach the same socket under IPv4-mapped IPv6 addresses.
    setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no));
  }
  const bool ready = bind(sock, address.ai_addr, address.ai_addrlen) == 0 && listen(sock, SOMAXCONN) == 0 &&
                     setNonBlocking(sock);
  // Kept before the close below, which may overwrite errno. It means something only when a step
  // failed, as success does not reset errno.
  error = errno;
  if (ready) {
    return sock;
  }
  ::close(sock);
  return -1;
}

}  // namespace

int Socket::listenOn(const std::string& port, int& error, std::string& lookup) {
  error = 0;
  // IPv6 comes first because its socket can serve both families; IPv4 is tried only when no IPv6
  // socket could be had.
  for (const int family : {AF_INET6, AF_INET}) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    // With a null host, AI_PASSIVE yields the wildcard address, which stands for every interface.
    hints.ai_flags = AI_PASSIVE;
    addrinfo* p_result = nullptr;
    const int found = getaddrinfo(nullptr, port.c_str(), &hints, &p_result);
    if (found != 0) {
      // A failed IPv6 lookup may only mean the system lacks IPv6, so the IPv4 lookup decides
      // whether the port is reported as wrong.
      if (family == AF_INET6) {
        continue;
      }
      lookup = gai_strerror(found);
      return -1;
    }
    const int sock = listenAs(family, *p_result, error);
    freeaddrinfo(p_result);
    if (sock != -1) {
      return sock;
    }
  }
  return -1;
}

int Socket::portOf(int sock) {
  // sockaddr_storage has room for an address of either family; ss_family then tells which layout
  // to read. The port is stored in network byte order, hence ntohs.
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (sock == -1 || getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return -1;
  }
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
  }
  return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
}

int Socket::connectTo(const std::string& host, const std::string& port, int milliseconds, int& error,
                      std::string& lookup) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* p_result = nullptr;
  // The lookup runs before the clock starts, so the time it takes is not part of the limit.
  const int found = getaddrinfo(host.c_str(), port.c_str(), &hints, &p_result);
  if (found != 0) {
    lookup = gai_strerror(found);
    return -1;
  }
  // Every address of the host shares the one time limit.
  const auto start = std::chrono::steady_clock::now();
  int sock = -1;
  error = 0;
  for (addrinfo* p_address = p_result; p_address != nullptr && sock == -1; p_address = p_address->ai_next) {
    const auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // With a limit of 5000 ms and 3000 ms spent on the first address, the second gets 2000 ms.
    // Once nothing is left, the remaining addresses are not tried.
    const int left = milliseconds - static_cast<int>(spent.count());
    if (left <= 0) {
      error = ETIMEDOUT;
      break;
    }
    sock = socket(p_address->ai_family, p_address->ai_socktype, p_address->ai_protocol);
    if (sock == -1) {
      error = errno;
      continue;
    }
    // A success sets the error back to 0, wiping what an earlier address left; if all fail, the
    // last error stands.
    error = connectWithin(sock, p_address->ai_addr, p_address->ai_addrlen, left);
    if (error != 0) {
      ::close(sock);
      sock = -1;
    }
  }
  freeaddrinfo(p_result);
  return sock;
}

bool Socket::adopt(int sock) {
  int type = 0;
  socklen_t length = sizeof(type);
  // The type query fails on a descriptor that is no socket, and the flags are changed only once
  // the type is known to be SOCK_STREAM.
  return sock >= 0 && getsockopt(sock, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM &&
         setNonBlocking(sock);
}

int Socket::acceptOn(int listening, int& error) {
  const int sock = ::accept(listening, nullptr, nullptr);
  if (sock == -1) {
    // Nothing waiting is the usual case when polled from a loop, so it is told apart from real
    // failures by an error of 0.
    error = wouldWait(errno) ? 0 : errno;
    return -1;
  }
  setNonBlocking(sock);
  return sock;
}

// May take fewer bytes than given: if 400 of 1000 are taken, the caller has to offer the other 600
// again. A full send buffer gives -1 with an error that wouldWait recognises.
long Socket::sendSome(int sock, const char* p_bytes, std::size_t count, int& error) {
  ssize_t sent = -1;
  do {
    // MSG_NOSIGNAL: a peer that has gone must not take the game down with it.
    sent = ::send(sock, p_bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
  } while (sent == -1 && errno == EINTR);
  error = sent == -1 ? errno : 0;
  return static_cast<long>(sent);
}

long Socket::receiveSome(int sock, void* p_buffer, std::size_t count, int& error) {
  ssize_t received = -1;
  // A signal arriving mid-call is no failure, so the call is simply made again.
  do {
    received = recv(sock, p_buffer, count, MSG_DONTWAIT);
  } while (received == -1 && errno == EINTR);
  error = received == -1 ? errno : 0;
  return static_cast<long>(received);
}

bool Socket::close(int sock, int& error) {
  if (::close(sock) != 0) {
    error = errno;
    return false;
  }
  return true;
}

// POSIX allows these two codes to differ, so both are compared.
bool Socket::wouldWait(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

bool Socket::isGone(int error) {
  return error == ENOTCONN || error == EBADF || error == EPIPE || error == ECONNRESET;
}

// The text is copied into a string at once, since strerror may reuse its buffer on a later call.
std::string Socket::describe(int error) { return std::strerror(error); }

}  // namespace ob
