/*
 * Writes a run as text that RecordingReader can read back. Lines gather in m_pending until flush
 * puts them in the file, and m_flushed counts the bytes written there in whole lines. An m_fd
 * below 0 means that nothing is open, and the header, event, flush and finish calls then return -1
 * at once. A failed write cuts the file back to m_flushed bytes and closes it. The header has to
 * be written before the first event, because the reader wants the format line first.
 */
#include "input/RecordingWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/PosixIo.h"
#include "input/RecordingFormat.h"

namespace ob {

namespace {

// Nine digits: every float reads back exactly.
std::string number(float value) {
  // A sign, nine digits, a point and an exponent such as e-38 make 15 characters, so the text
  // fits.
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
  return text;
}

// The event's line, or "" for one no reader reads.
std::string lineOf(const RecordedEvent& event) {
  const std::string start = "event " + std::to_string(event.step) + " ";
  // Guards the word lists: an index outside its list leads to "" instead of a read past the array.
  // The sign is tested before the cast, which would turn -1 into a huge number.
  const auto known = [](int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; };
  switch (event.kind) {
    case RecordedEvent::KEYBOARD: {
      if (!known(event.action, std::size(KEY_ACTIONS))) {
        return "";
      }
      std::string line = start + "keyboard " + KEY_ACTIONS[event.action] + " " + std::to_string(event.code);
      // Bit n stands for word n of MODIFIERS, the same rule the reader uses: modifiers of 3 add "
      // shift control".
      for (std::size_t bit = 0; bit < std::size(MODIFIERS); bit++) {
        if ((event.modifiers & (1 << bit)) != 0) {
          line += std::string(" ") + MODIFIERS[bit];
        }
      }
      return line;
    }
    case RecordedEvent::MOUSE: {
      if (!known(event.action, std::size(MOUSE_ACTIONS))) {
        return "";
      }
      std::string line = start + "mouse " + MOUSE_ACTIONS[event.action] + " " + std::to_string(event.code) + " " +
                         number(event.x) + " " + number(event.y);
      return event.action == MOUSE_WHEEL ? line + " " + number(event.value) : line;
    }
    case RecordedEvent::CLOSE:
      return start + "close";
    case RecordedEvent::TEXT:
      return start + "text " + std::to_string(event.code);
    case RecordedEvent::JOYSTICK: {
      if (!known(event.action, std::size(JOYSTICK_ACTIONS)) || !known(event.device, JOYSTICK_COUNT)) {
        return "";
      }
      std::string line = start + "gamepad " + std::to_string(event.device) + " " + JOYSTICK_ACTIONS[event.action];
      if (event.action == JOYSTICK_AXIS) {
        return known(event.code, std::size(JOYSTICK_AXES))
                   ? line + " " + JOYSTICK_AXES[event.code] + " " + number(event.value)
                   : "";
      }
      if (event.action == JOYSTICK_CONNECTED || event.action == JOYSTICK_DISCONNECTED) {
        return line;
      }
      return line + " " + std::to_string(event.code);
    }
    default:
      return "";
  }
}

}  // namespace

RecordingWriter::RecordingWriter() : m_fd(-1), m_flushed(0), m_last_step(-1) {}

RecordingWriter::~RecordingWriter() { close(); }

void RecordingWriter::close() {
  // A failed flush has already closed the descriptor, so it is closed here only after a good one.
  // No end line is added: a recording dropped without finish reads back as one cut short.
  if (m_fd >= 0 && flush() == 0) {
    closeDescriptor(m_fd);
    m_fd = -1;
  }
}

int RecordingWriter::create(const std::string& filename) {
  // Emptied only once it is ours: a game recording into it keeps it whole.
  // Grown past the size limit, it is a write that fails, told and cut to
  // whole lines like any other.
  std::string reason;
  m_fd = openForWriting(filename, WriteMode::LOCKED, reason);
  if (m_fd < 0) {
    m_error = "cannot write it: " + reason;
    return -1;
  }
  // One writer can make several recordings, so nothing of the last may carry over. A last step of
  // -1 lets a run without events end at 0.
  m_pending.clear();
  m_flushed = 0;
  m_last_step = -1;
  return 0;
}

int RecordingWriter::writeHeader(const std::string& game, int seed,
                                 const std::vector<std::pair<std::string, std::string>>& settings) {
  if (m_fd < 0) {
    return -1;
  }
  m_pending += std::string(FORMAT_NAME) + " " + FORMAT_VERSION + "\n# A run of " + game +
               ", to be played again (see the engine's README).\n";
  m_pending += "engine " + engineVersion() + "\ngame " + game + "\nseed " + std::to_string(seed) + "\n";
  // An empty value leaves the name and a trailing blank, which the reader takes as a name alone.
  for (const auto& [name, value] : settings) {
    m_pending += "setting " + name + " " + value + "\n";
  }
  return flush();
}

// Only adds to m_pending, so a full disk shows at the next flush and not here.
int RecordingWriter::write(const RecordedEvent& event) {
  if (m_fd < 0) {
    return -1;
  }
  // The input manager delivers no other kinds: a line no replay reads is
  // left out.
  const std::string line = lineOf(event);
  if (!line.empty()) {
    m_pending += line + "\n";
    // Moves only for a line that is kept, since finish places the end after the last event a
    // reader will see.
    m_last_step = std::max(m_last_step, event.step);
  }
  return 0;
}

int RecordingWriter::flush() {
  if (m_fd < 0) {
    return -1;
  }
  if (!writeAll(m_fd, m_pending.data(), m_pending.size())) {
    return failed(errno);
  }
  // Counted only after the whole of m_pending was written, so m_flushed always falls between two
  // lines.
  m_flushed += static_cast<long>(m_pending.size());
  m_pending.clear();
  return 0;
}

int RecordingWriter::finish(long steps) {
  if (m_fd < 0) {
    return -1;
  }
  // Past the last event's step, as a reader requires: a run whose loop never
  // went round still delivered its events in step 0.
  m_pending += "end " + std::to_string(std::max(steps, m_last_step + 1)) + "\n";
  // With a last event in step 12 and steps given as 10, the line says "end 13". If writing it
  // fails, failed has already closed the file and kept the reason.
  if (flush() != 0) {
    return -1;
  }
  // A close can report a write error that came late, so its result counts. m_fd is reset either
  // way, which keeps the destructor from closing the descriptor again.
  const bool closed = closeDescriptor(m_fd);
  m_fd = -1;
  if (!closed) {
    m_error = std::string("cannot write it: ") + std::strerror(errno);
    return -1;
  }
  return 0;
}

bool RecordingWriter::isWriting() const { return m_fd >= 0; }

std::string RecordingWriter::getError() const { return m_error; }

// The error comes as a parameter because the calls below may change errno. Cutting needs the
// descriptor still open: if 500 bytes were flushed and 30 of the next 80 got written, the file
// goes back to 500.
int RecordingWriter::failed(int error) {
  cutBack(m_fd, m_flushed);
  closeDescriptor(m_fd);
  m_fd = -1;
  m_pending.clear();
  m_error = std::string("cannot write it: ") + std::strerror(error);
  return -1;
}

}  // namespace ob
