#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "display/Animation.h"
#include "display/Shape.h"
#include "paths/Path.h"
#include "world/Box.h"
#include "world/Grid.h"
#include "world/ObjectSet.h"
#include "world/Vector.h"

namespace ob {

template <class T>
struct RecordField;

class Event;
class PathFind;

/// How an object takes part in collisions.
enum Solidness : std::int32_t {
  HARD = 0,  ///< collides; blocks HARD movers
  SOFT,      ///< collides; never blocks, unless the mover avoids SOFT
  SPECTRAL,  ///< never collides
};

/// The solidness's name, for the log.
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

/// The attribute's bit in a mask.
constexpr std::uint32_t attributeBit(ObjectAttribute attribute) {
  return std::uint32_t{1} << attribute;
}

/// Every attribute of an Object: what a new object's first record holds.
/// AVOID_COLLISIONS is the last attribute.
constexpr std::uint32_t ALL_OBJECT_ATTRIBUTES = attributeBit(AVOID_COLLISIONS) * 2 - 1;
/// Altitudes run from 0 (drawn first) to this (drawn last).
constexpr int MAX_ALTITUDE = 4;
/// Event types one object may register for.
constexpr int MAX_OBJ_EVENTS = 100;

/// Base class of everything in the game world. Objects are created with new,
/// join the world in their constructor and are deleted only by the world
/// manager (markForDelete). Setters keep the scene graph in step.
class Object {
 public:
  /// Joins the world (the world manager owns it from now on) at (1, 1), HARD,
  /// altitude 2, with a one-cell box and no sprite.
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Leaves the world and every interest. Only the world manager deletes objects.
  virtual ~Object();
  /// The type name queries and collisions go by ("Ship").
  virtual void setType(const std::string& type);
  /// Puts the object there at once, with no collision test (moveObject tests).
  virtual int setPosition(const Vector& position);
  /// 1 when the event was handled, 0 when not.
  virtual int eventHandler(const Event* p_event);
  /// HARD, SOFT or SPECTRAL; 0, or -1 for another value.
  virtual int setSolidness(Solidness solidness);
  /// A HARD object that avoids collisions slides along HARD obstacles.
  virtual void setAvoidCollisions(bool avoid_collisions);
  /// 0 to MAX_ALTITUDE: higher is drawn later; -1 outside.
  virtual int setAltitude(int altitude);
  /// Where the velocity points; normalised.
  virtual void setDirection(const Vector& direction);
  /// Cells per step: sets the speed and the direction.
  virtual void setVelocity(const Vector& velocity);
  /// Added to the velocity every step.
  virtual void setAcceleration(const Vector& acceleration);
  /// Whether the world draws it.
  virtual bool isVisible() const;
  /// An inactive object is neither moved, collided, drawn nor sent events.
  virtual int setActive(bool active);
  /// The bounding box, relative to the position.
  virtual void setBox(const Box& box);
  /// The sprite the resource manager holds under this label; the box follows it.
  virtual int setSprite(const std::string& label);
  /// Plays this animation; the box follows its sprite unless told not to.
  virtual void setAnimation(const Animation& animation, bool update_box = true);
  /// Draws the sprite and the shape; called by the world once per frame.
  /// A headless run draws nothing: the world calls no object's draw then,
  /// unless the object asks for it (setDrawnWhenHeadless).
  virtual int draw();
  /// Whether the world calls draw in a headless run too: for an object whose
  /// draw does more than draw (keeps a rule, moves something), so a headless
  /// replay plays it as a windowed run does. False by default.
  void setDrawnWhenHeadless(bool drawn);
  /// See setDrawnWhenHeadless.
  [[nodiscard]] bool isDrawnWhenHeadless() const;
  /// Writes a record: the attributes in `attr`, or with 0 those modified
  /// since the last record (whose marks it clears). 0, or -1 when the stream fails.
  virtual int serialize(std::iostream& stream, std::uint32_t attr = 0);
  /// Applies a record; the mask it held goes to `p_attr`. 0, or -1 for a
  /// record that is cut short or refused.
  virtual int deserialize(std::iostream& stream, std::uint32_t* p_attr = nullptr);
  /// The attributes marked as changed since the last record.
  virtual void setModified(std::uint32_t modified);
  /// The attributes marked as changed since the last record.
  virtual std::uint32_t getModified() const;
  /// A figure drawn in pixels at the position.
  virtual void setShape(const Shape& shape);
  /// Whether the object follows its path each step.
  virtual void setFollowPath(bool follow_path);

  /// Unique within the program.
  int getId() const;
  /// The type name.
  std::string getType() const;
  /// See setActive.
  bool isActive() const { return m_is_active; }
  /// The bounding box, relative to the position.
  Box getBox() const { return m_box; }
  /// Where it is, in world cells.
  Vector getPosition() const { return m_position; }
  /// Where the velocity points.
  Vector getDirection() const;
  /// Cells per step.
  float getSpeed() const;
  /// Added to the velocity every step.
  Vector getAcceleration() const;
  /// 0 to MAX_ALTITUDE.
  int getAltitude() const;
  /// HARD, SOFT or SPECTRAL.
  Solidness getSolidness() const { return static_cast<Solidness>(m_solidness); }
  /// Whether SOFT objects block it.
  bool getNoSoft() const;
  /// See setAvoidCollisions.
  bool getAvoidCollisions() const;
  /// The playback of its sprite.
  Animation getAnimation() const;
  /// The figure drawn in pixels, if any.
  Shape getShape() const;
  /// The pending path search, owned by the object; see PathManager.
  PathFind* getPathFind() const;
  /// Hands a pending search to the object, which then owns it.
  void setPathFind(PathFind* p_path_find);
  /// See setFollowPath.
  bool getFollowPath() const;
  /// The path it follows.
  Path getPath() const;
  /// Event types it is registered for.
  int getEventCount() const;
  /// Whether the world manager holds it.
  bool isInWorld() const;
  /// One of the event types it is registered for.
  std::string getEventName(int index) const;

  /// HARD or SOFT.
  bool isSolid() const { return m_solidness == HARD || m_solidness == SOFT; }
  /// Direction times speed.
  Vector getVelocity() const {
    Vector velocity = m_direction;
    velocity.scale(m_speed);
    return velocity;
  }
  /// Where the velocity takes it next step.
  Vector predictPosition() const { return m_position + getVelocity(); }
  /// Whether any attribute changed since the last record.
  bool isModified() const;

  /// The path to follow (see setFollowPath).
  void setPath(const Path& path);
  /// Receive events of the type from the manager that delivers them; 0 or -1.
  int registerInterest(const std::string& event_type);
  /// Stop receiving events of the type; 0 or -1.
  int unregisterInterest(const std::string& event_type);

  /// Run by the world manager once per step for every active object.
  /// Inline: most objects follow no path, and pay no call to learn it.
  void followPath() {
    if (m_follow_path) {
      stepAlongPath();
    }
  }
  /// Adds the acceleration to the velocity.
  void applyAcceleration() {
    if (m_p_extras != nullptr) {
      accelerate();
    }
  }

 protected:
  /// Marks an attribute as changed, for the next record.
  void markModified(ObjectAttribute attribute);

 private:
  /// Takes the pending search out of the path manager and deletes it.
  void dropPathFind();
  // Whether the object stands in view coordinates, always on screen (view
  // objects do): the world manager draws it wherever the view is.
  virtual bool isFixedToView() const;

  using Field = RecordField<Object>;
  struct Records;
  // The attributes in the order records hold them.
  static std::span<const Field> recordFields();
  void readEvents(std::iostream& stream);
  // followPath's and applyAcceleration's work, for an object that has any.
  void stepAlongPath();
  void accelerate();

  // What every step reads or writes comes first, together: a world of many
  // objects moves them in two cache lines each, and a collision test reads
  // its candidate's box and position from the first. Flags and small
  // numbers are packed: a world of many objects is mostly objects.
  std::uint32_t m_modified;
  bool m_is_active : 1;
  bool m_is_visible : 1;
  bool m_no_soft : 1;
  bool m_follow_path : 1;
  bool m_avoid_collisions : 1;
  bool m_drawn_when_headless : 1;
  /// Set while the world manager holds the object; an object taken out of the
  /// world (or never let in) has nothing to leave when it is destroyed.
  bool m_in_world : 1;
  /// Whether the grid holding it now filed it, and whether under the
  /// outside cell too (the grid's own).
  bool m_grid_filed : 1;
  bool m_grid_outside : 1;
  /// A Solidness, checked when set.
  std::uint8_t m_solidness;
  /// 0 to MAX_ALTITUDE, checked when set.
  std::int8_t m_altitude;
  Box m_box;
  Vector m_position;
  Vector m_direction;
  float m_speed;
  /// The cells the grid filed it under (the grid's own).
  struct GridCells {
    int col0;
    int row0;
    int col1;
    int row1;
  } m_grid_cells;
  /// Where it sits in the sets with a role (ObjectSet's own).
  std::uint32_t m_set_places[ObjectSet::PLACES];
  // Interned: a world of many objects holds few type names.
  const std::string* m_p_type;
  // The id goes into the animation's tail padding.
  [[no_unique_address]] Animation m_animation;
  int m_id;
  // What many objects never use (interests, a shape, a path, acceleration),
  // made on first use: a world of many plain objects stays small.
  struct Extras;
  std::unique_ptr<Extras> m_p_extras;
  Extras& extras();
  // The path to follow, or an empty one.
  const Path& path() const;
  // The event types it is interested in, in the order registered.
  std::span<const std::string> eventNames() const;
  // Every interest given up, the last registered first.
  void unregisterAll();

  friend class WorldManager;
  friend class Grid;
  friend class ObjectSet;
};

/// The object's box placed at `where`.
inline Box getWorldBox(const Object* p_o, const Vector& where) {
  const Box box = p_o->getBox();
  return Box(box.getCorner() + where, box.getHorizontal(), box.getVertical());
}
/// The object's box placed at its position.
inline Box getWorldBox(const Object* p_o) { return getWorldBox(p_o, p_o->getPosition()); }

}  // namespace ob
