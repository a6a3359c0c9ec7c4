#pragma once

#include <cstdint>
#include <string>

#include "events/Event.h"

namespace ob {

/// "ob-joystick".
inline const std::string JOYSTICK_EVENT = "ob-joystick";

/// What happened on a joystick or gamepad.
enum JoystickAction : std::int32_t {
  NO_JOYSTICK_ACTION = -1,
  JOYSTICK_CONNECTED,     ///< It was plugged in (or found at start-up).
  JOYSTICK_DISCONNECTED,  ///< It was unplugged.
  JOYSTICK_PRESS,         ///< A button went down.
  JOYSTICK_RELEASE,       ///< A button came up.
  JOYSTICK_HELD,          ///< A button is down, once per step while it is.
  JOYSTICK_AXIS,          ///< A stick, trigger or hat moved.
};

/// A joystick's axes.
enum JoystickAxis : std::int32_t {
  NO_AXIS = -1,
  AXIS_X,      ///< The first stick, across.
  AXIS_Y,      ///< The first stick, down.
  AXIS_Z,      ///< Often a trigger.
  AXIS_R,      ///< Often the second stick, down or a trigger.
  AXIS_U,      ///< Often the second stick, across.
  AXIS_V,      ///< Often a trigger.
  AXIS_POV_X,  ///< The hat (directional pad), across.
  AXIS_POV_Y,  ///< The hat, down.
};

/// The number of joysticks the engine reports.
inline constexpr int JOYSTICK_COUNT = 8;
/// The number of buttons per joystick it reports.
inline constexpr int JOYSTICK_BUTTON_COUNT = 32;
/// The number of axes per joystick it reports.
inline constexpr int JOYSTICK_AXIS_COUNT = 8;
/// Axis positions within this distance of the middle count as the middle: a
/// resting stick sends nothing.
inline constexpr float JOYSTICK_DEAD_ZONE = 5.0f;

/// A joystick's connection, button or axis, from the input manager to the
/// objects registered for "ob-joystick". Buttons are pressed, held (once per
/// step) and released as keys are; an axis reports its new position, from
/// -100 to 100, each time it leaves the dead zone's value it had.
class EventJoystick : public Event {
 public:
  EventJoystick();

  /// Which joystick, from 0 to JOYSTICK_COUNT - 1.
  void setJoystick(int joystick);
  /// Which joystick.
  int getJoystick() const;
  /// A JoystickAction.
  void setJoystickAction(int action);
  /// A JoystickAction.
  JoystickAction getJoystickAction() const;
  /// The button of a press, release or hold, from 0; -1 otherwise.
  void setButton(int button);
  /// The button, or -1.
  int getButton() const;
  /// The axis that moved (a JoystickAxis); NO_AXIS otherwise.
  void setAxis(int axis);
  /// The axis, or NO_AXIS.
  JoystickAxis getAxis() const;
  /// Where the axis is now, from -100 to 100.
  void setPosition(float position);
  /// Where the axis is, from -100 to 100.
  float getPosition() const;

 private:
  int m_joystick;
  int m_action;
  int m_button;
  int m_axis;
  float m_position;
};

}  // namespace ob
