#pragma once

#include "world/Object.h"

// A tin can: swims like a fish, costs the hook a life, and multiplies as
// cans leave the world on the right.
class Junk : public ob::Object {
 public:
  static constexpr int MAX_CANS = 12;

  Junk();
  ~Junk() override;

  int eventHandler(const ob::Event* p_event) override;

  bool isHit() const;
  // A can that was hit neither comes back nor spawns another.
  void setHit(bool hit);

  // How many cans exist, and how many times one left on the right since
  // the game started.
  static int getCanCount();
  static int getLeaveCount();
  static void resetLeaveCount();

 private:
  bool m_hit;
  // The round the can swims in (Round::NO_ROUND for a can made on its own).
  int m_round_id;
};
