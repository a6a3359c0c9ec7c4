/*
 * Records what test objects go through: an event handed to a probe becomes a Received entry in the
 * probe's own list and again in a journal shared by the whole process. Draws and destructions go
 * to the journal alone, so it shows how they fall between the events of several probes. A test can
 * also hook on_event to act in the middle of a delivery, and set handled to choose the answer.
 */
#include "support/Probe.h"

#include "events/EventCollision.h"
#include "events/EventJoystick.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventNetwork.h"
#include "events/EventPath.h"
#include "events/EventStep.h"
#include "events/EventText.h"

namespace obtest {

// Built on the first call and never emptied here: entries pile up until a caller clears them
// through the reference.
std::vector<Received>& journal() {
  static std::vector<Received> events;
  return events;
}

// A probe counts its draws, so it asks to be drawn in headless runs too.
Probe::Probe(const std::string& type) {
  setType(type);
  setDrawnWhenHeadless(true);
}

Probe::~Probe() {
  Received end;
  end.receiver = getId();
  end.type = "destroyed";
  journal().push_back(end);
}

// Each cast is tried on its own, and the fields of a kind that does not match keep their defaults,
// so a step of -1 means the event was no step event.
int Probe::eventHandler(const ob::Event* p_event) {
  Received seen;
  seen.receiver = getId();
  seen.type = p_event->getType();
  if (const auto* p_step = dynamic_cast<const ob::EventStep*>(p_event)) {
    seen.step = p_step->getStepCount();
  }
  if (const auto* p_key = dynamic_cast<const ob::EventKeyboard*>(p_event)) {
    seen.key = p_key->getKey();
    seen.keyboard_action = p_key->getKeyboardAction();
    seen.modifiers = p_key->getModifiers();
  }
  if (const auto* p_mouse = dynamic_cast<const ob::EventMouse*>(p_event)) {
    seen.mouse_action = p_mouse->getMouseAction();
    seen.mouse_button = p_mouse->getMouseButton();
    seen.mouse_position = p_mouse->getMousePosition();
    seen.wheel_delta = p_mouse->getWheelDelta();
  }
  if (const auto* p_text = dynamic_cast<const ob::EventText*>(p_event)) {
    seen.text = p_text->getText();
  }
  if (const auto* p_joystick = dynamic_cast<const ob::EventJoystick*>(p_event)) {
    seen.joystick = p_joystick->getJoystick();
    seen.joystick_action = p_joystick->getJoystickAction();
    seen.joystick_button = p_joystick->getButton();
    seen.joystick_axis = p_joystick->getAxis();
    seen.joystick_position = p_joystick->getPosition();
  }
  if (const auto* p_collision = dynamic_cast<const ob::EventCollision*>(p_event)) {
    seen.p_obj1 = p_collision->getObject1();
    seen.p_obj2 = p_collision->getObject2();
  }
  if (const auto* p_network = dynamic_cast<const ob::EventNetwork*>(p_event)) {
    seen.network_label = p_network->getLabel();
    seen.socket_index = p_network->getSocketIndex();
  }
  if (const auto* p_path = dynamic_cast<const ob::EventPath*>(p_event)) {
    seen.result = p_path->getResult();
    // Path events also reach the base handler, before they are recorded; its answer is dropped.
    ob::Object::eventHandler(p_event);
  }
  events.push_back(seen);
  journal().push_back(seen);
  // Last, so the hook finds its own event at the back of both lists, and a change it makes to
  // handled already counts for this return.
  if (on_event) {
    on_event(*this, p_event);
  }
  return handled;
}

int Probe::draw() {
  draws++;
  Received seen;
  seen.receiver = getId();
  seen.type = "draw";
  journal().push_back(seen);
  return ob::Object::draw();
}

// Looks through events, where draws are not entered; for those read the draws field.
int Probe::count(const std::string& type) const {
  int n = 0;
  for (const Received& seen : events) {
    n += seen.type == type ? 1 : 0;
  }
  return n;
}

}  // namespace obtest
