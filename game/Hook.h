#pragma once

#include "Round.h"
#include "world/Object.h"

// The player's hook: it follows the mouse up and down, catches a fish and
// brings it up to score, and runs into tin cans. The round keeps the score
// and the lives.
class Hook : public ob::Object {
 public:
  static constexpr int LIVES = Round::LIVES;
  static constexpr int GAME_OVER_STEPS = Round::GAME_OVER_STEPS;
  // The top row the hook reaches, just below the waterline.
  static constexpr int TOP_ROW = 4;

  Hook();

  int eventHandler(const ob::Event* p_event) override;
  int draw() override;

  // Its round's, as the hook plays it.
  int getLives() const;
  bool isGameOver() const;
  bool isQuit() const;
  int getGameOverCountdown() const;
  // The fish on the hook, while it is in the world; nullptr for none.
  ob::Object* getCaughtFish() const;

 private:
  void hit(ob::Object* p_other);
  void score();
  bool isPlaying() const;

  // The round the hook plays in: nullptr once that round is not current.
  Round* round() const;

  // By id: the fish may be deleted by others while on the hook.
  int m_caught_fish_id;
  int m_round_id;
};
