#pragma once

#include <functional>
#include <string>
#include <vector>

#include "world/Object.h"
#include "world/Vector.h"

namespace obtest {

// What a probe saw of one event.
struct Received {
  int receiver = 0;
  std::string type;
  int step = -1;
  int key = -1, keyboard_action = -1;
  int modifiers = 0;
  int mouse_action = -1, mouse_button = -1;
  ob::Vector mouse_position;
  float wheel_delta = 0;
  std::string text;
  int joystick = -1, joystick_action = -1, joystick_button = -1, joystick_axis = -1;
  float joystick_position = 0;
  ob::Object* p_obj1 = nullptr;
  ob::Object* p_obj2 = nullptr;
  int result = -1;
  int network_label = -1, socket_index = -1;
};

// Events in the order every probe received them, with "draw" for each draw
// and "destroyed" for each probe's end.
std::vector<Received>& journal();

// An object that records the events it receives and the draws it is asked for.
class Probe : public ob::Object {
 public:
  explicit Probe(const std::string& type = "Probe");
  ~Probe() override;

  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

  std::vector<Received> events;
  int draws = 0;
  // Runs after the event is recorded.
  std::function<void(Probe&, const ob::Event*)> on_event;
  // What eventHandler answers.
  int handled = 1;

  int count(const std::string& type) const;
};

}  // namespace obtest
