#include "NameEntry.h"

#include "Scroll.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventText.h"
#include "input/Key.h"
#include "world/WorldManager.h"

NameEntry::NameEntry() {
  setType("NameEntry");
  setSolidness(ob::SPECTRAL);
  registerInterest(ob::TEXT_EVENT);
  registerInterest(ob::KEYBOARD_EVENT);
}

int NameEntry::eventHandler(const ob::Event* p_event) {
  // [typed-name]
  if (p_event->getType() == ob::TEXT_EVENT) {
    // One character, in UTF-8: "é" is two bytes, and one character.
    m_name += dynamic_cast<const ob::EventText*>(p_event)->getText();
    return 1;
  }
  // [/typed-name]
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return 0;
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  if (p_key->getKeyboardAction() != ob::KEY_PRESS) {
    return 1;
  }
  if (p_key->getKey() == ob::KEY_BACKSPACE) {
    // Back over the last character, however many bytes it took.
    while (!m_name.empty() && (static_cast<unsigned char>(m_name.back()) & 0xc0) == 0x80) {
      m_name.pop_back();
    }
    if (!m_name.empty()) {
      m_name.pop_back();
    }
  } else if (p_key->getKey() == ob::KEY_ENTER && !m_name.empty()) {
    ob::LogManager::getInstance().writeLog("Typist: hello, %s", m_name.c_str());
    // [new-scene]
    ob::WorldManager::getInstance().markAllForDelete();  // the title screen goes at the step's end
    new Scroll(m_name);                                  // the new scene stays
    // [/new-scene]
  }
  return 1;
}

int NameEntry::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  display.drawText(ob::Vector(40, 10), "Your name, then Enter:", ob::ALIGN_CENTER, ob::YELLOW);
  // The window's cells hold one byte each: a name shows in ASCII, '?' for
  // the rest; the game keeps the name whole.
  std::string shown;
  for (std::size_t i = 0; i < m_name.size(); i++) {
    const auto byte = static_cast<unsigned char>(m_name[i]);
    if (byte < 0x80) {
      shown += m_name[i];
    } else if ((byte & 0xc0) != 0x80) {
      shown += '?';
    }
  }
  return display.drawText(ob::Vector(40, 12), shown + "_", ob::ALIGN_CENTER, ob::WHITE);
}
