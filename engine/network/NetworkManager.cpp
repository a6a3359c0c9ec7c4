// The network manager owns one listening socket and up to
// getMaxConnections() connections, each with the messages queued for later
// steps and the bytes its socket has not taken yet. It delivers "ob-network"
// events when a connection is accepted or closed, and writes what is due each
// step, which it asks the game manager for. It reads no settings: games set
// it up through its calls.
#include "network/NetworkManager.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/GameManager.h"
#include "core/EventRouting.h"
#include "core/LogManager.h"
#include "events/EventNetwork.h"

namespace ob {

namespace {

bool setNonBlocking(int sock) {
  const int flags = fcntl(sock, F_GETFL, 0);
  return flags != -1 && fcntl(sock, F_SETFL, flags | O_NONBLOCK) != -1;
}

}  // namespace

NetworkManager::NetworkManager() : m_listen_sock(-1), m_max_connections(3) {
  setType("NetworkManager");
}

NetworkManager::~NetworkManager() {
  for (const Connection& connection : m_connections) {
    ::close(connection.sock);
  }
  if (m_listen_sock != -1) {
    ::close(m_listen_sock);
  }
}

NetworkManager& NetworkManager::getInstance() {
  static NetworkManager network_manager;
  return network_manager;
}

bool NetworkManager::isValid(const std::string& event_type) const {
  if (delivererOf(event_type) == Deliverer::NETWORK) {
    return true;
  }
  LogManager::getInstance().writeLog("NetworkManager::isValid(): Error! NetworkManager does not handle %s.",
                                     event_type.c_str());
  return false;
}

int NetworkManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  // Sockets need no library start here; sends never raise SIGPIPE.
  Manager::startUp();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "NetworkManager::startUp(): successfully started.");
  return 0;
}

void NetworkManager::shutDown() {
  close(-1);
  if (m_listen_sock != -1) {
    ::close(m_listen_sock);
    m_listen_sock = -1;
  }
  Manager::shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "NetworkManager::shutDown(): successfully stopped.");
}

void NetworkManager::logError(const char* message, int error) const {
  const LogManager& log = LogManager::getInstance();
  log.writeLog("%s", message);
  log.writeLog("\t%d - %s", error, std::strerror(error));
}

// Listens on every interface: IPv6 taking IPv4 peers too where the system
// has IPv6, IPv4 alone where it has not.
int NetworkManager::setServer(const std::string& port) {
  if (m_listen_sock != -1) {
    LogManager::getInstance().writeLog("NetworkManager::setServer(): Error! Already a server.");
    return -1;
  }
  int error = 0;
  for (const int family : {AF_INET6, AF_INET}) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* p_result = nullptr;
    const int found = getaddrinfo(nullptr, port.c_str(), &hints, &p_result);
    if (found != 0) {
      if (family == AF_INET6) {
        continue;
      }
      LogManager::getInstance().writeLog("NetworkManager::setServer(): Error! Port '%s': %s",
                                         port.c_str(), gai_strerror(found));
      return -1;
    }
    const int sock = socket(p_result->ai_family, p_result->ai_socktype, p_result->ai_protocol);
    if (sock == -1) {
      error = errno;
      freeaddrinfo(p_result);
      continue;
    }
    const int yes = 1;
    const int no = 0;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (family == AF_INET6) {
      setsockopt(sock, IPPROTO_IPV6, IPV6_V6ONLY, &no, sizeof(no));
    }
    const bool ready = bind(sock, p_result->ai_addr, p_result->ai_addrlen) == 0 &&
                       listen(sock, SOMAXCONN) == 0 && setNonBlocking(sock);
    error = errno;
    freeaddrinfo(p_result);
    if (ready) {
      m_listen_sock = sock;
      return 0;
    }
    ::close(sock);
  }
  logError("NetworkManager::setServer(): Error! Cannot listen:", error);
  return -1;
}

bool NetworkManager::isServer() const { return m_listen_sock != -1; }

int NetworkManager::getServerPort() const {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (m_listen_sock == -1 ||
      getsockname(m_listen_sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return -1;
  }
  if (address.ss_family == AF_INET) {
    return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
  }
  return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
}

namespace {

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
  if (errno != EINPROGRESS) {
    return errno;
  }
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
  int error = 0;
  socklen_t size = sizeof(error);
  if (getsockopt(sock, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
    return errno;
  }
  return error;
}

}  // namespace

int NetworkManager::connect(const std::string& host, const std::string& port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* p_result = nullptr;
  const int found = getaddrinfo(host.c_str(), port.c_str(), &hints, &p_result);
  if (found != 0) {
    LogManager::getInstance().writeLog("NetworkManager::connect(): Error! Host '%s' port '%s': %s",
                                       host.c_str(), port.c_str(), gai_strerror(found));
    return -1;
  }
  // Every address of the host shares the one time limit.
  const auto start = std::chrono::steady_clock::now();
  int sock = -1;
  int error = 0;
  for (addrinfo* p_address = p_result; p_address != nullptr && sock == -1;
       p_address = p_address->ai_next) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const int left = CONNECT_TIMEOUT_MS - static_cast<int>(spent.count());
    if (left <= 0) {
      error = ETIMEDOUT;
      break;
    }
    sock = socket(p_address->ai_family, p_address->ai_socktype, p_address->ai_protocol);
    if (sock == -1) {
      error = errno;
      continue;
    }
    error = connectWithin(sock, p_address->ai_addr, p_address->ai_addrlen, left);
    if (error != 0) {
      ::close(sock);
      sock = -1;
    }
  }
  freeaddrinfo(p_result);
  if (sock == -1) {
    logError("NetworkManager::connect(): Error! connect() returned:", error);
    return -1;
  }
  return addConnection(sock);
}

int NetworkManager::adopt(int sock) {
  int type = 0;
  socklen_t length = sizeof(type);
  if (sock < 0 || getsockopt(sock, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM ||
      !setNonBlocking(sock)) {
    LogManager::getInstance().writeLog("NetworkManager::adopt(): Error! %d is no stream socket to adopt.", sock);
    return -1;
  }
  return addConnection(sock);
}

int NetworkManager::addConnection(int sock) {
  m_connections.push_back(Connection{sock, {}, {}});
  return static_cast<int>(m_connections.size()) - 1;
}

bool NetworkManager::isConnected(int index) const {
  if (index < -2) {
    LogManager::getInstance().writeLog("NetworkManager::isConnected(): Warning! Sock less than -1.");
    return false;
  }
  return !m_connections.empty() && index < getNumConnections();
}

int NetworkManager::accept() {
  const LogManager& log = LogManager::getInstance();
  if (m_listen_sock == -1) {
    log.writeLog("NetworkManager::accept(): Error! Not setup as server.");
    return -2;
  }
  if (getNumConnections() >= m_max_connections) {
    log.writeLog(LOG_RECORDS, "NetworkManager::accept(): Won't check for new connetions since at max.");
    log.writeLog(LOG_RECORDS, "\tUse NM.setMaxConnections() to change max.");
    return -1;
  }
  const int sock = ::accept(m_listen_sock, nullptr, nullptr);
  if (sock == -1) {
    if (errno == EWOULDBLOCK || errno == EAGAIN) {
      log.writeLog(LOG_IO, "NetworkManager::accept(): No new connection. Not blocking.");
      return -1;
    }
    logError("NetworkManager::accept(): Error! accept() returned:", errno);
    return -2;
  }
  setNonBlocking(sock);
  const int index = addConnection(sock);
  log.writeLog(LOG_NOTICE, "NetworkManager::accept(): New connection, socket %d.", index);
  EventNetwork event(NETWORK_ACCEPT);
  event.setSocketIndex(index);
  event.setValue(0);
  onEvent(&event);
  return index;
}

int NetworkManager::send(const void* p_buffer, std::size_t bytes, int index) {
  const LogManager& log = LogManager::getInstance();
  if (index < -1) {
    isConnected(index);
  }
  if (index < 0 || index >= getNumConnections()) {
    log.writeLog("NetworkManager::send(): Error! Socket %d not connected. Unable to send.", index);
    return -1;
  }
  Connection& connection = m_connections[static_cast<std::size_t>(index)];
  log.writeLog(LOG_IO, "NetworkManager::send(): Socket %d (m_sock[] is %d). Calling ::send()...", index,
               connection.sock);
  // Behind what waits already, so the peer gets every byte in order.
  std::string& unsent = connection.unsent;
  if (unsent.size() + bytes > MAX_UNSENT_BYTES) {
    log.writeLog("NetworkManager::send(): Error! Socket %d would have %zu bytes waiting, more than %zu: closing it.",
                 index, unsent.size() + bytes, MAX_UNSENT_BYTES);
    close(index);
    return -1;
  }
  unsent.append(static_cast<const char*>(p_buffer), bytes);
  return writeUnsent(index);
}

// Writes what the socket takes now; the rest waits for later steps. A peer
// that has gone is closed.
int NetworkManager::writeUnsent(int index) {
  Connection& connection = m_connections[static_cast<std::size_t>(index)];
  std::string& unsent = connection.unsent;
  std::size_t written = 0;
  while (written < unsent.size()) {
    // MSG_NOSIGNAL: a peer that has gone must not take the game down with it.
    const ssize_t sent = ::send(connection.sock, unsent.data() + written,
                                unsent.size() - written, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent >= 0) {
      written += static_cast<std::size_t>(sent);
      continue;
    }
    const int error = errno;
    if (error == EINTR) {
      continue;
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      break;
    }
    logError("NetworkManager::send(): Error! Return is -1.", error);
    if (error == ENOTCONN || error == EBADF || error == EPIPE || error == ECONNRESET) {
      LogManager::getInstance().writeLog(LOG_NOTICE, "\tsocket is closed");
      close(index);
    }
    return -1;
  }
  unsent.erase(0, written);
  return 0;
}

long NetworkManager::receive(void* p_buffer, std::size_t bytes, int index) {
  if (index < 0 || index >= getNumConnections()) {
    LogManager::getInstance().writeLog("NetworkManager::receive(): Error! Socket %d not connected.",
                                       index);
    return -1;
  }
  // Room for nothing reads nothing: a read of 0 bytes would look like a peer
  // that has gone.
  if (bytes == 0) {
    return 0;
  }
  ssize_t received = -1;
  do {
    received = recv(m_connections[static_cast<std::size_t>(index)].sock, p_buffer, bytes, MSG_DONTWAIT);
  } while (received == -1 && errno == EINTR);
  if (received > 0) {
    return static_cast<long>(received);
  }
  if (received == -1 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
    return 0;
  }
  if (received == -1) {
    logError("NetworkManager::receive(): Error! recv() returned:", errno);
  }
  // A read of 0 bytes: the peer hung up.
  close(index);
  return -1;
}

int NetworkManager::queueMessage(const void* p_buffer, std::size_t bytes, int index, int step) {
  if (index < 0 || index >= getNumConnections()) {
    LogManager::getInstance().writeLog(
        "NetworkManager::queueMessage(): Error! Socket %d not connected.", index);
    return -1;
  }
  const char* p_bytes = static_cast<const char*>(p_buffer);
  m_connections[static_cast<std::size_t>(index)].queue.push_back(
      Message{std::vector<char>(p_bytes, p_bytes + bytes), step});
  return 0;
}

int NetworkManager::sendQueued() {
  const int step = GameManager::getInstance().getStepCount();
  int sum = 0;
  for (std::size_t index = 0; index < m_connections.size();) {
    const std::size_t before = m_connections.size();
    // What an earlier step could not write goes first.
    if (!m_connections[index].unsent.empty()) {
      sum += writeUnsent(static_cast<int>(index));
    }
    while (m_connections.size() == before && !m_connections[index].queue.empty() &&
           m_connections[index].queue.front().step <= step) {
      // Taken out first: the send may close the connection and its queue.
      const Message message = std::move(m_connections[index].queue.front());
      m_connections[index].queue.pop_front();
      sum += send(message.bytes.data(), message.bytes.size(), static_cast<int>(index));
    }
    // A failed send may have closed this connection: the next one is here now.
    if (m_connections.size() == before) {
      index++;
    }
  }
  return sum;
}

int NetworkManager::getUnsentBytes(int index) const {
  return index >= 0 && index < getNumConnections()
             ? static_cast<int>(m_connections[static_cast<std::size_t>(index)].unsent.size())
             : 0;
}

int NetworkManager::close(int index) {
  const int count = getNumConnections();
  // Only -1 or a connection that exists: anything else touches nothing.
  if (index < -1 || index >= count) {
    LogManager::getInstance().writeLog("NetworkManager::close(): Error! Socket %d not connected.",
                                       index);
    return -1;
  }
  const auto first = static_cast<std::ptrdiff_t>(index == -1 ? 0 : index);
  const auto last = static_cast<std::ptrdiff_t>(index == -1 ? count : index + 1);
  std::vector<int> closing;
  for (auto it = m_connections.begin() + first; it != m_connections.begin() + last; ++it) {
    closing.push_back(it->sock);
  }
  // Out of the table before any handler runs, so a handler that sends or
  // closes finds it consistent.
  m_connections.erase(m_connections.begin() + first, m_connections.begin() + last);

  int result = 0;
  for (std::size_t i = 0; i < closing.size(); i++) {
    if (::close(closing[i]) != 0) {
      logError("NetworkManager::close(): Error! close() returned:", errno);
      result = -1;
      continue;
    }
    EventNetwork event(NETWORK_CLOSE);
    event.setSocketIndex(static_cast<int>(first) + static_cast<int>(i));
    event.setValue(0);
    onEvent(&event);
  }
  return result;
}

void NetworkManager::setMaxConnections(int max_connections) { m_max_connections = max_connections; }

int NetworkManager::getMaxConnections() const { return m_max_connections; }

int NetworkManager::getNumConnections() const { return static_cast<int>(m_connections.size()); }

int NetworkManager::getQueueLength(int index) const {
  return index >= 0 && index < getNumConnections()
             ? static_cast<int>(m_connections[static_cast<std::size_t>(index)].queue.size())
             : 0;
}

}  // namespace ob
