#pragma once

#include "world/Object.h"

// One game from the title screen back to it, and its rules: the lives, the
// score, game over and its countdown, Q, and the return to the title. Every
// object made after the round began belongs to it and goes with it, whatever
// its type.
class Round : public ob::Object {
 public:
  static constexpr int LIVES = 3;
  static constexpr int POINTS_PER_FISH = 5;
  static constexpr int GAME_OVER_STEPS = 90;

  Round();
  ~Round() override;

  // The round being played, or nullptr on the title screen.
  static Round* current();
  // The current round's id, or NO_ROUND: what an object of the round keeps.
  static constexpr int NO_ROUND = -1;
  static int currentId();
  // The round of that id while it is the current one; nullptr once a newer
  // round began or none is left. Objects of a finished round ask through
  // this, so they can never touch the next one.
  static Round* withId(int id);

  int eventHandler(const ob::Event* p_event) override;

  // A tin can hit: one life less, and the game is over at none.
  void loseLife();
  // A fish brought up: its points.
  void scoreFish();

  // Neither game over nor quit: the hook still plays.
  bool isPlaying() const;
  // Back to the title: its objects go at the end of this step.
  bool isOver() const;
  int getLives() const;
  bool isGameOver() const;
  bool isQuit() const;
  int getGameOverCountdown() const;

 private:
  void returnToTitle();

  int m_lives;
  int m_points;
  bool m_game_over;
  bool m_quit;
  bool m_reset_done;
  int m_game_over_countdown;
};
