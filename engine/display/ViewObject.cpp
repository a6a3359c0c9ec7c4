/*
 * Shows a label with an optional number at a fixed place on the screen, framed or plain. Setters
 * of recorded fields mark a value bit or an appearance bit in the modified mask; serialize writes
 * the fields under the wanted bits and then clears them, and deserialize fills the fields through
 * the same table after the base class has read its part. View events whose tag equals the label
 * change the number through eventHandler. getText builds the one string that draw both centres and
 * measures for its frame.
 */
#include "display/ViewObject.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/LogManager.h"
#include "core/Utf8.h"
#include "display/DisplayManager.h"
#include "events/EventView.h"
#include "network/Serialize.h"
#include "world/RecordField.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Indexed directly by location number, so the order must match ViewObjectLocation.
const char* const LOCATION_NAMES[] = {
    "top-left", "top-center", "top-right", "center-left", "center-center",
    "center-right", "bot-left", "bot-center", "bot-right",
};

// Where a location puts a view object, in view coordinates.
Vector locationPosition(int location, bool border) {
  const Box view = WorldManager::getInstance().getView();
  const float w = view.getHorizontal();
  const float h = view.getVertical();
  // Locations run row by row, three to a row: 5 is column 2 of row 1, center-right.
  const int column = location % 3;
  // The middle of each third of the width: 80 columns give about 13.3, 40 and 66.7.
  const float x = column == 0 ? w / 6.0f : column == 1 ? w * 3.0f / 6.0f : w * 5.0f / 6.0f;
  float y = 0;
  // A framed text stands a row further in at top and bottom, since draw puts dashes at y - 1 and y
  // + 1. With 24 rows, a framed bottom text is at 22 with dashes at 21 and 23; an unframed one is
  // at 23.
  switch (location / 3) {
    case 0:
      y = border ? 1.0f : 0.0f;
      break;
    case 1:
      y = border ? h * 0.5f : h * 0.5f - 1.0f;
      break;
    default:
      y = border ? h - 2.0f : h - 1.0f;
      break;
  }
  return Vector(x, y);
}

}  // namespace

std::string locationToString(int location) {
  return location >= TOP_LEFT && location <= BOTTOM_RIGHT ? LOCATION_NAMES[location] : "unknown";
}

ViewObject::ViewObject() : m_value(0), m_draw_value(true), m_border(true), m_color(WHITE), m_location(-1) {
  setSolidness(SPECTRAL);
  setAltitude(MAX_ALTITUDE);
  setType("ViewObject");
  setPosition(locationPosition(TOP_CENTER, true));
  // Assigned after setPosition, which resets the location to -1 when it moves the object.
  m_location = TOP_CENTER;
  markView(VIEW_APPEARANCE_BIT);
  m_draw_value = true;
  registerInterest(VIEW_EVENT);
  markView(VIEW_VALUE_BIT | VIEW_APPEARANCE_BIT);
}

ViewObject::~ViewObject() = default;

// Adds to the bits already set, so earlier changes stay pending until serialize clears them.
void ViewObject::markView(std::uint32_t bit) { setModified(getModified() | bit); }

int ViewObject::setPosition(const Vector& view_position) {
  if (view_position == getPosition()) {
    return 0;
  }
  m_location = -1;
  const int result = Object::setPosition(view_position);
  markView(VIEW_APPEARANCE_BIT);
  return result;
}

void ViewObject::setLocation(int location) {
  if (location < TOP_LEFT || location > BOTTOM_RIGHT) {
    LogManager::getInstance().writeLog(
        "ViewObject::setLocation(): Warning! Location out of range (%d). Ignored.", location);
    return;
  }
  // The order matters: setPosition drops the named location, so m_location is stored afterwards.
  // The mark below is also needed because setPosition marks nothing when the coordinates stay the
  // same.
  setPosition(locationPosition(location, m_border));
  m_location = location;
  markView(VIEW_APPEARANCE_BIT);
}

void ViewObject::setValue(int value) {
  // Setting the same value again marks nothing, so it adds nothing to the next record of changes.
  if (value != m_value) {
    m_value = value;
    markView(VIEW_VALUE_BIT);
  }
}

void ViewObject::setViewString(const std::string& view_string) {
  if (view_string != m_view_string) {
    m_view_string = view_string;
    markView(VIEW_APPEARANCE_BIT);
  }
}

void ViewObject::setBorder(bool border) {
  if (border != m_border) {
    m_border = border;
    markView(VIEW_APPEARANCE_BIT);
  }
  // Named places move by the border's row.
  if (m_location != -1) {
    // The location is passed by value, so setPosition resetting m_location on the way does no
    // harm. Removing the border at the bottom of a 24-row view moves the text from row 22 to 23.
    setLocation(m_location);
  }
}

void ViewObject::setColor(Color color) {
  if (color != m_color) {
    m_color = color;
    markView(VIEW_APPEARANCE_BIT);
  }
}

void ViewObject::setDrawValue(bool draw_value) {
  if (draw_value != m_draw_value) {
    m_draw_value = draw_value;
    markView(VIEW_APPEARANCE_BIT);
  }
}

// The enum's fixed underlying type lets -1 be returned although no enumerator names it.
ViewObjectLocation ViewObject::getLocation() const { return static_cast<ViewObjectLocation>(m_location); }
bool ViewObject::getDrawValue() const { return m_draw_value; }
int ViewObject::getValue() const { return m_value; }
bool ViewObject::getBorder() const { return m_border; }
Color ViewObject::getColor() const { return m_color; }
std::string ViewObject::getViewString() const { return m_view_string; }

int ViewObject::eventHandler(const Event* p_event) {
  if (p_event->getType() != VIEW_EVENT) {
    return Object::eventHandler(p_event);
  }
  const auto* p_view = dynamic_cast<const EventView*>(p_event);
  // The type is only a string, so the cast also catches an event that bears the name without being
  // an EventView.
  if (p_view == nullptr || p_view->getTag() != m_view_string) {
    return 0;
  }
  // Added wide and kept in range: a record may have set any value.
  const std::int64_t sum = std::int64_t{m_value} + p_view->getValue();
  // A delta adds to the value and anything else replaces it: from 10, a 5 gives 15 or 5. At
  // INT_MAX, a delta of 1 leaves INT_MAX.
  setValue(p_view->getDelta() ? static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX))
                              : p_view->getValue());
  return 1;
}

// The border's padding spaces are part of the text: "Points" with 5 gives " Points 5 ", ten
// characters, or "Points 5" unframed.
std::string ViewObject::getText() const {
  const std::string value = std::to_string(m_value);
  if (m_border) {
    return m_draw_value ? " " + m_view_string + " " + value + " " : " " + m_view_string + " ";
  }
  return m_draw_value ? m_view_string + " " + value : m_view_string;
}

bool ViewObject::isFixedToView() const { return true; }

void ViewObject::setBackgroundColor(std::optional<Color> background) { m_background = background; }

std::optional<Color> ViewObject::getBackgroundColor() const { return m_background; }

int ViewObject::draw() {
  const DisplayManager& display = DisplayManager::getInstance();
  const std::string text = getText();
  // Converted at each draw, so the text keeps its screen place while the view moves.
  const Vector position = viewToWorld(getPosition());
  const float x = position.getX();
  const float y = position.getY();

  const auto line = [&](const Vector& at, const std::string& cells) {
    return m_background ? display.drawText(at, cells, ALIGN_CENTER, m_color, *m_background)
                        : display.drawText(at, cells, ALIGN_CENTER, m_color);
  };
  int result = line(position, text);
  if (m_border) {
    // Counts characters rather than bytes, so a label with multibyte letters doesn't get too many
    // dashes.
    const int n = static_cast<int>(countUtf8(text));
    const std::string dashes(static_cast<std::size_t>(n), '-');
    result += line(Vector(x, y - 1), dashes);
    result += line(Vector(x, y + 1), dashes);
    // With x = 40 and n = 10 the bars stand at 34 and 45, leaving the ten columns 35 to 44 for the
    // text.
    const float left = x - static_cast<float>(n / 2) - 1.0f;
    for (const float column : {left, left + static_cast<float>(n) + 1.0f}) {
      result += m_background ? display.drawCell(Vector(column, y), U'|', m_color, *m_background)
                             : display.drawCharacter(Vector(column, y), '|', m_color, 0.0f);
    }
  }
  return result;
}

// The view object's attributes, in the order records hold them after the
// object's; its appearance is five values under one bit.
std::span<const ViewObject::Field> ViewObject::recordFields() {
  using V = ViewObject;
  // Border precedes location, so in a record read in this order setLocation already works with the
  // new border.
  static constexpr Field FIELDS[] = {
      recordField<V, &V::m_value, &V::setValue>(VIEW_VALUE_BIT, "VALUE"),
      recordField<V, &V::m_view_string, &V::setViewString>(VIEW_APPEARANCE_BIT, "VIEW_STRING"),
      recordField<V, &V::m_border, &V::setBorder>(VIEW_APPEARANCE_BIT, "BORDER"),
      recordField<V, &V::m_color, &V::setColor, colorToString>(VIEW_APPEARANCE_BIT, "COLOR"),
      recordField<V, &V::m_location, &V::setLocation, locationToString>(VIEW_APPEARANCE_BIT, "LOCATION"),
      recordField<V, &V::m_draw_value, &V::setDrawValue>(VIEW_APPEARANCE_BIT, "DRAW_VALUE"),
  };
  static_assert(recordBits<V>(FIELDS) == (VIEW_VALUE_BIT | VIEW_APPEARANCE_BIT), "every view attribute has rows");
  return FIELDS;
}

int ViewObject::serialize(std::iostream& stream, std::uint32_t attr) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_RECORDS, "ViewObject::serialize(): serializing attributes");
  log.writeLog(LOG_RECORDS, "ViewObject::serialize(): attr is %u, modified is %u (%s)", attr, getModified(),
               boolToText(isModified()));
  // Taken before Object::serialize runs, so nothing the base does to the mask changes which view
  // fields are written.
  const std::uint32_t wanted = attr != 0 ? attr : getModified();
  Object::serialize(stream, attr);
  writeRecordFields(recordFields(), *this, stream, wanted);
  // Clears only the view bits just written: asked for the value alone, a pending appearance change
  // stays marked.
  setModified(getModified() & ~(wanted & (VIEW_VALUE_BIT | VIEW_APPEARANCE_BIT)));
  return checkStream(stream, "ViewObject::serialize()");
}

int ViewObject::deserialize(std::iostream& stream, std::uint32_t* p_attr) {
  const LogManager& log = LogManager::getInstance();
  std::uint32_t attr = 0;
  const int result = Object::deserialize(stream, &attr);
  // Handed over before the error check, so the caller gets the mask even on failure.
  if (p_attr != nullptr) {
    *p_attr = attr;
  }
  if (result != 0) {
    log.writeLog("ViewObject::deserialize(): Error calling Object::deserialize().");
    return result;
  }
  log.writeLog(LOG_RECORDS, "ViewObject::deserialize(): attr %u (%s)", attr, maskToBits(attr).c_str());

  // A text too large to hold ends the fields; the stream's state says the rest.
  (void)readRecordFields(recordFields(), *this, stream, attr);
  log.writeLog(LOG_RECORDS, "ViewObject::deserialize(): done checking all types.");
  return checkStream(stream, "ViewObject::deserialize()");
}

}  // namespace ob
