#include "core/Config.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <vector>

#include "core/LogManager.h"

namespace ob {

namespace {

struct Entry {
  std::string key;
  std::string val;
};

bool isConfigSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits at `sep`, skipping empty pieces, as strtok does.
std::vector<std::string> tokens(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(sep, start);
    if (end == std::string::npos) {
      end = text.size();
    }
    if (end > start) {
      pieces.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return pieces;
}

}  // namespace

int toInt(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) {
    return INT_MAX;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

Config::Config()
    : m_window_horizontal_pixels(1024),
      m_window_vertical_pixels(768),
      m_window_horizontal_chars(80),
      m_window_vertical_chars(24),
      m_window_style(5),
      m_window_state(0),
      m_window_background_color(BLACK),
      m_frame_time(33),
      m_font_scale(2.0f),
      m_window_title("Orbane"),
      m_show_mouse(false),
      m_headless(false),
      m_font_file("ob-font.ttf"),
      m_logfile("orbane.log"),
      m_random_seed(0),
      m_networking(true),
      m_quadtree_threshold(1),
      m_quadtree_depth(10),
      m_grid_width(20),
      m_grid_height(8),
      m_signals(true),
      m_log_level(0),
      m_real_time(true),
      m_reload_sprites(false) {}

Config& Config::getInstance() {
  static Config config;
  return config;
}

std::string Config::readConfig() const {
  const char* p_env = std::getenv("ORBANE_CONFIG");
  const std::string file_name = p_env != nullptr ? p_env : "ob-config.txt";
  std::ifstream file(file_name);
  if (!file.is_open()) {
    LogManager::getInstance().writeLog(
        1, "Config::readConfig(): Cannot open Orbane configuration file '%s'.", file_name.c_str());
    return "";
  }
  std::string text;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#') {
      continue;
    }
    // No separator: an entry followed by another line needs its own comma.
    text += line;
  }
  return text;
}

std::string Config::match(const std::string& text, const std::string& key) const {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(25, "match(\"%s\", \"%s\")", text.c_str(), key.c_str());
  try {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
      if (!isConfigSpace(c)) {
        compact += c;
      }
    }

    int commas = 0;
    for (char c : compact) {
      commas += c == ',' ? 1 : 0;
    }
    log.writeLog(25, "match(): number of elements allocated is %d", commas + 1);

    std::vector<Entry> entries;
    int item = 0;
    for (const std::string& piece : tokens(compact, ',')) {
      log.writeLog(25, "\titem number %d", item++);
      log.writeLog(28, "\tp_element is '%s' (%p)", piece.c_str(), static_cast<const void*>(&piece));
      const std::vector<std::string> parts = tokens(piece, ':');
      if (parts.empty()) {
        // A piece of colons only ends the parsing.
        break;
      }
      log.writeLog(28, "\ttoken is '%s' (%p)", parts[0].c_str(),
                   static_cast<const void*>(&parts[0]));
      Entry entry{parts[0], parts.size() > 1 ? parts[1] : std::string()};
      log.writeLog(25, "\tkey %s", entry.key.c_str());
      log.writeLog(25, "\tval %s", entry.val.c_str());
      entries.push_back(entry);
    }

    log.writeLog(25, "match(): parsed.");
    for (std::size_t i = 0; i < entries.size(); i++) {
      log.writeLog(28, "\t%d  %s : %s", static_cast<int>(i), entries[i].key.c_str(),
                   entries[i].val.c_str());
    }

    log.writeLog(25, "match(): Looking for match '%s' among %d items.", key.c_str(),
                 static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); i++) {
      log.writeLog(28, "match(): %d: %s == %s?", static_cast<int>(i), entries[i].key.c_str(),
                   key.c_str());
      if (entries[i].key == key) {
        return entries[i].val;
      }
    }
  } catch (const std::bad_alloc&) {
    log.writeLog("match(): Unable to call strdup()!");
  }
  return "";
}

void Config::loadConfig(std::string text) {
  if (text.empty()) {
    text = readConfig();
  }
  m_config_text = text;
  const LogManager& log = LogManager::getInstance();

  auto setInt = [this](const char* key, int& setting) {
    const std::string value = match(m_config_text, key);
    if (!value.empty()) {
      setting = toInt(value);
    }
  };
  auto setBool = [this](const char* key, bool& setting) {
    const std::string value = match(m_config_text, key);
    if (!value.empty()) {
      setting = value == "true";
    }
  };
  auto setString = [this](const char* key, std::string& setting) {
    const std::string value = match(m_config_text, key);
    if (!value.empty()) {
      setting = value;
    }
  };

  setInt("frame_time", m_frame_time);

  std::string value = match(m_config_text, "font_scale");
  if (!value.empty()) {
    // Glyph sizes come from it: nothing that is not a number of sense.
    const double scale = std::strtod(value.c_str(), nullptr);
    if (std::isfinite(scale) && scale >= 0.0 && scale <= MAX_FONT_SCALE) {
      m_font_scale = static_cast<float>(scale);
    } else {
      log.writeLog("loadConfig(): Unsupported font scale '%s'", value.c_str());
    }
  }

  setInt("window_horizontal_pixels", m_window_horizontal_pixels);
  setInt("window_vertical_pixels", m_window_vertical_pixels);
  setInt("window_horizontal_chars", m_window_horizontal_chars);
  setInt("window_vertical_chars", m_window_vertical_chars);

  value = match(m_config_text, "window_background_color");
  if (!value.empty()) {
    const int color = colorFromKeyword(value);
    if (color < 0) {
      log.writeLog("loadConfig(): Unsupported window color '%s'", value.c_str());
    } else {
      m_window_background_color = static_cast<Color>(color);
    }
  }

  value = match(m_config_text, "window_style");
  if (!value.empty()) {
    const int style = value == "none" ? 0 : toInt(value);
    if (value != "none" && style == 0) {
      log.writeLog("loadConfig(): Unsupported window style '%s'", value.c_str());
    } else {
      m_window_style = style;
    }
  }

  value = match(m_config_text, "window_state");
  if (!value.empty()) {
    if (value == "fullscreen") {
      m_window_state = 1;
    } else if (value == "default") {
      m_window_state = 0;
    } else {
      log.writeLog("loadConfig(): Unsupported window state '%s'", value.c_str());
    }
  }

  setString("window_title", m_window_title);
  setBool("show_mouse", m_show_mouse);
  setBool("headless", m_headless);
  setString("font_file", m_font_file);
  setString("logfile", m_logfile);
  setInt("random_seed", m_random_seed);
  setBool("networking", m_networking);
  setInt("grid_width", m_grid_width);
  setInt("grid_height", m_grid_height);
  setInt("quadtree_depth", m_quadtree_depth);
  setInt("quadtree_threshold", m_quadtree_threshold);
  setBool("signals", m_signals);
  setInt("log_level", m_log_level);
  setString("record", m_record_file);
  setString("replay", m_replay_file);
  setBool("real_time", m_real_time);
  setBool("reload_sprites", m_reload_sprites);
  // The environment wins over the file, as "ORBANE_LOG" does for the log file.
  auto fromEnvironment = [](const char* name, auto apply) {
    if (const char* p_value = std::getenv(name); p_value != nullptr && *p_value != '\0') {
      apply(std::string(p_value));
    }
  };
  fromEnvironment("ORBANE_LOG_LEVEL", [this](const std::string& level) { m_log_level = toInt(level); });
  fromEnvironment("ORBANE_RECORD", [this](const std::string& file) { m_record_file = file; });
  fromEnvironment("ORBANE_REPLAY", [this](const std::string& file) { m_replay_file = file; });
}

std::vector<std::pair<std::string, std::string>> Config::settings() const {
  auto number = [](auto value) { return std::to_string(value); };
  auto truth = [](bool value) { return std::string(value ? "true" : "false"); };
  char scale[32];
  std::snprintf(scale, sizeof(scale), "%g", static_cast<double>(m_font_scale));
  return {
      {"window_horizontal_pixels", number(m_window_horizontal_pixels)},
      {"window_vertical_pixels", number(m_window_vertical_pixels)},
      {"window_horizontal_chars", number(m_window_horizontal_chars)},
      {"window_vertical_chars", number(m_window_vertical_chars)},
      {"window_style", number(m_window_style)},
      {"window_state", m_window_state != 0 ? "fullscreen" : "default"},
      {"window_background_color", colorKeyword(m_window_background_color)},
      {"frame_time", number(m_frame_time)},
      {"font_scale", scale},
      {"window_title", m_window_title},
      {"show_mouse", truth(m_show_mouse)},
      {"headless", truth(m_headless)},
      {"font_file", m_font_file},
      {"logfile", m_logfile},
      {"random_seed", number(m_random_seed)},
      {"networking", truth(m_networking)},
      {"quadtree_threshold", number(m_quadtree_threshold)},
      {"quadtree_depth", number(m_quadtree_depth)},
      {"grid_width", number(m_grid_width)},
      {"grid_height", number(m_grid_height)},
      {"signals", truth(m_signals)},
      {"log_level", number(m_log_level)},
      {"real_time", truth(m_real_time)},
      {"reload_sprites", truth(m_reload_sprites)},
  };
}

void Config::writeSettings() const {
  const LogManager& log = LogManager::getInstance();
  const std::string rule(35, '-');
  log.writeLog(1, "%s", rule.c_str());
  log.writeLog(1, "Orbane configuration:");
  log.writeLog(1, "  Window horizontal pixels: %d", m_window_horizontal_pixels);
  log.writeLog(1, "  Window vertical pixels: %d", m_window_vertical_pixels);
  log.writeLog(1, "  Window horizontal characters: %d", m_window_horizontal_chars);
  log.writeLog(1, "  Window vertical characters: %d", m_window_vertical_chars);
  log.writeLog(1, "  Window background color: %d", static_cast<int>(m_window_background_color));
  log.writeLog(1, "  Frame time: %d", m_frame_time);
  log.writeLog(1, "  Window style: %d", m_window_style);
  log.writeLog(1, "  Window state: %s", m_window_state != 0 ? "fullscreen" : "default");
  log.writeLog(1, "  Window title: %s", m_window_title.c_str());
  log.writeLog(1, "  Show mouse: %s", boolToText(m_show_mouse));
  log.writeLog(1, "  Headless: %s", boolToText(m_headless));
  log.writeLog(1, "  Font file: %s", m_font_file.c_str());
  log.writeLog(1, "  Log file: %s", m_logfile.c_str());
  log.writeLog(1, "  Random seed: %d", m_random_seed);
  log.writeLog(1, "  Networking: %s", boolToText(m_networking));
  log.writeLog(1, "  Scene graph: grid");
  log.writeLog(1, "  Grid width: %d", m_grid_width);
  log.writeLog(1, "  Grid height: %d", m_grid_height);
  log.writeLog(1, "%s", rule.c_str());
}

std::string Config::getConfigText() const { return m_config_text; }
int Config::getWindowHorizontalPixels() const { return m_window_horizontal_pixels; }
int Config::getWindowVerticalPixels() const { return m_window_vertical_pixels; }
int Config::getWindowHorizontalChars() const { return m_window_horizontal_chars; }
int Config::getWindowVerticalChars() const { return m_window_vertical_chars; }
int Config::getWindowStyle() const { return m_window_style; }
int Config::getWindowState() const { return m_window_state; }
Color Config::getWindowBackgroundColor() const { return m_window_background_color; }
int Config::getFrameTime() const { return m_frame_time; }
float Config::getFontScale() const { return m_font_scale; }
std::string Config::getWindowTitle() const { return m_window_title; }
bool Config::getShowMouse() const { return m_show_mouse; }
bool Config::getHeadless() const { return m_headless; }
std::string Config::getFontFile() const { return m_font_file; }
std::string Config::getLogFile() const { return m_logfile; }
int Config::getRandomSeed() const { return m_random_seed; }
bool Config::getNetworking() const { return m_networking; }
int Config::getQuadtreeThreshold() const { return m_quadtree_threshold; }
int Config::getQuadtreeDepth() const { return m_quadtree_depth; }
int Config::getGridWidth() const { return m_grid_width; }
int Config::getGridHeight() const { return m_grid_height; }
int Config::getLogLevel() const { return m_log_level; }
std::string Config::getRecordFile() const { return m_record_file; }
std::string Config::getReplayFile() const { return m_replay_file; }
bool Config::getRealTime() const { return m_real_time; }
bool Config::getReloadSprites() const { return m_reload_sprites; }

bool Config::getSignals() const { return m_signals; }

}  // namespace ob
