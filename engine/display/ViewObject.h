#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <optional>
#include <string>

#include "display/Color.h"
#include "world/Object.h"

namespace ob {

/// The nine places a view object can stand on the screen.
enum ViewObjectLocation : std::int32_t {
  TOP_LEFT = 0,
  TOP_CENTER,
  TOP_RIGHT,
  CENTER_LEFT,
  CENTER_CENTER,
  CENTER_RIGHT,
  BOTTOM_LEFT,
  BOTTOM_CENTER,
  BOTTOM_RIGHT,
};

/// The location's name for the log; "unknown" outside 0 to 8.
std::string locationToString(int location);

/// Modified-mask bits of a view object's own attributes, after the object's.
constexpr std::uint32_t VIEW_VALUE_BIT = ALL_OBJECT_ATTRIBUTES + 1;
/// Modified-mask bit of everything else about a view object's look.
constexpr std::uint32_t VIEW_APPEARANCE_BIT = VIEW_VALUE_BIT << 1;

/// A heads-up display element: a label and an optional value, optionally
/// framed, fixed to the view rather than the world. Its value follows "ob-view"
/// events whose tag is its view string.
class ViewObject : public Object {
 public:
  /// An empty label with value 0, framed, white, at TOP_CENTER, on top
  /// (altitude 4), SPECTRAL, following "ob-view" events.
  ViewObject();
  ~ViewObject() override;

  /// In view coordinates; placing by position drops the named location.
  int setPosition(const Vector& view_position) override;
  int eventHandler(const Event* p_event) override;
  int draw() override;
  int serialize(std::iostream& stream, std::uint32_t attr = 0) override;
  int deserialize(std::iostream& stream, std::uint32_t* p_attr = nullptr) override;

  /// One of the nine ViewObjectLocation places; other values are refused.
  virtual void setLocation(int location);
  /// Whether the value shows after the label.
  virtual void setDrawValue(bool draw_value);
  /// The value shown.
  virtual void setValue(int value);
  /// Whether a frame of dashes and bars goes round the text.
  virtual void setBorder(bool border);
  /// What the text and frame are drawn in.
  virtual void setColor(Color color);
  /// The label; "ob-view" events with this tag change the value.
  virtual void setViewString(const std::string& view_string);
  /// The colour behind its text and frame; none (the default): the
  /// window's background colour. Not part of its record.
  void setBackgroundColor(std::optional<Color> background);

  /// The place, or -1 after an explicit position.
  ViewObjectLocation getLocation() const;
  /// Whether the value shows.
  bool getDrawValue() const;
  /// The value shown.
  int getValue() const;
  /// Whether it is framed.
  bool getBorder() const;
  /// What it is drawn in.
  Color getColor() const;
  /// What lies behind it; none: the window's background colour.
  [[nodiscard]] std::optional<Color> getBackgroundColor() const;
  /// The label.
  std::string getViewString() const;
  /// What draw shows between the borders.
  std::string getText() const;

 private:
  void markView(std::uint32_t bit);
  bool isFixedToView() const override;

  // The attributes of the record after the object's.
  using Field = RecordField<ViewObject>;
  static std::span<const Field> recordFields();

  std::string m_view_string;
  int m_value;
  bool m_draw_value;
  bool m_border;
  Color m_color;
  int m_location;
  std::optional<Color> m_background;
};

}  // namespace ob
