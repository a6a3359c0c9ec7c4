/*
 * Builds a Sprite from a text stream in one of two layouts: tagged HEADER, BODY and FOOTER
 * sections (robust), or bare lines in a fixed order (simple). The robust path reads a whole
 * section into a list and then takes entries out of it; the simple path checks each line as it
 * arrives. Both fill a Settings, create the sprite with newSprite and add frames with addFrame.
 * They share m_current_line, which the messages quote, so resetLine has to come before each new
 * stream. A refused file gives nullptr.
 */
#include "resources/SpriteReader.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/Config.h"
#include "core/LogManager.h"
#include "core/Utf8.h"
#include "display/Sprite.h"

namespace ob {

namespace {

// The colour words, after a refused colour; the formats' messages differ in
// the word before the last.
void logValidColors(const char* last_joiner) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog("  Valid colors are: black, red, green, yellow,");
  log.writeLog("                    blue, magenta, cyan %s white.", last_joiner);
}

// The simple format's numbers, one line each in this order, and what a
// message calls them.
struct NumberLine {
  const char* missing;
  const char* name;
  // The smallest value accepted; anything below it refuses the file.
  int lowest;
  bool quote_line;  // the message quotes the line rather than its number
};
constexpr NumberLine SIMPLE_NUMBERS[] = {
    {"\tMissing frames (an integer).", "Number of frames", 1, false},
    {"\tMissing width (an integer).", "Width", 1, true},
    {"\tMissing height (an integer).", "Height", 1, true},
    {"\tMissing slowdown (an integer).", "Slowdown", 0, true},
};

// The text after the keyword and its one separator character.
std::string valueAfter(const std::string& line, const std::string& keyword) {
  // For the keyword "frames", the line "frames 4" gives substr(7), which is "4". A line that is
  // the keyword alone gives an empty string; without the size test, substr would start past the
  // end and throw.
  return line.size() > keyword.size() ? line.substr(keyword.size() + 1) : std::string();
}

// Tests a prefix, not a whole word: "widths 3" also starts with "width". A line shorter than the
// keyword does not match.
bool startsWith(const std::string& line, const std::string& keyword) {
  return line.compare(0, keyword.size(), keyword) == 0;
}

// A row's width is its cells: a code point each, and a byte that is not
// UTF-8 a cell of its own, as it is drawn.
long long rowWidth(const std::string& row) { return static_cast<long long>(countUtf8(row)); }

// The line of the header that gave a keyword its value: the last one.
void logHeaderLine(const std::vector<std::string>& header_lines, long long first_line, const char* keyword) {
  for (std::size_t i = header_lines.size(); i-- > 0;) {
    if (startsWith(header_lines[i], keyword)) {
      LogManager::getInstance().writeLog("\tLine %lld: '%s'", first_line + static_cast<long long>(i),
                                         header_lines[i].c_str());
      return;
    }
  }
}

}  // namespace

SpriteReader::SpriteReader() : m_current_line(0) {}

void SpriteReader::resetLine() { m_current_line = 0; }

long long SpriteReader::getCurrentLine() const { return m_current_line; }

// Reads one line and drops the '\r' of a Windows line end, which would otherwise break the tag
// comparisons and add a cell to each row. A blank line and the end of the data both come back
// empty, and the callers in this class treat them alike.
std::string SpriteReader::getLine(std::istream& stream, bool count) {
  // Catches a stream that had already ended or failed, and leaves the line count alone. The read
  // that first reaches the end passes this test and returns what it got, perhaps nothing, without
  // a message.
  if (!stream.good()) {
    LogManager::getInstance().writeLog("getLine(): Error! Unexpected end of file.");
    return "";
  }
  std::string line;
  std::getline(stream, line);
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  if (count) {
    m_current_line++;
  }
  return line;
}

// An empty section and a failed one look the same to the caller here; readSection's result tells
// them apart.
std::list<std::string> SpriteReader::readData(std::istream& stream, const std::string& name) {
  std::list<std::string> lines;
  readSection(stream, name, lines);
  return lines;
}

// Appends the lines between the opening and closing tags to `lines` and leaves m_current_line on
// the closing tag's line, which the callers use to number what follows.
bool SpriteReader::readSection(std::istream& stream, const std::string& name, std::list<std::string>& lines) {
  const LogManager& log = LogManager::getInstance();
  const std::string open_tag = "<" + name + ">";
  const std::string close_tag = "</" + name + ">";

  std::string line = getLine(stream, true);
  // The whole line has to equal the tag, so surrounding spaces refuse the section, and so does a
  // blank line between two sections.
  if (line != open_tag) {
    log.writeLog("readData(): Error line %lld! Expected '%s', have '%s'.", m_current_line,
                 open_tag.c_str(), line.c_str());
    return false;
  }
  line = getLine(stream, false);
  // A blank line stops the loop just as the end of the data does, so no section can contain one.
  while (!line.empty()) {
    if (line == close_tag) {
      m_current_line++;
      return true;
    }
    lines.push_back(line);
    line = getLine(stream, true);
  }
  log.writeLog("readData(): Error! Stop at line %lld, never encountered '%s'.", m_current_line,
               close_tag.c_str());
  // Drops what was gathered, so that readData returns an empty list after a failure.
  lines.clear();
  return false;
}

// Goes through the whole list rather than stopping at the first match, so repeated keywords are
// all removed and what remains is truly unknown to the caller. Because -1 also stands for "not
// found", a line whose value is -1 cannot be told from a missing one by the result.
int SpriteReader::matchLineInt(std::list<std::string>& lines, const std::string& keyword) {
  int value = -1;
  for (auto it = lines.begin(); it != lines.end();) {
    if (!startsWith(*it, keyword)) {
      ++it;
      continue;
    }
    if (value != -1) {
      LogManager::getInstance().writeWarning(LOG_NOTICE, "matchLineInt(): Warning! '%s' matches multiple lines.",
                                         it->c_str());
    }
    value = toInt(valueAfter(*it, keyword));
    // erase returns the line after the removed one, which is why the loop head has no step:
    // advancing again would skip a line.
    it = lines.erase(it);
  }
  return value;
}

// Works like matchLineInt, with the empty string as "not found". A keyword without a value
// therefore also reads as missing, and draws no warning when a later line repeats it.
std::string SpriteReader::matchLineStr(std::list<std::string>& lines, const std::string& keyword) {
  std::string value;
  for (auto it = lines.begin(); it != lines.end();) {
    if (!startsWith(*it, keyword)) {
      ++it;
      continue;
    }
    if (!value.empty()) {
      LogManager::getInstance().writeWarning(LOG_NOTICE, "matchLineStr(): Warning! '%s' matches multiple lines.",
                                         it->c_str());
    }
    value = valueAfter(*it, keyword);
    it = lines.erase(it);
  }
  return value;
}

// Joins `height` rows into one string of glyphs with no separators, checking each row's width on
// the way. Lines are consumed as they are accepted, so after a failure the list is left partly
// used and the caller has to give up on the file.
Frame SpriteReader::extractFrame(std::list<std::string>& lines, int width, int height,
                                 long long first_line) {
  const LogManager& log = LogManager::getInstance();
  // The line before the frame's first row.
  long long line_number = first_line - 1;
  std::string glyphs;
  for (int row = 0; row < height; row++) {
    if (lines.empty()) {
      log.writeLog("\tError! Line %lld: No more frame data before 'end'.", line_number + 1);
      return Frame();
    }
    line_number++;
    const std::string line = lines.front();
    log.writeLog(LOG_RECORDS, "\tLine %2lld: '%s'", line_number, line.c_str());
    // Compares cells, not bytes: a row holding a two-byte character such as 'é' and two ASCII
    // letters is 4 bytes long but 3 wide. The joined glyphs can thus be longer than width times
    // height.
    if (rowWidth(line) != width) {
      log.writeLog("\tError! Line %lld: Line length is %d (frame width is %d).", line_number,
                   static_cast<int>(rowWidth(line)), width);
      log.writeLog("\tLine %lld: '%s'", line_number, line.c_str());
      return Frame();
    }
    glyphs += line;
    lines.pop_front();
  }
  if (lines.empty()) {
    log.writeLog("\tError! Line %lld: Missing 'end' after the frame's last row.", line_number + 1);
    return Frame();
  }
  // A frame with too many rows is caught here as well: its extra row stands where "end" is
  // expected.
  if (lines.front() != "end") {
    log.writeLog("\tError! Line %lld: Expected '%s'.", line_number + 1, "end");
    log.writeLog("\tLine %lld: '%s'", line_number + 1, lines.front().c_str());
    return Frame();
  }
  // With "end" gone, the front of the list is the next frame's first row.
  lines.pop_front();
  return Frame(width, height, glyphs);
}

// Filled by the header readers and passed on to newSprite. A transparency of 0 means that no
// character is transparent.
struct SpriteReader::Settings {
  int frames = 0;
  int width = 0;
  int height = 0;
  int slowdown = 0;
  Color color = WHITE;
  char transparency = 0;
};

// Keeps the colour words as text, because they are turned into colours only after the body has
// been read, when the list they came from is gone.
struct SpriteReader::Header {
  Settings settings;
  // The colour words, checked once the body is read; no background word:
  // the window's background colour.
  std::string color;
  std::string background;
  // The header's lines as the file has them, and the first one's number.
  std::vector<std::string> lines;
  long long first_line = 0;
};

// Creates the sprite without frames; the callers add those one by one. In the robust format
// settings.color is still the default white at this point, and loadRobustSprite sets the colour
// from the file afterwards.
std::unique_ptr<Sprite> SpriteReader::newSprite(const Settings& settings) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_MANAGERS, "\t      Frames: %d", settings.frames);
  log.writeLog(LOG_MANAGERS, "\t       Width: %d", settings.width);
  log.writeLog(LOG_MANAGERS, "\t      Height: %d", settings.height);
  log.writeLog(LOG_MANAGERS, "\t    Slowdown: %d", settings.slowdown);
  if (settings.transparency != 0) {
    log.writeLog(LOG_MANAGERS, "\tTransparency: '%c'", settings.transparency);
  } else {
    log.writeLog(LOG_MANAGERS, "\tTransparency: (none)");
  }
  auto p_sprite = std::make_unique<Sprite>(settings.frames);
  p_sprite->setWidth(settings.width);
  p_sprite->setHeight(settings.height);
  p_sprite->setSlowdown(settings.slowdown);
  p_sprite->setTransparency(settings.transparency);
  p_sprite->setColor(settings.color);
  return p_sprite;
}

// Turns pushFrame's -1 into false with a message; the caller then drops the whole sprite.
bool SpriteReader::addFrame(Sprite& sprite, const Frame& frame) {
  if (sprite.pushFrame(frame) == -1) {
    const LogManager& log = LogManager::getInstance();
    log.writeLog("SpriteReader::addFrame(): Error! Cannot add Frame.");
    log.writeLog("\tFramecount is %d, max is %d.", sprite.getFrameCount() + 1, sprite.getFrameCount());
    return false;
  }
  return true;
}

// Takes each known keyword out of the section's list, so that whatever is left is unknown and gets
// only a warning. The frame count, width and height must be present; the other entries may be left
// out.
bool SpriteReader::readRobustHeader(std::istream& stream, Header& header) {
  const LogManager& log = LogManager::getInstance();
  // The header's entries follow its opening tag line by line.
  header.first_line = m_current_line + 2;
  std::list<std::string> lines;
  if (!readSection(stream, "HEADER", lines)) {
    return false;
  }
  // Copied before any matching, since the matchLine methods erase from the list while error
  // messages still need the original lines and their positions.
  header.lines.assign(lines.begin(), lines.end());
  log.writeLog(LOG_RECORDS, "ResourceManager::loadRobustSprite(): After header, line number: '%lld'", m_current_line);

  Settings& settings = header.settings;
  // Runs parallel to `required`: entry i of one is stored through entry i of the other, so the two
  // change together.
  int* const sizes[] = {&settings.frames, &settings.width, &settings.height};
  const char* const required[] = {"frames", "width", "height"};
  for (std::size_t i = 0; i < std::size(required); i++) {
    *sizes[i] = matchLineInt(lines, required[i]);
    if (*sizes[i] == -1) {
      log.writeLog("RM::loadRobustSprite(): Error! Missing '%s' in header.", required[i]);
      return false;
    }
  }

  header.color = matchLineStr(lines, "color");
  header.background = matchLineStr(lines, "background");
  if (header.color.empty()) {
    log.writeWarning(LOG_MANAGERS, "RM::loadRobustSprite(): Warning! No '%s' in header.", "color");
    header.color = "default";
  }
  const std::string transparency = matchLineStr(lines, "transparency");
  // Accepts the character in double quotes: three characters with a quote at each end, such as
  // "#", give the middle one. Without quotes the first character counts, so ## gives '#'.
  const bool quoted = transparency.size() == 3 && transparency.front() == '"' && transparency.back() == '"';
  // A quoted space would pass the `quoted` test too; its own branch comes first so that the log
  // names the space in words.
  if (transparency == "\" \"") {
    log.writeLog(LOG_MANAGERS, "RM::loadRobustSprite(): transparency is 'space'");
    settings.transparency = ' ';
  } else if (quoted) {
    settings.transparency = transparency[1];
  } else if (!transparency.empty()) {
    settings.transparency = transparency[0];
  } else {
    log.writeLog(LOG_MANAGERS, "RM::loadRobustSprite(): Note! No '%s' in header.", "transparency");
  }
  // Has to be looked up before matchLineInt erases the line. Its -1 alone would not tell "slowdown
  // -1", which is an error, from a header without slowdown, which means 0.
  const bool has_slowdown =
      std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return startsWith(line, "slowdown"); });
  settings.slowdown = matchLineInt(lines, "slowdown");
  if (!has_slowdown) {
    log.writeLog(LOG_MANAGERS, "RM::loadRobustSprite(): Note! No '%s' in header.", "slowdown");
    settings.slowdown = 0;
  } else if (settings.slowdown < 0) {
    log.writeLog("RM::loadRobustSprite(): Error! Slowdown is %d: it counts steps, 0 or more.", settings.slowdown);
    logHeaderLine(header.lines, header.first_line, "slowdown");
    return false;
  }
  if (!lines.empty()) {
    log.writeWarning(LOG_NOTICE, "RM::loadRobustSprite(): Warning! Unused HEADER lines:");
    for (const std::string& line : lines) {
      log.writeLog(LOG_NOTICE, "\t'%s'", line.c_str());
    }
  }
  return true;
}

// Cuts the body into exactly settings.frames frames and adds them in file order. The body is a
// working copy that shrinks with each frame, so an empty list at the end proves that the header's
// count was right.
bool SpriteReader::takeRobustFrames(std::list<std::string>& body, const Settings& settings, long long header_end,
                                    Sprite& sprite) {
  const LogManager& log = LogManager::getInstance();
  for (int i = 0; i < settings.frames; i++) {
    // Past the header's closing tag and the body's opening one; each frame
    // is its rows and its "end".
    const long long first_line =
        header_end + 2 + static_cast<long long>(i) * (static_cast<long long>(settings.height) + 1);
    const Frame frame = extractFrame(body, settings.width, settings.height, first_line);
    // extractFrame reports failure as a frame without glyphs. A height of 0 reads no rows and so
    // is refused here too.
    if (frame.getGlyphs().empty()) {
      log.writeLog("RM::loadRobustSprite(): Error! No frame data to add.");
      return false;
    }
    if (!addFrame(sprite, frame)) {
      return false;
    }
  }
  // Lines left over mean that the body holds more than the header announced, which refuses the
  // file instead of being ignored.
  if (!body.empty()) {
    log.writeLog("RM::loadRobustSprite(): Error! Extra BODY:");
    for (const std::string& line : body) {
      log.writeLog("\tLine %lld: %s", m_current_line, line.c_str());
      m_current_line++;
    }
    return false;
  }
  return true;
}

// Requires a version entry with some text but neither compares nor keeps it; other entries only
// cause a warning.
bool SpriteReader::readRobustFooter(std::istream& stream) {
  const LogManager& log = LogManager::getInstance();
  std::list<std::string> footer;
  if (!readSection(stream, "FOOTER", footer)) {
    return false;
  }
  if (matchLineStr(footer, "version").empty()) {
    log.writeLog("RM::loadRobustSprite(): Error! Missing '%s' in FOOTER (line %lld).", "version", m_current_line);
    return false;
  }
  if (!footer.empty()) {
    log.writeWarning(LOG_NOTICE, "RM::loadRobustSprite(): Warning! Unused FOOTER lines:");
    for (const std::string& line : footer) {
      log.writeLog(LOG_NOTICE, "\t'%s'", line.c_str());
    }
  }
  return true;
}

// Reads the sections in file order, but creates the sprite and checks the colours between the body
// and the frames. A missing BODY is therefore reported before a bad colour word, and a bad colour
// before a bad frame.
Sprite* SpriteReader::loadRobustSprite(std::istream& stream) {
  const LogManager& log = LogManager::getInstance();
  Header header;
  if (!readRobustHeader(stream, header)) {
    return nullptr;
  }
  // Saved now, because reading the body moves m_current_line on to the body's closing tag, while
  // takeRobustFrames counts from the header's.
  const long long header_end = m_current_line;
  std::list<std::string> body;
  if (!readSection(stream, "BODY", body)) {
    return nullptr;
  }
  log.writeLog(LOG_RECORDS, "ResourceManager::loadRobustSprite(): After reading body: line number is '%lld'",
               m_current_line);

  std::unique_ptr<Sprite> p_sprite = newSprite(header.settings);
  // The colour words, each refused with its header line.
  const auto colorOf = [&](const std::string& word, const char* keyword, const char* what) {
    // "default" means white only for the "color" entry; as a background it goes through
    // colorFromKeyword like other words. The result stays an int so that a negative value can mean
    // "refused" before the cast to Color.
    const int color = word == "default" && std::string(keyword) == "color" ? WHITE : colorFromKeyword(word);
    if (color < 0) {
      log.writeLog("RM::loadRobustSprite(): Error! Unrecognized %s '%s'.", what, word.c_str());
      logHeaderLine(header.lines, header.first_line, keyword);
      logValidColors("and");
    }
    return color;
  };
  const int color = colorOf(header.color, "color", "color");
  if (color < 0) {
    return nullptr;
  }
  p_sprite->setColor(static_cast<Color>(color));
  log.writeLog(LOG_MANAGERS, "\t       Color: %s", colorToString(static_cast<Color>(color)).c_str());
  if (!header.background.empty()) {
    const int background = colorOf(header.background, "background", "background color");
    if (background < 0) {
      return nullptr;
    }
    p_sprite->setBackground(static_cast<Color>(background));
    log.writeLog(LOG_MANAGERS, "\t  Background: %s", colorToString(static_cast<Color>(background)).c_str());
  }

  // The frames come from the list already read, the footer from the stream. If the frames fail,
  // the footer is not read at all.
  if (!takeRobustFrames(body, header.settings, header_end, *p_sprite) || !readRobustFooter(stream)) {
    return nullptr;
  }
  // Ownership passes to the caller only here; the returns above let the unique_ptr delete the
  // unfinished sprite.
  return p_sprite.release();
}

// Expects five lines without keywords: frames, width, height, slowdown and colour. Their position
// alone gives them meaning, so the first bad line ends the reading.
bool SpriteReader::readSimpleHeader(std::istream& stream, Settings& settings) {
  const LogManager& log = LogManager::getInstance();
  // Reads one header line; empty means the file ended early.
  auto headerLine = [&](const char* missing) -> std::string {
    const std::string line = getLine(stream, true);
    // A blank line is reported as the end of the file too, since getLine returns the same for
    // both.
    if (line.empty()) {
      log.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
      log.writeLog("%s", missing);
    } else {
      log.writeLog(LOG_RECORDS, "\tLine %2lld: '%s'", m_current_line, line.c_str());
    }
    return line;
  };

  // In the order of SIMPLE_NUMBERS, which is the order of the lines in the file. The assertion
  // below compares only the lengths, so a swapped pair would still compile.
  int* const numbers[] = {&settings.frames, &settings.width, &settings.height, &settings.slowdown};
  static_assert(std::size(numbers) == std::size(SIMPLE_NUMBERS));
  for (std::size_t i = 0; i < std::size(SIMPLE_NUMBERS); i++) {
    const NumberLine& number = SIMPLE_NUMBERS[i];
    const std::string line = headerLine(number.missing);
    if (line.empty()) {
      return false;
    }
    *numbers[i] = toInt(line);
    if (*numbers[i] < number.lowest) {
      // A frame count of 0 is shown as the number, "Number of frames is 0.", and a width of 0 as
      // the text of its line, "Width is '0'."
      const std::string shown = number.quote_line ? "'" + line + "'" : std::to_string(*numbers[i]);
      log.writeLog("RM::loadSimpleSprite(): Error line %lld! %s is %s.", m_current_line, number.name, shown.c_str());
      return false;
    }
  }

  const std::string line = headerLine("\tMissing color (a string).");
  if (line.empty()) {
    return false;
  }
  const int color = colorFromKeyword(line);
  if (color < 0) {
    log.writeLog("RM::loadSimpleSprite(): Error line %lld! Unrecognized color '%s'.", m_current_line, line.c_str());
    logValidColors("or");
    return false;
  }
  settings.color = static_cast<Color>(color);
  return true;
}

// Reads a frame's rows straight from the stream. This format has no "end" line: the next frame
// begins on the line after the last row, so one row too few or too many shifts everything behind
// it.
Frame SpriteReader::readSimpleFrame(std::istream& stream, const Settings& settings, int number) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_IO, "RM::loadSimpleSprite(): Reading frame %d of %d.", number, settings.frames);
  std::string glyphs;
  for (int r = 1; r <= settings.height; r++) {
    const std::string row = getLine(stream, true);
    // A row has at least one cell, so a blank line cannot be a valid row. Blank cells have to be
    // written as spaces.
    if (row.empty()) {
      log.writeLog("RM::loadSimpleSprite(): Error! Unexpected end of file.");
      log.writeLog("\tReading frame %d of %d, row %d of %d.", number, settings.frames, r, settings.height);
      return Frame();
    }
    if (rowWidth(row) != settings.width) {
      log.writeLog("RM::loadSimpleSprite(): Error line %lld!", m_current_line);
      log.writeLog("\tLine %2lld: '%s'", m_current_line, row.c_str());
      log.writeLog("\tWidth is %d, expected %d.", static_cast<int>(rowWidth(row)), settings.width);
      return Frame();
    }
    log.writeLog(LOG_RECORDS, "\tLine %2lld: '%s'", m_current_line, row.c_str());
    glyphs += row;
  }
  return Frame(settings.width, settings.height, glyphs);
}

// Nothing but one empty last line may follow the frames.
bool SpriteReader::atSimpleEnd(std::istream& stream) {
  // Already set when the last row ended the file without a line break.
  if (stream.eof()) {
    return true;
  }
  std::string extra;
  std::getline(stream, extra);
  m_current_line++;
  // After a final line break getline finds nothing and sets eof, which is the one empty line
  // allowed. A second line break yields an empty line without eof and is refused.
  if (stream.eof() && extra.empty()) {
    return true;
  }
  // Removed only for the message, after the test above, so a last line holding nothing but '\r'
  // still counts as extra data.
  if (!extra.empty() && extra.back() == '\r') {
    extra.pop_back();
  }
  const LogManager& log = LogManager::getInstance();
  log.writeLog("RM::loadSimpleSprite(): Error line %lld!", m_current_line);
  log.writeLog("\tExtra file data: '%s'", extra.c_str());
  return false;
}

// Unlike the robust path, this one knows the colour before the sprite exists, so newSprite sets
// the final one.
Sprite* SpriteReader::loadSimpleSprite(std::istream& stream) {
  Settings settings;
  if (!readSimpleHeader(stream, settings)) {
    return nullptr;
  }
  LogManager::getInstance().writeLog(LOG_MANAGERS, "\t       Color: %s", colorToString(settings.color).c_str());
  std::unique_ptr<Sprite> p_sprite = newSprite(settings);
  for (int f = 1; f <= settings.frames; f++) {
    const Frame frame = readSimpleFrame(stream, settings, f);
    // The header ensured a width and height of at least 1, so a frame without glyphs can only be
    // one that readSimpleFrame refused.
    if (frame.getGlyphs().empty() || !addFrame(*p_sprite, frame)) {
      return nullptr;
    }
  }
  // Data after the last frame refuses the file even though its frames were all good; the sprite is
  // then deleted on return.
  return atSimpleEnd(stream) ? p_sprite.release() : nullptr;
}

}  // namespace ob
