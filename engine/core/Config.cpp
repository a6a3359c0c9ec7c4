/*
 * Turns comma-separated key:value text into the engine's settings. loadConfig takes the text it is
 * given or, when that is empty, the file's text from readConfig, parses it once into entries and
 * walks table() in order, offering each setting its value from the text and then its environment
 * variable. The same table serves settings() and the unknown-key check, so a new key needs a row
 * there and a field in the class. Absent or refused values leave a field as it was, so a second
 * load builds on the first and not on the defaults.
 */
#include "core/Config.h"

#include <algorithm>
#include <initializer_list>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <new>
#include <span>
#include <vector>

#include "core/DataFile.h"
#include "core/LogManager.h"
#include "display/Color.h"

namespace ob {

namespace {

// Plain comparisons do not depend on the locale and take negative chars, for which std::isspace is
// undefined without a cast.
bool isConfigSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Splits at `sep`, skipping empty pieces, as strtok does.
std::vector<std::string> tokens(const std::string& text, char sep) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // With start equal to the size the loop runs once more, finds an empty piece and ends. For
  // "a,,b" it pushes "a" from 0 to 1, skips the empty piece at 2, pushes "b" from 3 to 4 and stops
  // at start 5.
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

// The text with every blank removed.
std::string compacted(const std::string& text) {
  std::string compact;
  compact.reserve(text.size());
  for (const char c : text) {
    // Blanks inside a value go as well: "window_title:My Game" becomes "window_title:MyGame".
    if (!isConfigSpace(c)) {
      compact += c;
    }
  }
  return compact;
}

}  // namespace

int toInt(const std::string& text) {
  // strtol reads the leading number and ignores the rest: "12px" gives 12, while "abc" and "" give
  // 0. Where long is wider than int the checks below clamp, so "3000000000" gives INT_MAX; where
  // it is not, strtol itself has already saturated.
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) {
    return INT_MAX;
  }
  if (value < INT_MIN) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

// The header, which only declares Color, sets the background to 0.
static_assert(BLACK == 0);

Config::Config() = default;

std::string Config::readConfig() const {
  const char* p_env = std::getenv("ORBANE_CONFIG");
  const std::string file_name = p_env != nullptr ? p_env : "ob-config.txt";
  // The list is mutable so that this const method can refill it; clearing it first keeps only what
  // the latest read found.
  m_problems.clear();
  std::ifstream file(findDataFile(file_name));
  if (!file.is_open()) {
    LogManager::getInstance().writeLog(LOG_NOTICE, "Config::readConfig(): Cannot open Orbane configuration file '%s'.",
                                       file_name.c_str());
    m_problems.push_back(p_env != nullptr
                             ? "Config::readConfig(): Warning! The configuration file '" + file_name +
                                   "' (ORBANE_CONFIG) cannot be opened: the defaults are used."
                             : "Config::readConfig(): No configuration file 'ob-config.txt': the defaults are used.");
    // An empty text parses to no entries, so the settings keep their values and only the
    // environment can still change them.
    return "";
  }
  std::string text;
  std::string line;
  // Each line with an entry, by its number, as written: for the warnings.
  std::vector<std::pair<int, std::string>> numbered;
  for (int number = 1; std::getline(file, line); number++) {
    // getline removes only the newline. Left in place, the '\r' of a Windows line end would make a
    // blank line look filled and would show up in the warnings.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    // Only a '#' in the first column makes a comment; after a blank or an entry it is part of the
    // text. Skipped lines still advance the number, so warnings name the line as counted in the
    // file.
    if (line.empty() || line[0] == '#') {
      continue;
    }
    // No separator: an entry followed by another line needs its own comma.
    text += line;
    numbered.emplace_back(number, line);
  }
  checkLines(numbered);
  return text;
}

namespace {

// How many single-character edits make one word the other.
std::size_t editDistance(const std::string& a, const std::string& b) {
  // Levenshtein distance kept in one row: after round i, row[j] is the cost of turning the first i
  // characters of a into the first j of b. Before the first round that cost is j insertions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); j++) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= a.size(); i++) {
    // Holds the previous round's row[j - 1], which the inner loop has overwritten by the time it
    // is needed.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); j++) {
      const std::size_t above = row[j];
      // The cheapest of a deletion, an insertion and a replacement, the last free when the
      // characters match. For "ab" and "b" the row goes from 0 1 to 1 1 and then to 2 1, so the
      // distance is 1.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// What the parse would take otherwise than the writer meant, line by line;
// the parse itself stays as it is.
void Config::checkLines(const std::vector<std::pair<int, std::string>>& lines) const {
  const auto known = [](const std::string& key) {
    for (const Setting& setting : table()) {
      if (key == setting.key) {
        return true;
      }
    }
    return false;
  };
  for (std::size_t i = 0; i < lines.size(); i++) {
    const auto& [number, line] = lines[i];
    // Blanks and commas are treated just as parse treats them, so the pieces checked here match
    // the entries of a line that ends in its comma.
    const std::string compact = compacted(line);
    for (const std::string& piece : tokens(compact, ',')) {
      // Without a colon, find returns npos and substr takes the whole piece, so a bare word is
      // checked as a key too.
      const std::string key = piece.substr(0, piece.find(':'));
      if (key.empty() || known(key)) {
        continue;
      }
      std::string nearest;
      // The largest size_t, so the first key compared always replaces it. The strict comparison
      // below keeps the earlier table key on a tie.
      std::size_t nearest_distance = std::string::npos;
      for (const Setting& setting : table()) {
        if (const std::size_t d = editDistance(key, setting.key); d < nearest_distance) {
          nearest = setting.key;
          nearest_distance = d;
        }
      }
      m_problems.push_back("Config::readConfig(): Warning! Line " + std::to_string(number) + ": unknown key '" +
                           key + "' (the nearest known key is '" + nearest + "'): ignored.");
    }
    // "grid_width:20" followed by "grid_height:8" joins to "grid_width:20grid_height:8", which
    // splits into the key "grid_width" and the value "20grid_height"; the width becomes 20 and the
    // height keeps what it had. The next line here is the next one with an entry, since blank
    // lines and comments were left out.
    if (i + 1 < lines.size() && !compact.empty() && compact.back() != ',' && compact.find(':') != std::string::npos) {
      const std::string next = compacted(lines[i + 1].second);
      const std::string swallowed = next.substr(0, next.find_first_of(":,"));
      // Only a known key counts as swallowed, so a value carried over to the next line draws no
      // comma warning.
      if (!swallowed.empty() && known(swallowed)) {
        m_problems.push_back("Config::readConfig(): Warning! Line " + std::to_string(number) + ": '" + line +
                             "' has no comma at its end, so line " + std::to_string(lines[i + 1].first) +
                             "'s key '" + swallowed + "' is read as part of its value.");
      }
    }
  }
}

const std::vector<std::string>& Config::getProblems() const { return m_problems; }

// The entries of a configuration text in order: blanks removed, split at
// commas and then at colons. A piece of colons only ends the parsing.
std::vector<Config::Entry> Config::parse(const std::string& text) {
  const LogManager& log = LogManager::getInstance();
  std::vector<Entry> entries;
  try {
    for (const std::string& piece : tokens(compacted(text), ',')) {
      const std::vector<std::string> parts = tokens(piece, ':');
      if (parts.empty()) {
        break;
      }
      // Parts after the second are dropped: "replay:a:b" yields the value "a". A key alone gets an
      // empty value, which loadConfig treats as absent.
      entries.push_back(Entry{parts[0], parts.size() > 1 ? parts[1] : std::string()});
      log.writeLog(LOG_TRACE, "\tkey %s, val %s", entries.back().key.c_str(), entries.back().val.c_str());
    }
  } catch (const std::bad_alloc&) {
    log.writeLog("match(): Unable to call strdup()!");
    // Drops what was read so far, so that running out of memory yields no entries and not a part
    // of them.
    entries.clear();
  }
  return entries;
}

// The first entry of the key wins.
std::string Config::valueOf(const std::vector<Entry>& entries, const std::string& key) {
  for (const Entry& entry : entries) {
    if (entry.key == key) {
      // An empty value is returned as well, so in "stats:,stats:true" the first entry hides the
      // second.
      return entry.val;
    }
  }
  return "";
}

std::string Config::match(const std::string& text, const std::string& key) const {
  LogManager::getInstance().writeLog(LOG_TRACE, "match(\"%s\", \"%s\")", text.c_str(), key.c_str());
  // Parses the whole text on each call; loadConfig parses once and asks valueOf for each key.
  return valueOf(parse(text), key);
}

namespace {

// How the table's settings take a value and show theirs.
template <auto Member>
void takeInt(Config& config, const std::string& value) {
  // The member pointer is a template argument, so each instance is an ordinary function that fits
  // the table's function pointers. Nothing is refused here: text without a leading number stores
  // 0.
  config.*Member = toInt(value);
}
template <auto Member>
void takeBool(Config& config, const std::string& value) {
  // Only the exact word turns the setting on; "True", "1" and "yes" store false and do not keep
  // the earlier value.
  config.*Member = value == "true";
}
template <auto Member>
void takeString(Config& config, const std::string& value) {
  config.*Member = value;
}
template <auto Member>
std::string showInt(const Config& config) {
  return std::to_string(config.*Member);
}
template <auto Member>
std::string showBool(const Config& config) {
  return config.*Member ? "true" : "false";
}
template <auto Member>
std::string showString(const Config& config) {
  return config.*Member;
}

// A setting that is one of a few words; any other is refused with them all
// named ("a, b or c").
void takeOneOf(std::string& setting, const std::string& value, const char* name,
               std::initializer_list<const char*> words) {
  if (std::find(words.begin(), words.end(), value) != words.end()) {
    setting = value;
    return;
  }
  std::string named;
  // Counts the words still to come, which picks the separator: with four words it is 3, 2, 1 and 0
  // after each, giving "a, b, c or d".
  std::size_t left = words.size();
  for (const char* word : words) {
    named += word;
    left--;
    named += left > 1 ? ", " : left == 1 ? " or " : "";
  }
  LogManager::getInstance().writeLog("loadConfig(): Unsupported %s '%s': %s.", name, value.c_str(), named.c_str());
}

}  // namespace

// Every setting: its key, how a value is taken (refusals logged), how the
// current one is shown, and the environment variable that wins over the file.
// Taken in this order.
std::span<const Config::Setting> Config::table() {
  using C = Config;
  // Built once and kept for the whole run, so the returned span stays valid. As table() is a
  // member it may name the private fields, and its lambdas must capture nothing to convert to
  // function pointers.
  static const Setting SETTINGS[] = {
      {"frame_time", takeInt<&C::m_frame_time>, showInt<&C::m_frame_time>, nullptr},
      {"font_scale",
       [](Config& config, const std::string& value) {
         // Glyph sizes come from it: nothing that is not a number of sense.
         const double scale = std::strtod(value.c_str(), nullptr);
         // strtod accepts "nan" and "inf", which isfinite turns away. The range is checked on the
         // double, so a number too large for a float never reaches the cast.
         if (std::isfinite(scale) && scale >= 0.0 && scale <= MAX_FONT_SCALE) {
           config.m_font_scale = static_cast<float>(scale);
         } else {
           LogManager::getInstance().writeLog("loadConfig(): Unsupported font scale '%s'", value.c_str());
         }
       },
       [](const Config& config) {
         char scale[32];
         // Trailing zeros are left out, so 2.0 shows as "2"; with six significant digits at most,
         // the text fits the buffer easily.
         std::snprintf(scale, sizeof(scale), "%g", static_cast<double>(config.m_font_scale));
         return std::string(scale);
       },
       nullptr},
      {"window_horizontal_pixels", takeInt<&C::m_window_horizontal_pixels>,
       showInt<&C::m_window_horizontal_pixels>, nullptr},
      {"window_vertical_pixels", takeInt<&C::m_window_vertical_pixels>, showInt<&C::m_window_vertical_pixels>,
       nullptr},
      {"window_horizontal_chars", takeInt<&C::m_window_horizontal_chars>,
       showInt<&C::m_window_horizontal_chars>, nullptr},
      {"window_vertical_chars", takeInt<&C::m_window_vertical_chars>, showInt<&C::m_window_vertical_chars>,
       nullptr},
      {"window_background_color",
       [](Config& config, const std::string& value) {
         const int color = colorFromKeyword(value);
         // Only a negative result is a refusal; 0 has to pass, being BLACK.
         if (color < 0) {
           LogManager::getInstance().writeLog("loadConfig(): Unsupported window color '%s'", value.c_str());
         } else {
           config.m_window_background_color = static_cast<Color>(color);
         }
       },
       [](const Config& config) { return colorKeyword(config.m_window_background_color); }, nullptr},
      {"window_style",
       [](Config& config, const std::string& value) {
         // toInt gives 0 for text without a number, so 0 marks a refusal and a style with no bits
         // has to be written "none". Thus "7" stores 7 and "none" stores 0, while "0" is refused
         // and logged.
         const int style = value == "none" ? 0 : toInt(value);
         if (value != "none" && style == 0) {
           LogManager::getInstance().writeLog("loadConfig(): Unsupported window style '%s'", value.c_str());
         } else {
           config.m_window_style = style;
         }
       },
       showInt<&C::m_window_style>, nullptr},
      {"window_state",
       [](Config& config, const std::string& value) {
         if (value == "fullscreen") {
           config.m_window_state = 1;
         } else if (value == "default") {
           config.m_window_state = 0;
         } else {
           LogManager::getInstance().writeLog("loadConfig(): Unsupported window state '%s'", value.c_str());
         }
       },
       [](const Config& config) { return std::string(config.m_window_state != 0 ? "fullscreen" : "default"); },
       nullptr},
      {"window_title", takeString<&C::m_window_title>, showString<&C::m_window_title>, nullptr},
      {"show_mouse", takeBool<&C::m_show_mouse>, showBool<&C::m_show_mouse>, nullptr},
      // A replay runs headless and fast whatever the game's own file says.
      {"headless", takeBool<&C::m_headless>, showBool<&C::m_headless>, "ORBANE_HEADLESS"},
      {"font_file", takeString<&C::m_font_file>, showString<&C::m_font_file>, nullptr},
      {"logfile", takeString<&C::m_logfile>, showString<&C::m_logfile>, nullptr},
      {"random_seed", takeInt<&C::m_random_seed>, showInt<&C::m_random_seed>, nullptr},
      {"networking", takeBool<&C::m_networking>, showBool<&C::m_networking>, nullptr},
      {"grid_width", takeInt<&C::m_grid_width>, showInt<&C::m_grid_width>, nullptr},
      {"grid_height", takeInt<&C::m_grid_height>, showInt<&C::m_grid_height>, nullptr},
      {"quadtree_depth", takeInt<&C::m_quadtree_depth>, showInt<&C::m_quadtree_depth>, nullptr},
      {"quadtree_threshold", takeInt<&C::m_quadtree_threshold>, showInt<&C::m_quadtree_threshold>, nullptr},
      {"signals", takeBool<&C::m_signals>, showBool<&C::m_signals>, nullptr},
      // The environment wins over the file, as "ORBANE_LOG" does for the log file.
      {"log_level", takeInt<&C::m_log_level>, showInt<&C::m_log_level>, "ORBANE_LOG_LEVEL"},
      // Where a run is recorded or replayed is no setting of the run: not shown.
      {"record", takeString<&C::m_record_file>, nullptr, "ORBANE_RECORD"},
      {"replay", takeString<&C::m_replay_file>, nullptr, "ORBANE_REPLAY"},
      {"real_time", takeBool<&C::m_real_time>, showBool<&C::m_real_time>, "ORBANE_REAL_TIME"},
      {"reload_sprites", takeBool<&C::m_reload_sprites>, showBool<&C::m_reload_sprites>, nullptr},
      {"stats", takeBool<&C::m_stats>, showBool<&C::m_stats>, nullptr},
      {"stats_corner",
       [](Config& config, const std::string& value) {
         takeOneOf(config.m_stats_corner, value, "stats_corner",
                   {STATS_TOP_LEFT, STATS_TOP_RIGHT, STATS_BOTTOM_LEFT, STATS_BOTTOM_RIGHT});
       },
       showString<&C::m_stats_corner>, nullptr},
      // Where the game is shown is no setting of the run: not shown, and a
      // replay runs the same in either.
      {"display",
       [](Config& config, const std::string& value) {
         takeOneOf(config.m_display, value, "display", {DISPLAY_WINDOW, DISPLAY_TERMINAL});
       },
       nullptr, "ORBANE_DISPLAY"},
      // Nor is how the grid fills the window.
      {"scaling",
       [](Config& config, const std::string& value) {
         takeOneOf(config.m_scaling, value, "scaling", {SCALING_FIT, SCALING_INTEGER});
       },
       nullptr, nullptr},
  };
  return SETTINGS;
}

void Config::loadConfig(std::string text) {
  if (text.empty()) {
    text = readConfig();
  }
  m_config_text = text;
  LogManager::getInstance().writeLog(LOG_TRACE, "loadConfig(\"%s\")", m_config_text.c_str());
  const std::vector<Entry> entries = parse(m_config_text);
  // A key that is absent or has no value keeps what it had.
  for (const Setting& setting : table()) {
    // The text's value goes in before the environment's, so the later one wins: with
    // "headless:false" and ORBANE_HEADLESS set to "true", the field ends up true.
    if (const std::string value = valueOf(entries, setting.key); !value.empty()) {
      setting.take(*this, value);
    }
    if (setting.environment != nullptr) {
      // A variable set to nothing counts as unset. Its value goes through the same take function,
      // so a refused one leaves the text's value standing; it is passed on as it is, with its
      // blanks.
      if (const char* p_value = std::getenv(setting.environment); p_value != nullptr && *p_value != '\0') {
        setting.take(*this, p_value);
      }
    }
  }
}

std::vector<std::pair<std::string, std::string>> Config::settings() const {
  std::vector<std::pair<std::string, std::string>> shown;
  for (const Setting& setting : table()) {
    // Rows without a show function are left out; the rest come in table order.
    if (setting.show != nullptr) {
      shown.emplace_back(setting.key, setting.show(*this));
    }
  }
  return shown;
}

// Prints a fixed list and does not walk table(), so a new setting appears here only when it gets a
// line of its own.
void Config::writeSettings() const {
  const LogManager& log = LogManager::getInstance();
  const std::string rule(35, '-');
  log.writeLog(LOG_NOTICE, "%s", rule.c_str());
  log.writeLog(LOG_NOTICE, "Orbane configuration:");
  log.writeLog(LOG_NOTICE, "  Window horizontal pixels: %d", m_window_horizontal_pixels);
  log.writeLog(LOG_NOTICE, "  Window vertical pixels: %d", m_window_vertical_pixels);
  log.writeLog(LOG_NOTICE, "  Window horizontal characters: %d", m_window_horizontal_chars);
  log.writeLog(LOG_NOTICE, "  Window vertical characters: %d", m_window_vertical_chars);
  log.writeLog(LOG_NOTICE, "  Window background color: %d", static_cast<int>(m_window_background_color));
  log.writeLog(LOG_NOTICE, "  Frame time: %d", m_frame_time);
  log.writeLog(LOG_NOTICE, "  Window style: %d", m_window_style);
  log.writeLog(LOG_NOTICE, "  Window state: %s", m_window_state != 0 ? "fullscreen" : "default");
  log.writeLog(LOG_NOTICE, "  Window title: %s", m_window_title.c_str());
  log.writeLog(LOG_NOTICE, "  Show mouse: %s", boolToText(m_show_mouse));
  log.writeLog(LOG_NOTICE, "  Headless: %s", boolToText(m_headless));
  log.writeLog(LOG_NOTICE, "  Font file: %s", m_font_file.c_str());
  log.writeLog(LOG_NOTICE, "  Log file: %s", m_logfile.c_str());
  log.writeLog(LOG_NOTICE, "  Random seed: %d", m_random_seed);
  log.writeLog(LOG_NOTICE, "  Networking: %s", boolToText(m_networking));
  log.writeLog(LOG_NOTICE, "  Scene graph: grid");
  log.writeLog(LOG_NOTICE, "  Grid width: %d", m_grid_width);
  log.writeLog(LOG_NOTICE, "  Grid height: %d", m_grid_height);
  log.writeLog(LOG_NOTICE, "%s", rule.c_str());
}

}  // namespace ob
