#pragma once

#include <string>

#include "world/Object.h"

// A roll of lines as long as the world is tall, which the mouse wheel
// scrolls: the wheel moves the view up and down. Q quits.
class Scroll : public ob::Object {
 public:
  explicit Scroll(const std::string& name);
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;
  // Drawn wherever the view is: it draws the rows the view shows.
  bool isFixedToView() const override;

 private:
  std::string m_name;
};
