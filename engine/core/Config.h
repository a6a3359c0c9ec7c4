#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>

namespace ob {

// The ground needs no display header: the colour's values are display's
// (display/Color.h).
enum Color : std::int32_t;

/// `display`: a window of its own.
inline constexpr const char* DISPLAY_WINDOW = "window";
/// `display`: the text terminal the game started from.
inline constexpr const char* DISPLAY_TERMINAL = "terminal";
/// `scaling`: the grid fills as much of the window as keeps its proportions.
inline constexpr const char* SCALING_FIT = "fit";
/// `scaling`: the grid is scaled by a whole number, so pixel fonts stay crisp.
inline constexpr const char* SCALING_INTEGER = "integer";

/// `stats_corner`: where the statistics overlay shows.
inline constexpr const char* STATS_TOP_LEFT = "top-left";
/// `stats_corner`.
inline constexpr const char* STATS_TOP_RIGHT = "top-right";
/// `stats_corner`.
inline constexpr const char* STATS_BOTTOM_LEFT = "bottom-left";
/// `stats_corner`.
inline constexpr const char* STATS_BOTTOM_RIGHT = "bottom-right";

/// The largest `font_scale` taken: a hundred times a cell.
inline constexpr double MAX_FONT_SCALE = 100.0;

/// The engine's settings, each with a built-in default. Loaded once at
/// start-up from a text of comma-separated "key:value" entries.
class Config {
 public:
  /// The one settings holder.
  static Config& getInstance() {
    static Config config;
    return config;
  }

  Config(const Config&) = delete;
  Config& operator=(const Config&) = delete;

  /// An empty text is replaced by the configuration file's contents.
  void loadConfig(std::string text = "");
  /// The configuration file ("ORBANE_CONFIG", else "ob-config.txt") as one text.
  std::string readConfig() const;
  /// The value of the first entry with this key, or an empty string.
  std::string match(const std::string& text, const std::string& key) const;
  /// The settings print-out for the log.
  void writeSettings() const;
  /// What looked wrong in the configuration file read last (a line whose
  /// value runs on into the next line's key for want of a comma, a key the
  /// engine does not know, a file named but missing), one warning each,
  /// naming the line. The file is read before the log opens: the game
  /// manager writes them once it has.
  [[nodiscard]] const std::vector<std::string>& getProblems() const;

  /// The text last loaded.
  std::string getConfigText() const { return m_config_text; }
  /// Window width in pixels (`window_horizontal_pixels`, 1024; 0: the desktop's).
  int getWindowHorizontalPixels() const { return m_window_horizontal_pixels; }
  /// Window height in pixels (`window_vertical_pixels`, 768; 0: the desktop's).
  int getWindowVerticalPixels() const { return m_window_vertical_pixels; }
  /// Cells across, also the world's width (`window_horizontal_chars`, 80).
  int getWindowHorizontalChars() const { return m_window_horizontal_chars; }
  /// Cells down, also the world's height (`window_vertical_chars`, 24).
  int getWindowVerticalChars() const { return m_window_vertical_chars; }
  /// SFML style bits: 1 title bar, 2 resizable, 4 close button (`window_style`, 5).
  int getWindowStyle() const { return m_window_style; }
  /// 0 windowed, 1 fullscreen (`window_state`).
  int getWindowState() const { return m_window_state; }
  /// What the window is cleared to (`window_background_color`, black).
  Color getWindowBackgroundColor() const { return m_window_background_color; }
  /// Milliseconds per game-loop step (`frame_time`, 33).
  int getFrameTime() const { return m_frame_time; }
  /// Glyph size as a multiple of the smaller cell side (`font_scale`, 2.0).
  float getFontScale() const { return m_font_scale; }
  /// The window's title (`window_title`, "Orbane").
  std::string getWindowTitle() const { return m_window_title; }
  /// Whether the pointer shows over the window (`show_mouse`, false).
  bool getShowMouse() const { return m_show_mouse; }
  /// No window and no input (`headless`, false).
  bool getHeadless() const { return m_headless; }
  /// The font drawn with (`font_file`, "ob-font.ttf").
  std::string getFontFile() const { return m_font_file; }
  /// The log file, unless "ORBANE_LOG" names another (`logfile`, "orbane.log").
  std::string getLogFile() const { return m_logfile; }
  /// The random seed: 0 from the clock, -1 unseeded (`random_seed`, 0).
  int getRandomSeed() const { return m_random_seed; }
  /// Whether the network manager starts and is polled (`networking`, true).
  bool getNetworking() const { return m_networking; }
  /// Read but unused (`quadtree_threshold`, 1).
  int getQuadtreeThreshold() const { return m_quadtree_threshold; }
  /// Read but unused (`quadtree_depth`, 10).
  int getQuadtreeDepth() const { return m_quadtree_depth; }
  /// Collision grid cell width in cells (`grid_width`, 20).
  int getGridWidth() const { return m_grid_width; }
  /// Collision grid cell height in cells (`grid_height`, 8).
  int getGridHeight() const { return m_grid_height; }
  /// Read but unused (`signals`, true).
  bool getSignals() const { return m_signals; }
  /// The log level: `log_level`, or "ORBANE_LOG_LEVEL" when set (0).
  int getLogLevel() const { return m_log_level; }
  /// Where to record the run: `record`, or "ORBANE_RECORD" when set; "" for none.
  std::string getRecordFile() const { return m_record_file; }
  /// The recording to replay: `replay`, or "ORBANE_REPLAY" when set; "" for none.
  std::string getReplayFile() const { return m_replay_file; }
  /// Whether the game loop sleeps to the end of each frame (`real_time`,
  /// true); false runs steps one after the other, for fast replays.
  bool getRealTime() const { return m_real_time; }
  /// Whether sprite files changed on disk are read again as the game runs
  /// (`reload_sprites`, false).
  bool getReloadSprites() const { return m_reload_sprites; }
  /// Whether the statistics overlay shows from the start (`stats`, false).
  bool getStats() const { return m_stats; }
  /// The view's corner the overlay shows in (`stats_corner`): STATS_TOP_LEFT,
  /// the default, STATS_TOP_RIGHT, STATS_BOTTOM_LEFT or STATS_BOTTOM_RIGHT.
  const std::string& getStatsCorner() const { return m_stats_corner; }
  /// Where the game is shown (`display`, or ORBANE_DISPLAY): DISPLAY_WINDOW,
  /// the default, or DISPLAY_TERMINAL, the terminal it was started from.
  /// Headless, it is shown nowhere.
  const std::string& getDisplay() const { return m_display; }
  /// How the grid fills a window of another size (`scaling`): SCALING_FIT,
  /// the default, or SCALING_INTEGER, a whole-number scale with the rest
  /// letterboxed (a window smaller than the grid still fits it).
  const std::string& getScaling() const { return m_scaling; }
  /// Every setting of the run, by its key, as text; where the run is
  /// recorded or replayed from is not among them.
  std::vector<std::pair<std::string, std::string>> settings() const;

 private:
  Config();

  struct Entry {
    std::string key;
    std::string val;
  };
  static std::vector<Entry> parse(const std::string& text);
  void checkLines(const std::vector<std::pair<int, std::string>>& lines) const;
  static std::string valueOf(const std::vector<Entry>& entries, const std::string& key);

  // One setting of the table that drives reading and showing them.
  struct Setting {
    const char* key;
    void (*take)(Config& config, const std::string& value);
    std::string (*show)(const Config& config);  // nullptr: not among settings()
    const char* environment;  // wins over the file when set; nullptr: none
  };
  static std::span<const Setting> table();

  int m_window_horizontal_pixels = 1024;
  int m_window_vertical_pixels = 768;
  int m_window_horizontal_chars = 80;
  int m_window_vertical_chars = 24;
  int m_window_style = 5;
  int m_window_state = 0;
  Color m_window_background_color{};  // BLACK, whose value is 0: the enum is only declared here
  int m_frame_time = 33;
  float m_font_scale = 2.0f;
  std::string m_window_title = "Orbane";
  bool m_show_mouse = false;
  bool m_headless = false;
  std::string m_font_file = "ob-font.ttf";
  std::string m_logfile = "orbane.log";
  int m_random_seed = 0;
  bool m_networking = true;
  int m_quadtree_threshold = 1;
  int m_quadtree_depth = 10;
  int m_grid_width = 20;
  int m_grid_height = 8;
  bool m_signals = true;
  int m_log_level = 0;
  std::string m_record_file;
  std::string m_replay_file;
  bool m_real_time = true;
  bool m_reload_sprites = false;
  bool m_stats = false;
  std::string m_stats_corner = STATS_TOP_LEFT;
  std::string m_display = DISPLAY_WINDOW;
  std::string m_scaling = SCALING_FIT;
  std::string m_config_text;
  mutable std::vector<std::string> m_problems;
};

/// atoi without its undefined overflow: out-of-range values saturate.
int toInt(const std::string& text);

}  // namespace ob
