#pragma once

#include "world/Object.h"

// The rules and controls; space starts a game, Q quits the program.
class TitleScreen : public ob::Object {
 public:
  static constexpr int FISH = 6;
  static constexpr int CANS = 2;
  static constexpr int SEAWEED = 7;

  TitleScreen();

  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

  int getStepCount() const;
  bool isGameStarted() const;

 private:
  void startGame();

  int m_step_count;
  bool m_started;
};
