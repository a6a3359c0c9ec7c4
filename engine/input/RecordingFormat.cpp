/*
 * Renders ORBANE_VERSION with two decimals, so 4.5 becomes "4.50"; reader and writer share this
 * text.
 */
#include "input/RecordingFormat.h"

#include <cstdio>

#include "core/Version.h"

namespace ob {

std::string engineVersion() {
  char text[16];
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(ORBANE_VERSION));
  return text;
}

}  // namespace ob
