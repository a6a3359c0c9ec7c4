// Checks sprite files with the engine's own reader: every problem with the
// file's name, the line the reader had reached and the engine's message, then
// each frame of a good file in its colour. Exit 0 when every file loads.
//   orbane-sprite-check [--color=auto|always|never] FILE...
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LogManager.h"
#include "core/Utf8.h"
#include "display/Color.h"
#include "display/Sprite.h"
#include "resources/ResourceManager.h"

namespace {

std::string g_file;
std::string g_label;

// The line a message names ("Line 8", "line 8"), so the prefix agrees with
// it; otherwise the line the reader has reached.
long long lineOf(const std::string& message) {
  for (const char* word : {"Line ", "line "}) {
    const std::size_t at = message.find(word);
    if (at != std::string::npos) {
      char* p_end = nullptr;
      const long long line = std::strtoll(message.c_str() + at + 5, &p_end, 10);
      if (p_end != message.c_str() + at + 5) {
        return line;
      }
    }
  }
  return ob::ResourceManager::getInstance().getSpriteReader().getCurrentLine();
}

// The reader's messages, prefixed with the line they are about. The manager's notes on
// loading (by an internal label) are left out: the checker says that itself.
void report(const std::string& message) {
  if (message == "RM::loadSprite(): Loading sprite '" + g_file + "'." ||
      message.rfind("RM::loadSprite(): Sprite '" + g_label + "' ", 0) == 0) {
    return;
  }
  std::printf("%s:%lld: %s\n", g_file.c_str(), lineOf(message), message.c_str());
}

// ANSI colours in the order of the engine's colour numbers.
const char* const ANSI[] = {"30", "31", "32", "33", "34", "35", "36", "37"};

void printFrames(const ob::Sprite& sprite, bool color) {
  const int colour = sprite.getColor() >= ob::BLACK && sprite.getColor() <= ob::WHITE
                         ? sprite.getColor()
                         : ob::WHITE;
  const char transparency = sprite.getTransparency();
  std::printf("%s: %d frame(s) of %d x %d, %s, slowdown %d, ", g_file.c_str(),
              sprite.getFrameCount(), sprite.getWidth(), sprite.getHeight(),
              ob::colorToString(static_cast<ob::Color>(colour)).c_str(), sprite.getSlowdown());
  if (transparency == 0) {
    std::printf("no transparency\n");
  } else {
    std::printf("transparency '%c'\n", transparency);
  }
  for (int index = 0; index < sprite.getFrameCount(); index++) {
    const ob::Frame frame = sprite.getFrame(index);
    const std::u32string& codes = frame.getCodes();
    std::printf("frame %d of %d:\n", index + 1, sprite.getFrameCount());
    for (int row = 0; row < frame.getHeight(); row++) {
      // A row of cells, one code point each, back to UTF-8.
      std::string text;
      for (int column = 0; column < frame.getWidth(); column++) {
        const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.getWidth()) +
                               static_cast<std::size_t>(column);
        const char32_t code = at < codes.size() ? codes[at] : U' ';
        // Transparent cells show as the terminal's own background.
        const bool hidden = color && transparency != 0 && code == static_cast<unsigned char>(transparency);
        ob::appendUtf8(text, hidden ? U' ' : code);
      }
      if (color) {
        std::printf("|\x1b[1;%sm%s\x1b[0m|\n", ANSI[colour], text.c_str());
      } else {
        std::printf("|%s|\n", text.c_str());
      }
    }
  }
}

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--color=auto|always|never] FILE...\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool color = isatty(STDOUT_FILENO) != 0;
  std::vector<std::string> files;
  for (int i = 1; i < argc; i++) {
    const std::string argument = argv[i];
    if (argument == "--color=always") {
      color = true;
    } else if (argument == "--color=never") {
      color = false;
    } else if (argument == "--color=auto") {
      color = isatty(STDOUT_FILENO) != 0;
    } else if (argument.rfind("--", 0) == 0) {
      return usage(argv[0]);
    } else {
      files.push_back(argument);
    }
  }
  if (files.empty()) {
    return usage(argv[0]);
  }

  // The engine's messages come to `report`, not to a log file.
  setenv("ORBANE_LOG", "/dev/null", 1);
  ob::LogManager& log = ob::LogManager::getInstance();
  log.setListener(report);
  log.setLogLevel(1);
  ob::ResourceManager& resources = ob::ResourceManager::getInstance();
  if (log.startUp() != 0 || resources.startUp() != 0) {
    return 2;
  }

  int status = 0;
  for (std::size_t i = 0; i < files.size(); i++) {
    g_file = files[i];
    g_label = "sprite-" + std::to_string(i);
    // A file that cannot be opened is reported at line 0, not the last file's.
    resources.getSpriteReader().resetLine();
    if (resources.loadSprite(g_file, g_label) != 0) {
      std::printf("%s: not loaded\n", g_file.c_str());
      status = 1;
      continue;
    }
    printFrames(*resources.getSprite(g_label), color);
  }
  resources.shutDown();
  log.shutDown();
  return status;
}
