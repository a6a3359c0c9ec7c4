#pragma once

#include <istream>
#include <list>
#include <memory>
#include <string>

#include "display/Frame.h"

namespace ob {

class Sprite;

/// Reads the two sprite file formats line by line, reporting every error with
/// its line number. Files are outside input: whatever they hold, the reader
/// refuses them cleanly and reserves no more than they contain.
class SpriteReader {
 public:
  SpriteReader();

  /// The next line read is line 1.
  void resetLine();
  /// The line number the messages use.
  long long getCurrentLine() const;

  /// One line without its line end; empty (with a message once the stream has
  /// run dry) when there is none.
  std::string getLine(std::istream& stream, bool count);
  /// The lines of a tagged section, or an empty list on failure.
  std::list<std::string> readData(std::istream& stream, const std::string& name);
  /// The value of the lines that begin with the keyword (the last one wins),
  /// removing them; -1 or "" when none does.
  int matchLineInt(std::list<std::string>& lines, const std::string& keyword);
  /// See matchLineInt.
  std::string matchLineStr(std::list<std::string>& lines, const std::string& keyword);
  /// Takes one frame and its "end" line off the front; the empty frame on
  /// failure. `first_line` is the file's line of the frame's first row.
  Frame extractFrame(std::list<std::string>& lines, int width, int height, long long first_line);

  /// A new sprite owned by the caller, or nullptr.
  Sprite* loadRobustSprite(std::istream& stream);
  /// See loadRobustSprite.
  Sprite* loadSimpleSprite(std::istream& stream);

 private:
  // What a file says of its sprite, in either format.
  struct Settings;
  // The robust format's header, with what its messages quote.
  struct Header;

  // The lines of a tagged section into `lines`; false, with a message, when
  // the section is not there whole. An empty section is read.
  bool readSection(std::istream& stream, const std::string& name, std::list<std::string>& lines);
  bool readRobustHeader(std::istream& stream, Header& header);
  bool takeRobustFrames(std::list<std::string>& body, const Settings& settings, long long header_end,
                        Sprite& sprite);
  bool readRobustFooter(std::istream& stream);
  bool readSimpleHeader(std::istream& stream, Settings& settings);
  Frame readSimpleFrame(std::istream& stream, const Settings& settings, int number);
  bool atSimpleEnd(std::istream& stream);
  // The steps both formats build with: a sprite of the settings, then each
  // frame as it is read.
  static std::unique_ptr<Sprite> newSprite(const Settings& settings);
  static bool addFrame(Sprite& sprite, const Frame& frame);

  long long m_current_line;
};

}  // namespace ob
