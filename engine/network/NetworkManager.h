#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/Manager.h"

namespace ob {

/// The port listened on and connected to when none is given.
inline const std::string DEFAULT_PORT = "9876";
/// How long connect waits for a host to answer, in milliseconds.
inline constexpr int CONNECT_TIMEOUT_MS = 3000;
/// Bytes a connection may keep waiting for a peer that reads slowly; a send
/// that would keep more closes the connection.
inline constexpr std::size_t MAX_UNSENT_BYTES = 16 * 1024 * 1024;

/// The engine's socket manager: stream connections, accepted as a server or
/// opened as a client, each named by its index, with a queue of messages due
/// at given game steps. Connections accepted and closed are announced as
/// "ob-network" events.
class NetworkManager : public Manager {
 public:
  /// The one network manager.
  static NetworkManager& getInstance() {
    static NetworkManager network_manager;
    return network_manager;
  }

  bool isValid(const std::string& event_type) const override;
  ~NetworkManager() override;
  int startUp() override;
  void shutDown() override;

  /// Listens on the port on every interface, without blocking (IPv6 and
  /// IPv4, or IPv4 alone where the system has no IPv6); 0, or -1.
  int setServer(const std::string& port = DEFAULT_PORT);
  /// Whether it listens.
  bool isServer() const;
  /// The port listened on (useful after asking for port "0"); -1 when none.
  int getServerPort() const;
  /// Connects to a server, waiting at most CONNECT_TIMEOUT_MS for it to
  /// answer; the new connection's index, or -1.
  int connect(const std::string& host, const std::string& port = DEFAULT_PORT);

  /// Takes over a connected stream socket made elsewhere (one end of a
  /// socket pair, say) as a new connection, which closes it in the end; the
  /// connection's index, or -1 for a descriptor that is no stream socket.
  int adopt(int sock);

  /// -1: is there any connection at all.
  bool isConnected(int index = -1) const;
  /// The new connection's index; -1 when nobody was waiting (or at the
  /// maximum), -2 on error.
  int accept();
  /// Sends the bytes in order after anything still waiting on the
  /// connection: what the socket does not take now waits and goes on later
  /// steps (sendQueued), up to MAX_UNSENT_BYTES. 0 when every byte went or
  /// waits; -1 when the peer has gone or the limit is passed (the connection
  /// is then closed).
  int send(const void* p_buffer, std::size_t bytes, int index);
  /// Bytes read without waiting; 0 when nothing has arrived (or there is no
  /// room to read into), -1 when the peer has gone (the connection is then
  /// closed) or on error.
  long receive(void* p_buffer, std::size_t bytes, int index);
  /// Keeps a copy of the bytes, to be sent from the given step on.
  int queueMessage(const void* p_buffer, std::size_t bytes, int index, int step);
  /// Writes what earlier steps could not, then sends the queued messages
  /// that are due, connection by connection; the sum of the sends' results.
  int sendQueued();
  /// -1 closes them all; later connections move down to fill the gap.
  int close(int index = -1);

  /// How many connections accept takes at most (3).
  void setMaxConnections(int max_connections);
  /// How many connections accept takes at most.
  int getMaxConnections() const;
  /// Open connections.
  int getNumConnections() const;
  /// Messages queued on the connection and not yet sent.
  int getQueueLength(int index) const;
  /// Bytes sent on the connection that wait for the socket to take them.
  int getUnsentBytes(int index) const;

 private:
  struct Message {
    std::vector<char> bytes;
    int step;
  };
  // One open connection: its socket, the messages queued for later steps,
  // and the bytes sent that the socket has not taken yet.
  struct Connection {
    int sock;
    std::deque<Message> queue;
    std::string unsent;
  };

  NetworkManager();

  void logError(const char* message, int error) const;
  int addConnection(int sock);
  int writeUnsent(int index);

  int m_listen_sock;
  int m_max_connections;
  std::vector<Connection> m_connections;
};

}  // namespace ob
