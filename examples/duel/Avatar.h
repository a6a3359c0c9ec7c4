#pragma once

#include <string>

#include "world/Object.h"

// A player's figure. The local one follows the arrow keys (Q ends the game);
// the remote one, made with no sprite, only takes the records it is sent.
class Avatar : public ob::Object {
 public:
  Avatar(const std::string& sprite, const ob::Vector& position);
  int eventHandler(const ob::Event* p_event) override;
};
