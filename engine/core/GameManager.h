#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Manager.h"
#include "core/Version.h"

namespace ob {

class Clock;

class StatsOverlay;

// Declared whole in input/Key.h and display/ViewObject.h.
enum Key : std::int32_t;
enum ViewObjectLocation : std::int32_t;

/// The manager that delivers events of this type: the input manager
/// keyboard and mouse events, the game manager steps, the network manager
/// its own, the world manager every other type.
Manager& managerFor(const std::string& event_type);

/// Starts and stops the other managers and runs the fixed-rate game loop.
class GameManager : public Manager {
 public:
  /// How the loop sleeps; tests give a fake one, nullptr restores the system's.
  using SleepFunction = void (*)(int milliseconds);

  /// The one game manager.
  static GameManager& getInstance() {
    static GameManager game_manager;
    return game_manager;
  }

  bool isValid(const std::string& event_type) const override;
  ~GameManager() override;
  int startUp() override;
  void shutDown() override;

  /// Steps until the game-over flag is set; each call starts again at step 0.
  void run();

  /// Ends the game loop after the current step (true), or keeps it going.
  void setGameOver(bool game_over = true);
  /// Whether the loop ends after this step.
  bool getGameOver() const;
  /// Milliseconds per step, from the configuration.
  int getFrameTime() const;
  /// The current step of the running loop, from 0.
  int getStepCount() const;
  /// The current step counted over every loop since start-up, from 0.
  long getTotalSteps() const;

  /// What the game's main returns: 0 while nothing the run was asked to do
  /// failed, else non-zero (a recording that could not be written). Kept
  /// after shutDown; startUp sets it to 0.
  [[nodiscard]] int getExitStatus() const;
  /// Marks the run as failed with this status (or as good again with 0).
  void setExitStatus(int status);

  /// Shows or hides the statistics overlay (see StatsOverlay); the
  /// configuration's `stats` sets it at start-up.
  void showStats(bool show);
  /// Whether the statistics overlay shows.
  [[nodiscard]] bool isShowingStats() const;
  /// The key that shows and hides the overlay when pressed; NO_KEY (the
  /// engine's default) for none.
  void setStatsKey(int key);
  /// The key that shows and hides the overlay, or NO_KEY.
  [[nodiscard]] Key getStatsKey() const;
  /// Moves the overlay to this corner of the view: TOP_LEFT (the default),
  /// TOP_RIGHT, BOTTOM_LEFT or BOTTOM_RIGHT; the configuration's
  /// `stats_corner` sets it at start-up. -1, logged, for any other place.
  int setStatsCorner(ViewObjectLocation corner);
  /// The overlay's corner.
  [[nodiscard]] ViewObjectLocation getStatsCorner() const;
  /// How many steps could not keep up with the frame time since start-up.
  [[nodiscard]] long getCantKeepUpCount() const;

  /// Replaces how the loop sleeps at the end of a step.
  void setSleepFunction(SleepFunction sleep);

 private:
  GameManager();

  int startManagers();
  void setUpWorld();
  void seedRandom();
  void serveNetwork() const;
  void sleepOutFrame(std::int64_t elapsed_us, std::int64_t frame_us, std::int64_t& carry_over_us,
                     const Clock& clock);

  bool m_game_over;
  int m_frame_time;
  int m_step_count;
  long m_total_steps;
  bool m_real_time;
  int m_exit_status;
  long m_cant_keep_up;
  std::unique_ptr<StatsOverlay> m_p_stats;
  int m_stats_key;
  int m_stats_corner;
  SleepFunction m_sleep;
};

}  // namespace ob
