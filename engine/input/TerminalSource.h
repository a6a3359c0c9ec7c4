#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "input/InputSource.h"
#include "input/TerminalInput.h"

namespace ob {

/// The terminal's keys, typed text and mouse (`display:terminal`): the
/// terminal's bytes decoded by TerminalInput, then turned into the engine's
/// events, positions into cells. The terminal is the display manager's,
/// asked for each time.
class TerminalSource : public InputSource {
 public:
  /// Reads the terminal the display opened, in the kitty keyboard protocol
  /// where the terminal agreed to it.
  TerminalSource();

  void read() override;
  std::optional<DeviceEvent> next() override;
  void idle() override;
  bool takeStopRequest() override;
  [[nodiscard]] Vector pointer() const override;

 private:
  std::optional<DeviceEvent> translate(const TerminalEvent& event);

  TerminalInput m_decoder;
  // What the last read decoded, handed out from m_next on.
  std::vector<TerminalEvent> m_told;
  std::size_t m_next = 0;
  // The pointer's last column and row.
  int m_column = 0;
  int m_row = 0;
};

}  // namespace ob
