#pragma once

#include <cstdint>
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

/// Modified-mask bits of a view object's own attributes.
constexpr std::uint32_t VIEW_VALUE_BIT = std::uint32_t{1} << 18;
constexpr std::uint32_t VIEW_APPEARANCE_BIT = std::uint32_t{1} << 19;

/// A heads-up display element: a label and an optional value, optionally
/// framed, fixed to the view rather than the world. Its value follows "ob-view"
/// events whose tag is its view string.
class ViewObject : public Object {
 public:
  ViewObject();
  ~ViewObject() override;

  /// In view coordinates; placing by position drops the named location.
  int setPosition(const Vector& view_position) override;
  int eventHandler(const Event* p_event) override;
  int draw() override;
  int serialize(std::iostream& stream, std::uint32_t attr = 0) override;
  int deserialize(std::iostream& stream, std::uint32_t* p_attr = nullptr) override;

  virtual void setLocation(int location);
  virtual void setDrawValue(bool draw_value);
  virtual void setValue(int value);
  virtual void setBorder(bool border);
  virtual void setColor(Color color);
  virtual void setViewString(const std::string& view_string);

  int getLocation() const;
  bool getDrawValue() const;
  int getValue() const;
  bool getBorder() const;
  Color getColor() const;
  std::string getViewString() const;
  /// What draw shows between the borders.
  std::string getText() const;

 private:
  void markView(std::uint32_t bit);

  std::string m_view_string;
  int m_value;
  bool m_draw_value;
  bool m_border;
  Color m_color;
  int m_location;
};

}  // namespace ob
