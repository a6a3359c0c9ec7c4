#pragma once

#include <cstdint>
#include <string>

#include "core/Manager.h"

namespace ob {

inline constexpr float ORBANE_VERSION = 4.25f;

/// Starts and stops the other managers and runs the fixed-rate game loop.
class GameManager : public Manager {
 public:
  /// How the loop sleeps; tests give a fake one, nullptr restores the system's.
  using SleepFunction = void (*)(int milliseconds);

  static GameManager& getInstance();

  bool isValid(const std::string& event_type) const override;
  ~GameManager() override;
  int startUp() override;
  void shutDown() override;

  /// Steps until the game-over flag is set; each call starts again at step 0.
  void run();

  void setGameOver(bool game_over = true);
  bool getGameOver() const;
  int getFrameTime() const;
  int getStepCount() const;

  void setSleepFunction(SleepFunction sleep);

 private:
  GameManager();

  int startManagers();
  void setUpWorld();
  void seedRandom();

  bool m_game_over;
  int m_frame_time;
  int m_step_count;
  SleepFunction m_sleep;
};

}  // namespace ob
