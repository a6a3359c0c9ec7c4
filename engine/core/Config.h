#pragma once

#include <string>

#include "display/Color.h"

namespace ob {

/// The engine's settings, each with a built-in default. Loaded once at
/// start-up from a text of comma-separated "key:value" entries.
class Config {
 public:
  static Config& getInstance();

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

  std::string getConfigText() const;
  int getWindowHorizontalPixels() const;
  int getWindowVerticalPixels() const;
  int getWindowHorizontalChars() const;
  int getWindowVerticalChars() const;
  int getWindowStyle() const;
  int getWindowState() const;
  Color getWindowBackgroundColor() const;
  int getFrameTime() const;
  float getFontScale() const;
  std::string getWindowTitle() const;
  bool getShowMouse() const;
  bool getHeadless() const;
  std::string getFontFile() const;
  std::string getLogFile() const;
  int getRandomSeed() const;
  bool getNetworking() const;
  int getQuadtreeThreshold() const;
  int getQuadtreeDepth() const;
  int getGridWidth() const;
  int getGridHeight() const;
  bool getSignals() const;
  int getLogLevel() const;

 private:
  Config();

  int m_window_horizontal_pixels;
  int m_window_vertical_pixels;
  int m_window_horizontal_chars;
  int m_window_vertical_chars;
  int m_window_style;
  int m_window_state;
  Color m_window_background_color;
  int m_frame_time;
  float m_font_scale;
  std::string m_window_title;
  bool m_show_mouse;
  bool m_headless;
  std::string m_font_file;
  std::string m_logfile;
  int m_random_seed;
  bool m_networking;
  int m_quadtree_threshold;
  int m_quadtree_depth;
  int m_grid_width;
  int m_grid_height;
  bool m_signals;
  int m_log_level;
  std::string m_config_text;
};

/// atoi without its undefined overflow: out-of-range values saturate.
int toInt(const std::string& text);

}  // namespace ob
