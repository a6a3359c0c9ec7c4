#pragma once

#include <cstdint>
#include <string>

namespace ob {

// Declared whole in display/ViewObject.h.
enum ViewObjectLocation : std::int32_t;

/// What a running game costs, shown over a corner of the view (two rows of
/// at most about sixty; the top left unless moved): steps per
/// second, each step's time split into input, world update, drawing and the
/// rest (sleep left out), the number of objects and how often the loop could
/// not keep up. The game loop feeds it only while it is shown, so a game that
/// never shows it pays nothing for it.
class StatsOverlay {
 public:
  StatsOverlay();

  /// One step's phases and the whole step with its sleep, in microseconds.
  void addStep(std::int64_t input_us, std::int64_t update_us, std::int64_t draw_us, std::int64_t rest_us,
               std::int64_t step_us);
  /// The overlay's lines, as drawn; figures are averages over the last
  /// whole second (before one has passed, over the steps so far).
  /// In a terminal, the bytes the last frame sent (`frame_bytes`, -1 in a
  /// window) end the second line.
  [[nodiscard]] std::string lines(int objects, long cant_keep_up, long frame_bytes = -1) const;
  /// Draws the lines in this corner of the view (TOP_LEFT, TOP_RIGHT,
  /// BOTTOM_LEFT or BOTTOM_RIGHT), over everything drawn this frame.
  void draw(int objects, long cant_keep_up, ViewObjectLocation corner) const;
  /// Draws the lines at the view's top left.
  void draw(int objects, long cant_keep_up) const;

 private:
  // The second being counted, and the last one counted whole.
  struct SecondTotals {
    std::int64_t steps = 0;
    std::int64_t input_us = 0;
    std::int64_t update_us = 0;
    std::int64_t draw_us = 0;
    std::int64_t rest_us = 0;
  };
  SecondTotals m_counting;
  SecondTotals m_shown;
  std::int64_t m_counting_us;
};

}  // namespace ob
