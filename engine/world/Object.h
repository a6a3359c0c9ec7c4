#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "display/Animation.h"
#include "display/Shape.h"
#include "paths/Path.h"
#include "world/Box.h"
#include "world/Vector.h"

namespace ob {

class Event;
class PathFind;

enum Solidness : std::int32_t {
  HARD = 0,  ///< collides; blocks HARD movers
  SOFT,      ///< collides; never blocks, unless the mover avoids SOFT
  SPECTRAL,  ///< never collides
};

std::string solidnessToString(Solidness solidness);
/// A mask as 32 digits, most significant bit first, for the log.
std::string maskToBits(std::uint32_t mask);

/// Bit n of an object's modified mask marks attribute n as changed.
enum ObjectAttribute : std::int32_t {
  ID = 0,
  ACTIVE,
  VISIBLE,
  EVENTS,
  BOX,
  POSITION,
  TYPE,
  ANIMATION,
  ALTITUDE,
  SOLIDNESS,
  NO_SOFT,
  SPEED,
  DIRECTION,
  ACCELERATION,
  SHAPE,
  PATH,
  FOLLOW_PATH,
  AVOID_COLLISIONS,
};

constexpr std::uint32_t attributeBit(ObjectAttribute attribute) {
  return std::uint32_t{1} << attribute;
}

constexpr std::uint32_t ALL_OBJECT_ATTRIBUTES = 0x3FFFF;
constexpr int MAX_ALTITUDE = 4;
constexpr int MAX_OBJ_EVENTS = 100;

/// Base class of everything in the game world. Objects are created with new,
/// join the world in their constructor and are deleted only by the world
/// manager (markForDelete). Setters keep the scene graph in step.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual ~Object();
  virtual void setType(const std::string& type);
  virtual int setPosition(const Vector& position);
  /// 1 when the event was handled, 0 when not.
  virtual int eventHandler(const Event* p_event);
  virtual int setSolidness(Solidness solidness);
  virtual void setAvoidCollisions(bool avoid_collisions);
  virtual int setAltitude(int altitude);
  virtual void setDirection(const Vector& direction);
  virtual void setVelocity(const Vector& velocity);
  virtual void setAcceleration(const Vector& acceleration);
  virtual bool isVisible() const;
  virtual int setActive(bool active);
  virtual void setBox(const Box& box);
  /// The sprite the resource manager holds under this label; the box follows it.
  virtual int setSprite(const std::string& label);
  virtual void setAnimation(const Animation& animation, bool update_box = true);
  virtual int draw();
  virtual int serialize(std::iostream& stream, std::uint32_t attr = 0);
  virtual int deserialize(std::iostream& stream, std::uint32_t* p_attr = nullptr);
  virtual void setModified(std::uint32_t modified);
  virtual std::uint32_t getModified() const;
  virtual void setShape(const Shape& shape);
  virtual void setFollowPath(bool follow_path);

  int getId() const;
  std::string getType() const;
  bool isActive() const;
  Box getBox() const;
  Vector getPosition() const;
  Vector getDirection() const;
  float getSpeed() const;
  Vector getAcceleration() const;
  int getAltitude() const;
  Solidness getSolidness() const;
  bool getNoSoft() const;
  bool getAvoidCollisions() const;
  Animation getAnimation() const;
  Shape getShape() const;
  /// The pending path search, owned by the object; see PathManager.
  PathFind* getPathFind() const;
  void setPathFind(PathFind* p_path_find);
  bool getFollowPath() const;
  Path getPath() const;
  int getEventCount() const;
  bool isInWorld() const;
  std::string getEventName(int index) const;

  bool isSolid() const;
  Vector getVelocity() const;
  Vector predictPosition() const;
  bool isModified() const;

  void setPath(const Path& path);
  int registerInterest(const std::string& event_type);
  int unregisterInterest(const std::string& event_type);

  /// Run by the world manager once per step for every active object.
  void followPath();
  void applyAcceleration();

 protected:
  void markModified(ObjectAttribute attribute);

 private:
  /// Takes the pending search out of the path manager and deletes it.
  void dropPathFind();

  int m_id;
  std::string m_type;
  bool m_is_active;
  bool m_is_visible;
  Box m_box;
  Vector m_position;
  Vector m_direction;
  float m_speed;
  Vector m_acceleration;
  int m_altitude;
  Solidness m_solidness;
  Animation m_animation;
  bool m_no_soft;
  int m_event_count;
  /// At most MAX_OBJ_EVENTS; grown on demand to keep objects small.
  std::vector<std::string> m_event_name;
  std::uint32_t m_modified;
  Shape m_shape;
  PathFind* m_p_path_find;
  Path m_path;
  bool m_follow_path;
  bool m_avoid_collisions;
  /// Set while the world manager holds the object; an object taken out of the
  /// world (or never let in) has nothing to leave when it is destroyed.
  bool m_in_world;

  friend class WorldManager;
};

/// The object's box placed at its position, or at `where`.
Box getWorldBox(const Object* p_o);
Box getWorldBox(const Object* p_o, const Vector& where);

}  // namespace ob
