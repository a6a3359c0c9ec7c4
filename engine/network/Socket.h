#pragma once

#include <cstddef>
#include <string>

namespace ob {

/// The system's TCP sockets, in the few calls the network manager makes. A
/// socket is its descriptor; a call that fails gives the system's error
/// code, which describe puts in words. Every socket handed out reads and
/// writes without waiting.
class Socket {
 public:
  /// Listens on every interface at the port (IPv6 taking IPv4 peers too
  /// where the system has IPv6); the socket, or -1 with `error` set, or with
  /// `lookup` set when the port is no port.
  [[nodiscard]] static int listenOn(const std::string& port, int& error, std::string& lookup);
  /// The port a listening socket listens on, or -1.
  [[nodiscard]] static int portOf(int sock);
  /// Connects to the first address of the host that answers within
  /// `milliseconds` in all; the socket, or -1 with `error` or `lookup` set.
  [[nodiscard]] static int connectTo(const std::string& host, const std::string& port, int milliseconds, int& error,
                                     std::string& lookup);
  /// Whether the descriptor is a stream socket, made not to wait if so.
  [[nodiscard]] static bool adopt(int sock);
  /// A connection waiting on a listening socket, or -1: with `error` 0 when
  /// none is waiting.
  [[nodiscard]] static int acceptOn(int listening, int& error);
  /// Bytes the socket took now, or -1 with `error`; a peer that has gone
  /// never raises a signal.
  [[nodiscard]] static long sendSome(int sock, const char* p_bytes, std::size_t count, int& error);
  /// Bytes read now, 0 when the peer hung up, or -1 with `error`.
  [[nodiscard]] static long receiveSome(int sock, void* p_buffer, std::size_t count, int& error);
  /// Closes it; false with `error` when the system said no.
  static bool close(int sock, int& error);

  /// Whether the error only says the call would have had to wait.
  [[nodiscard]] static bool wouldWait(int error);
  /// Whether the error says the connection is gone.
  [[nodiscard]] static bool isGone(int error);
  /// The error in words.
  [[nodiscard]] static std::string describe(int error);
};

}  // namespace ob
