#pragma once

#include "world/Object.h"

// The player's hook and the referee of a game: it follows the mouse up and
// down, catches fish, scores them at the top, loses lives on tin cans and
// takes the game back to the title screen.
class Hook : public ob::Object {
 public:
  static constexpr int LIVES = 3;
  static constexpr int GAME_OVER_STEPS = 90;
  // The top row the hook reaches, just below the waterline.
  static constexpr int TOP_ROW = 4;

  Hook();

  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

  int getLives() const;
  bool isGameOver() const;
  bool isQuit() const;
  int getGameOverCountdown() const;
  ob::Object* getCaughtFish() const;

 private:
  void hit(ob::Object* p_other);
  void score();
  void returnToTitle();

  int m_lives;
  // What the score display shows, for the log's last word on a game.
  int m_points;
  bool m_game_over;
  bool m_quit;
  bool m_reset_done;
  int m_game_over_countdown;
  ob::Object* m_p_caught_fish;
  bool m_has_catch;
};
