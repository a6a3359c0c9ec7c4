/*
 * Adds up the time of game steps and draws the averages as text in a corner of the view. addStep
 * gathers totals until a second has passed, then hands them over whole, so the figures shown hold
 * still until the next second is complete. draw gets its text from lines, splits it into rows and
 * places them on a layer of their own.
 */
#include "display/StatsOverlay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "display/DisplayManager.h"
#include "display/ViewObject.h"
#include "world/WorldManager.h"

namespace ob {

namespace {
constexpr std::int64_t SECOND_US = 1000000;
}  // namespace

StatsOverlay::StatsOverlay() : m_counting_us(0) {}

void StatsOverlay::addStep(std::int64_t input_us, std::int64_t update_us, std::int64_t draw_us,
                           std::int64_t rest_us, std::int64_t step_us) {
  m_counting.steps++;
  m_counting.input_us += input_us;
  m_counting.update_us += update_us;
  m_counting.draw_us += draw_us;
  m_counting.rest_us += rest_us;
  m_counting_us += step_us;
  // The step that crosses the second still counts in it: at 33,333 us a step, 30 steps make
  // 999,990, so the 31st closes it. The excess is dropped, not carried over.
  if (m_counting_us >= SECOND_US) {
    m_shown = m_counting;
    m_counting = SecondTotals();
    m_counting_us = 0;
  }
}

std::string StatsOverlay::lines(int objects, long cant_keep_up, long frame_bytes) const {
  const SecondTotals& shown = m_shown.steps > 0 ? m_shown : m_counting;
  // Before the first step the divisor is 1, so the averages come out as 0 instead of dividing by
  // zero.
  const double steps = shown.steps > 0 ? static_cast<double>(shown.steps) : 1.0;
  // For example, 60,000 us over 30 steps is 2,000 us a step, shown as 2.00 ms.
  const auto ms = [steps](std::int64_t us) { return static_cast<double>(us) / steps / 1000.0; };
  char text[256];
  std::snprintf(text, sizeof(text),
                "%lld steps/s | ms: input %.2f world %.2f draw %.2f rest %.2f\n"
                "%d objects | can't keep up %ld",
                static_cast<long long>(shown.steps), ms(shown.input_us), ms(shown.update_us),
                ms(shown.draw_us), ms(shown.rest_us), objects, cant_keep_up);
  std::string result = text;
  // A count of 0 is still shown; only a negative one leaves the figure out.
  if (frame_bytes >= 0) {
    result += " | bytes/frame " + std::to_string(frame_bytes);
  }
  return result;
}

void StatsOverlay::draw(int objects, long cant_keep_up) const { draw(objects, cant_keep_up, TOP_LEFT); }

void StatsOverlay::draw(int objects, long cant_keep_up, ViewObjectLocation corner) const {
  const DisplayManager& display = DisplayManager::getInstance();
  // Its own layer: its cells hide what is under them, and nothing more.
  display.endLayer();
  // The bytes of the frame before this one: this one is not sent yet.
  const long bytes = display.getTerminal() != nullptr ? static_cast<long>(display.getFrameBytes()) : -1;
  const std::string text = lines(objects, cant_keep_up, bytes);
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) {
      stop = text.size();
    }
    rows.push_back(text.substr(start, stop - start));
    // Skips the newline itself; after the last row this goes past the text's size and ends the
    // loop.
    start = stop + 1;
  }
  const Box view = WorldManager::getInstance().getView();
  // A location that matches none of these tests falls back to the top left.
  const bool right = corner == TOP_RIGHT || corner == BOTTOM_RIGHT;
  const bool bottom = corner == BOTTOM_LEFT || corner == BOTTOM_RIGHT;
  // Right-aligned text ends before its position: the view's width puts its
  // last character in the last column.
  const float x = right ? view.getHorizontal() : 0.0f;
  // In a view 24 high, two rows start at 22 and fill rows 22 and 23.
  const float top = bottom ? view.getVertical() - static_cast<float>(rows.size()) : 0.0f;
  for (std::size_t row = 0; row < rows.size(); row++) {
    display.drawText(viewToWorld(Vector(x, top + static_cast<float>(row))), rows[row],
                     right ? ALIGN_RIGHT : ALIGN_LEFT, YELLOW);
  }
  // Closes the overlay's layer, so that whatever is drawn later does not share it.
  display.endLayer();
}

}  // namespace ob
