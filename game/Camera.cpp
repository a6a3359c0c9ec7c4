/*
 * Listens for keys and, on a press of F12, asks the display for a screenshot under the first free
 * file name. Only a save that worked is logged, but the key counts as handled either way.
 */
#include "Camera.h"

#include <cstdio>
#include <filesystem>

#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "input/Key.h"

Camera::Camera() {
  setType("Camera");
  setSolidness(ob::SPECTRAL);
  registerInterest(ob::KEYBOARD_EVENT);
}

int Camera::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::KEYBOARD_EVENT) {
    return 0;
  }
  const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
  if (p_key->getKey() != ob::KEY_F12 || p_key->getKeyboardAction() != ob::KEY_PRESS) {
    return 0;
  }
  const std::string file = nextFileName();
  if (ob::DisplayManager::getInstance().saveScreenshot(file) == 0) {
    ob::LogManager::getInstance().writeLog("Camera: screenshot %s", file.c_str());
  }
  return 1;
}

// Nothing to see: it only listens.
int Camera::draw() { return 0; }

// Probes the disk on each call and keeps no counter: with 001 and 003 present it gives
// fishing-002.png, so gaps are filled first.
std::string Camera::nextFileName() {
  for (int number = 1;; number++) {
    char name[32];
    std::snprintf(name, sizeof(name), "fishing-%03d.png", number);
    if (!std::filesystem::exists(name)) {
      return name;
    }
  }
}
