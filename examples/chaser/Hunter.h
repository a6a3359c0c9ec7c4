#pragma once

#include "world/Object.h"

// Every second it asks for a path to the runner; between searches it follows
// the last path it got. Touching the runner counts a catch.
class Hunter : public ob::Object {
 public:
  Hunter(const ob::Vector& start, ob::Object* p_runner);
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

 private:
  ob::Object* m_p_runner;
  int m_steps;
};
