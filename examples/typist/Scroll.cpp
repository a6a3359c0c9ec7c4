/*
 * Shows a long roll of lines by drawing just the rows inside the world's view, and moves that view
 * when the wheel turns. The view itself is the scroll position: the event handler changes it and
 * draw() reads it back, so no row is stored here.
 */
#include "Scroll.h"

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "input/Key.h"
#include "world/WorldManager.h"

namespace {
// Rows the view moves per notch of the wheel.
constexpr float ROWS_PER_NOTCH = 3.0f;
}  // namespace

Scroll::Scroll(const std::string& name) : m_name(name) {
  setType("Scroll");
  setSolidness(ob::SPECTRAL);
  registerInterest(ob::MOUSE_EVENT);
  registerInterest(ob::KEYBOARD_EVENT);
}

int Scroll::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() == ob::KEYBOARD_EVENT) {
    const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event);
    if (p_key->getKeyboardAction() == ob::KEY_PRESS && p_key->getKey() == ob::KEY_Q) {
      ob::GameManager::getInstance().setGameOver();
    }
    return 1;
  }
  // [wheel-scroll]
  const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event);
  // The cast gives null for an event that is not a mouse event, so those are turned away here
  // along with the other mouse actions.
  if (p_mouse == nullptr || p_mouse->getMouseAction() != ob::MOUSE_WHEEL) {
    return 0;
  }
  // Away from the user (positive) scrolls up, towards the first line.
  ob::WorldManager& world = ob::WorldManager::getInstance();
  const ob::Box view = world.getView();
  // One notch up with row 9 at the top gives 9 - 1 * 3 = 6.
  const float top = view.getCorner().getY() - p_mouse->getWheelDelta() * ROWS_PER_NOTCH;
  // The position passed is the view's centre, hence the added halves: a top of 6 in a view 24 rows
  // high gives 18.
  world.setViewPosition(ob::Vector(view.getHorizontal() * 0.5f, top + view.getVertical() * 0.5f));
  // [/wheel-scroll]
  ob::LogManager::getInstance().writeLog("Typist: wheel %+.0f, top row %.0f",
                                         static_cast<double>(p_mouse->getWheelDelta()),
                                         static_cast<double>(world.getView().getCorner().getY()));
  return 1;
}

bool Scroll::isFixedToView() const { return true; }

int Scroll::draw() {
  const ob::DisplayManager& display = ob::DisplayManager::getInstance();
  const ob::Box view = ob::WorldManager::getInstance().getView();
  // A fractional top is cut to a whole row, as text is drawn at whole rows.
  const int first = static_cast<int>(view.getCorner().getY());
  const int rows = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getVertical());
  for (int row = first; row < first + static_cast<int>(view.getVertical()) && row < rows; row++) {
    const std::string line = row == 0 ? "Hello, " + m_name + "! The wheel scrolls; Q quits."
                                      : "Line " + std::to_string(row + 1) + " of the scroll";
    display.drawText(ob::Vector(2, static_cast<float>(row)), line, ob::ALIGN_LEFT,
                     row % 10 == 0 ? ob::YELLOW : ob::WHITE);
  }
  return 0;
}
