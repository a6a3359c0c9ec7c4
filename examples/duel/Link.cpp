/*
 * Exchanges the two figures' state each step as records with a four-byte length in front. Incoming
 * bytes collect in m_received across steps, since a read may end in the middle of a record. While
 * there is no connection, the joining side retries and the host just waits.
 */
#include "Link.h"

#include <cstdint>
#include <sstream>

#include "display/DisplayManager.h"
#include "events/EventNetwork.h"
#include "events/EventStep.h"
#include "network/NetworkManager.h"
#include "world/WorldManager.h"

namespace {

ob::NetworkManager& network() { return ob::NetworkManager::getInstance(); }

// What goes into each record: where the figure is and what it looks like.
constexpr std::uint32_t RECORD = ob::attributeBit(ob::POSITION) | ob::attributeBit(ob::ANIMATION);

// Lowest byte first, whatever the machine's own byte order: 300 becomes the bytes 44, 1, 0, 0.
// getLength relies on this order.
void putLength(std::string& bytes, std::uint32_t length) {
  for (int i = 0; i < 4; i++) {
    bytes.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  }
}

// Needs at least four bytes in the string. Without the cast to unsigned char, a byte of 200 in a
// signed char would widen with its upper bits set and spoil the length.
std::uint32_t getLength(const std::string& bytes) {
  std::uint32_t length = 0;
  for (int i = 0; i < 4; i++) {
    length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]))
              << (8 * i);
  }
  return length;
}

}  // namespace

Link::Link(ob::Object* p_mine, ob::Object* p_theirs, const std::string& host,
           const std::string& port)
    : m_p_mine(p_mine), m_p_theirs(p_theirs), m_host(host), m_port(port), m_steps(0) {
  setType("Link");
  setSolidness(ob::SPECTRAL);
  registerInterest(ob::STEP_EVENT);
  registerInterest(ob::NETWORK_EVENT);
}

int Link::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::STEP_EVENT) {
    if (!network().isConnected()) {
      // Joining: try again about once a second until the host is there.
      if (!m_host.empty() && m_steps++ % 30 == 0) {
        network().connect(m_host, m_port);
      }
      return 1;
    }
    sendMine();
    receiveTheirs();
    return 1;
  }
  if (p_event->getType() == ob::NETWORK_EVENT) {
    const auto* p_network = dynamic_cast<const ob::EventNetwork*>(p_event);
    if (p_network->getLabel() == 2) {  // closed: the other player has gone
      // Parks the figure outside the world and drops any half-received record, whose bytes would
      // otherwise be read as the start of the next connection's first record.
      m_p_theirs->setPosition(ob::Vector(-10, -10));
      m_received.clear();
    }
    return 1;
  }
  return ob::Object::eventHandler(p_event);
}

void Link::sendMine() {
  // [record]
  std::stringstream record;
  m_p_mine->serialize(record, RECORD);  // only the attributes asked for
  // [/record]
  const std::string body = record.str();
  std::string message;
  putLength(message, static_cast<std::uint32_t>(body.size()));
  message += body;
  network().send(message.data(), message.size(), 0);
}

// Drains what has arrived, then applies the records in order, so the newest decides the figure's
// final state. With a length of 12 and 10 bytes buffered, only 6 belong to the body, so the record
// stays for a later step.
void Link::receiveTheirs() {
  char buffer[4096];
  long got = 0;
  while (network().isConnected(0) && (got = network().receive(buffer, sizeof(buffer), 0)) > 0) {
    m_received.append(buffer, static_cast<std::size_t>(got));
  }
  // Apply every whole record; a partial one waits for the rest.
  while (m_received.size() >= 4 && m_received.size() - 4 >= getLength(m_received)) {
    const std::size_t length = getLength(m_received);
    std::stringstream record(m_received.substr(4, length));
    m_p_theirs->deserialize(record);
    m_received.erase(0, 4 + length);
  }
}

int Link::draw() {
  const char* status = network().isConnected() ? "connected"
                       : m_host.empty()        ? "waiting for a player to join"
                                               : "looking for the host";
  return ob::DisplayManager::getInstance().drawText(ob::Vector(40, 23), status, ob::ALIGN_CENTER,
                                                    ob::WHITE);
}
