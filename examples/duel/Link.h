#pragma once

#include <string>

#include "world/Object.h"

// The connection between the two players. Every step it sends the local
// figure's position and look as an object record, framed by its length, and
// applies every whole record that has arrived to the remote figure. A player
// who joins keeps trying to connect until the host answers.
class Link : public ob::Object {
 public:
  // An empty host: this side is the host and waits to be joined.
  Link(ob::Object* p_mine, ob::Object* p_theirs, const std::string& host, const std::string& port);
  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

 private:
  void sendMine();
  void receiveTheirs();

  ob::Object* m_p_mine;
  ob::Object* m_p_theirs;
  std::string m_host;
  std::string m_port;
  std::string m_received;
  int m_steps;
};
