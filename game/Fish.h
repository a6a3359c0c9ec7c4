#pragma once

#include "world/Object.h"

// A fish swims across from left to right and comes back from the left each
// time it leaves on the right. The hook catches it.
class Fish : public ob::Object {
 public:
  Fish();

  int eventHandler(const ob::Event* p_event) override;

  bool isScored() const;
  void setScored(bool scored);

 private:
  bool m_scored;
};

// Puts a swimmer left of the world at a random row, with a random speed to
// the right: rows 6 to 6 + row_span - 1, speeds from min_speed to max_speed.
void moveToStart(ob::Object* p_o, int row_span, float min_speed, float max_speed);
