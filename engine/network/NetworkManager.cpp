// The network manager owns one listening socket and up to
// getMaxConnections() connections, each with the messages queued for later
// steps and the bytes its socket has not taken yet. It delivers "ob-network"
// events when a connection is accepted or closed, and writes what is due each
// step, which it asks the game manager for. It reads no settings: games set
// it up through its calls.
#include "network/NetworkManager.h"

#include "core/EventRouting.h"
#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventNetwork.h"
#include "network/Socket.h"

namespace ob {

NetworkManager::NetworkManager() : m_listen_sock(-1), m_max_connections(3) {
  setType("NetworkManager");
}

NetworkManager::~NetworkManager() {
  int ignored = 0;
  for (const Connection& connection : m_connections) {
    Socket::close(connection.sock, ignored);
  }
  if (m_listen_sock != -1) {
    Socket::close(m_listen_sock, ignored);
  }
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
    int ignored = 0;
    Socket::close(m_listen_sock, ignored);
    m_listen_sock = -1;
  }
  Manager::shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "NetworkManager::shutDown(): successfully stopped.");
}

void NetworkManager::logError(const char* message, int error) const {
  const LogManager& log = LogManager::getInstance();
  log.writeLog("%s", message);
  log.writeLog("\t%d - %s", error, Socket::describe(error).c_str());
}

// Listens on every interface: IPv6 taking IPv4 peers too where the system
// has IPv6, IPv4 alone where it has not.
int NetworkManager::setServer(const std::string& port) {
  if (m_listen_sock != -1) {
    LogManager::getInstance().writeLog("NetworkManager::setServer(): Error! Already a server.");
    return -1;
  }
  int error = 0;
  std::string lookup;
  m_listen_sock = Socket::listenOn(port, error, lookup);
  if (m_listen_sock != -1) {
    return 0;
  }
  if (!lookup.empty()) {
    LogManager::getInstance().writeLog("NetworkManager::setServer(): Error! Port '%s': %s", port.c_str(),
                                       lookup.c_str());
    return -1;
  }
  logError("NetworkManager::setServer(): Error! Cannot listen:", error);
  return -1;
}

bool NetworkManager::isServer() const { return m_listen_sock != -1; }

int NetworkManager::getServerPort() const { return Socket::portOf(m_listen_sock); }

int NetworkManager::connect(const std::string& host, const std::string& port) {
  int error = 0;
  std::string lookup;
  const int sock = Socket::connectTo(host, port, CONNECT_TIMEOUT_MS, error, lookup);
  if (!lookup.empty()) {
    LogManager::getInstance().writeLog("NetworkManager::connect(): Error! Host '%s' port '%s': %s", host.c_str(),
                                       port.c_str(), lookup.c_str());
    return -1;
  }
  if (sock == -1) {
    logError("NetworkManager::connect(): Error! connect() returned:", error);
    return -1;
  }
  return addConnection(sock);
}

int NetworkManager::adopt(int sock) {
  if (!Socket::adopt(sock)) {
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
  int error = 0;
  const int sock = Socket::acceptOn(m_listen_sock, error);
  if (sock == -1) {
    if (error == 0) {
      log.writeLog(LOG_IO, "NetworkManager::accept(): No new connection. Not blocking.");
      return -1;
    }
    logError("NetworkManager::accept(): Error! accept() returned:", error);
    return -2;
  }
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
    int error = 0;
    const long sent = Socket::sendSome(connection.sock, unsent.data() + written, unsent.size() - written, error);
    if (sent >= 0) {
      written += static_cast<std::size_t>(sent);
      continue;
    }
    if (Socket::wouldWait(error)) {
      break;
    }
    logError("NetworkManager::send(): Error! Return is -1.", error);
    if (Socket::isGone(error)) {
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
  int error = 0;
  const long received =
      Socket::receiveSome(m_connections[static_cast<std::size_t>(index)].sock, p_buffer, bytes, error);
  if (received > 0) {
    return received;
  }
  if (received == -1 && Socket::wouldWait(error)) {
    return 0;
  }
  if (received == -1) {
    logError("NetworkManager::receive(): Error! recv() returned:", error);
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
    if (int error = 0; !Socket::close(closing[i], error)) {
      logError("NetworkManager::close(): Error! close() returned:", error);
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
