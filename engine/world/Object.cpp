/*
 * Holds a world object's attributes and keeps the scene graph in step with them. The setters that
 * concern the scene graph call it while the member still has its old value, and store the new one
 * afterwards. Bits in m_modified record what has changed: serialize writes the attributes asked
 * for or marked, and deserialize applies a record through the same table of fields, mostly by way
 * of the setters. Rarely used state sits in Extras, made on first need, so code that only reads
 * tests the pointer first. Path events, the path and the step functions work together to steer an
 * object from waypoint to waypoint.
 */
#include "world/Object.h"

#include <algorithm>
#include <climits>
#include <span>

#include "core/GameManager.h"
#include "core/InternedName.h"
#include "core/LogManager.h"
#include "events/EventPath.h"
#include "network/Serialize.h"
#include "paths/PathFind.h"
#include "paths/PathManager.h"
#include "resources/ResourceManager.h"
#include "world/RecordField.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Ids are never reused in a run, until they run out: records may carry any
// id, and the largest one stays the last.
int g_next_id = 1;

int takeNextId() {
  const int id = g_next_id;
  // Stopping here avoids signed overflow: once the counter is INT_MAX, each further call returns
  // INT_MAX again.
  if (g_next_id < INT_MAX) {
    g_next_id++;
  }
  return id;
}

// Event types one record may bring that no manager has yet: an object read
// from outside cannot fill a manager's table of types.
constexpr int MAX_NEW_RECORD_EVENTS = 10;

// Takes its argument by value, so the caller's vector keeps its length.
Vector normalized(Vector v) {
  v.normalize();
  return v;
}


const LogManager& logManager() { return LogManager::getInstance(); }

// Stands for "no shape": draw skips this type, and getShape returns it for an object without
// extras.
Shape undefinedShape() {
  Shape shape;
  shape.setType(UNDEFINED_SHAPE);
  return shape;
}

}  // namespace

// Destroying the extras frees the path but not the search, which is a plain pointer. dropPathFind
// has to run first, as the destructor sees to.
struct Object::Extras {
  std::vector<std::string> event_names;  ///< At most MAX_OBJ_EVENTS.
  Shape shape = undefinedShape();
  Vector acceleration;
  PathFind* p_path_find = nullptr;
  std::unique_ptr<Path> p_path;  ///< Only while one is set.
};

std::string solidnessToString(Solidness solidness) {
  switch (solidness) {
    case HARD:
      return "hard";
    case SOFT:
      return "soft";
    case SPECTRAL:
      return "spectral";
  }
  // Reached only by a value outside the enumeration, such as 3.
  return "undefined";
}

// Starts with every attribute marked, so a first serialize with attr 0 writes the whole object.
// The box is 0.99 wide and high because boxes that touch count as intersecting: at (1, 1) it spans
// 0.5 to 1.49, while a neighbour at (2, 1) begins at 1.5, so the two stay apart.
Object::Object()
    : m_modified(ALL_OBJECT_ATTRIBUTES),
      m_is_active(true),
      m_is_visible(true),
      m_no_soft(false),
      m_follow_path(false),
      m_avoid_collisions(false),
      m_drawn_when_headless(false),
      m_in_world(false),
      m_grid_filed(false),
      m_grid_outside(false),
      m_solidness(HARD),
      m_altitude(2),
      m_box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
      m_position(1.0f, 1.0f),
      m_speed(0.0f),
      m_grid_cells{},
      m_set_places{},
      m_p_type(internName("(Undefined)")),
      m_id(takeNextId()) {
  // Comes after all members are set, since the world manager gets the pointer here. A refusal is
  // only logged: the object still exists, outside the world.
  if (WorldManager::getInstance().insertObject(this) == -1) {
    LogManager::getInstance().writeLog("Object::Object(): Error! Unable to add %p to game world.",
                                       static_cast<void*>(this));
  }
}

// Interests and the pending search go first, while the object is still whole, so neither the event
// managers nor the path manager keep a pointer to it.
Object::~Object() {
  unregisterAll();
  dropPathFind();
  if (m_in_world && WorldManager::getInstance().removeObject(this) == -1) {
    LogManager::getInstance().writeLog("Object::~Object(): Error! Unable to remove %p from game world.",
                                       static_cast<void*>(this));
  }
}

void Object::markModified(ObjectAttribute attribute) { m_modified |= attributeBit(attribute); }

void Object::setDrawnWhenHeadless(bool drawn) { m_drawn_when_headless = drawn; }

bool Object::isDrawnWhenHeadless() const { return m_drawn_when_headless; }

void Object::setType(const std::string& type) {
  // Called before the name changes, so the scene graph can see the old type in the object and the
  // new one in the argument.
  WorldManager::getInstance().getSceneGraph().updateType(this, type);
  m_p_type = internName(type);
  markModified(TYPE);
}

int Object::setPosition(const Vector& position) {
  // An unchanged position leaves the mark alone, so an object at rest adds nothing to the next
  // record.
  if (position == m_position) {
    return 0;
  }
  // Must come before the assignment below: the grid expects the object to be still at its old
  // position.
  WorldManager::getInstance().getSceneGraph().updatePosition(this, position);
  m_position = position;
  markModified(POSITION);
  return 0;
}

int Object::setSolidness(Solidness solidness) {
  if (solidness == m_solidness) {
    return 0;
  }
  // The unsigned cast lets one comparison refuse both ends: -1 becomes 4294967295, which is above
  // SPECTRAL. The test has to precede the narrowing below, where 256 would turn into 0, which is
  // HARD.
  if (static_cast<std::uint32_t>(solidness) > SPECTRAL) {
    LogManager::getInstance().writeLog(
        "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
        static_cast<int>(solidness));
    return -1;
  }
  // A refusal returns before the member and the mark change, so object and scene graph still
  // agree.
  if (WorldManager::getInstance().getSceneGraph().updateSolidness(this, solidness) == -1) {
    return -1;
  }
  m_solidness = static_cast<std::uint8_t>(solidness);
  markModified(SOLIDNESS);
  return 0;
}

void Object::setAvoidCollisions(bool avoid_collisions) {
  m_avoid_collisions = avoid_collisions;
  markModified(AVOID_COLLISIONS);
}

int Object::setAltitude(int altitude) {
  if (altitude == m_altitude) {
    return 0;
  }
  // Also guarantees that the value fits the 8-bit member: 0 and 4 pass, -1 and 5 are refused.
  if (!valueInRange(static_cast<float>(altitude), 0.0f, static_cast<float>(MAX_ALTITUDE))) {
    LogManager::getInstance().writeLog(
        "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", altitude, 0,
        MAX_ALTITUDE);
    return -1;
  }
  if (WorldManager::getInstance().getSceneGraph().updateAltitude(this, altitude) == -1) {
    return -1;
  }
  m_altitude = static_cast<std::int8_t>(altitude);
  markModified(ALTITUDE);
  return 0;
}

void Object::setDirection(const Vector& direction) { m_direction = normalized(direction); }

// Splits the velocity into length and unit direction, which getVelocity multiplies again: (3, 4)
// gives speed 5 and direction (0.6, 0.8). Both are marked because a record holds them as separate
// fields.
void Object::setVelocity(const Vector& velocity) {
  m_speed = velocity.getMagnitude();
  m_direction = normalized(velocity);
  markModified(SPEED);
  markModified(DIRECTION);
}

void Object::setAcceleration(const Vector& acceleration) {
  // Most objects never accelerate: a zero needs no room.
  if (m_p_extras != nullptr || acceleration != Vector()) {
    // Once extras exist a zero is stored too, or the earlier acceleration would stay in force.
    extras().acceleration = acceleration;
  }
  markModified(ACCELERATION);
}

bool Object::isVisible() const { return m_is_visible; }

int Object::setActive(bool active) {
  if (active == m_is_active) {
    return 0;
  }
  if (WorldManager::getInstance().getSceneGraph().updateActive(this, active) == -1) {
    return -1;
  }
  markModified(ACTIVE);
  m_is_active = active;
  return 0;
}

void Object::setBox(const Box& box) {
  if (box == m_box) {
    return;
  }
  // Out and in again, so the grid files the object under its new cells.
  SceneGraph& scene_graph = WorldManager::getInstance().getSceneGraph();
  // Read once before the removal, so the object goes back in exactly when it was taken out.
  const bool in_world = m_in_world;
  if (in_world) {
    scene_graph.removeObject(this);
  }
  m_box = box;
  if (in_world) {
    scene_graph.insertObject(this);
  }
  markModified(BOX);
}

int Object::setSprite(const std::string& label) {
  Sprite* p_sprite = ResourceManager::getInstance().getSprite(label);
  // An unknown label leaves the current animation and box as they were.
  if (p_sprite == nullptr) {
    LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                       label.c_str());
    return -1;
  }
  m_animation.setSprite(p_sprite);
  setBox(m_animation.getBox());
  return 0;
}

void Object::setAnimation(const Animation& animation, bool update_box) {
  m_animation = animation;
  markModified(ANIMATION);
  if (update_box) {
    setBox(m_animation.getBox());
  }
}

int Object::draw() {
  // The sprite is drawn first and the shape after it; the result is the sprite's alone.
  const int result = m_animation.draw(m_position);
  if (m_p_extras != nullptr && m_p_extras->shape.getType() != UNDEFINED_SHAPE) {
    m_p_extras->shape.draw(m_position);
  }
  return result;
}

void Object::setShape(const Shape& shape) {
  extras().shape = shape;
  markModified(SHAPE);
}

void Object::setModified(std::uint32_t modified) { m_modified = modified; }

std::uint32_t Object::getModified() const { return m_modified; }

// Makes the extras when there are none, so call it only to store something. A reader that called
// it would cost a plain object the memory it is meant to save.
Object::Extras& Object::extras() {
  if (m_p_extras == nullptr) {
    m_p_extras = std::make_unique<Extras>();
  }
  return *m_p_extras;
}

// The shared empty path spares callers a null test. The reference lasts only until setPath
// replaces the object's path.
const Path& Object::path() const {
  static const Path none;
  return m_p_extras != nullptr && m_p_extras->p_path != nullptr ? *m_p_extras->p_path : none;
}

// Runs backwards because each success erases an entry: with three names the indices are 2, 1, 0,
// and no erasure shifts one still to come. A refused name stays in the list and the loop moves on.
void Object::unregisterAll() {
  for (int i = getEventCount() - 1; i >= 0; i--) {
    // A copy, since unregisterInterest erases the very string it would otherwise refer to.
    const std::string event_type = eventNames()[static_cast<std::size_t>(i)];
    unregisterInterest(event_type);
  }
}

// A view into the extras' vector, so it must not be used after a name is added or removed.
std::span<const std::string> Object::eventNames() const {
  if (m_p_extras == nullptr) {
    return {};
  }
  return m_p_extras->event_names;
}

void Object::setFollowPath(bool follow_path) {
  m_follow_path = follow_path;
  // Aims at the current waypoint at once. A finished path leaves the direction alone, so
  // stepAlongPath can clear the direction and then switch following off through here.
  if (!path().isDone()) {
    setDirection(normalized(path().getCurrent() - m_position));
  }
  markModified(FOLLOW_PATH);
}

// A path event ends the pending search whatever its result; only ARRIVED also starts the object
// along the path found.
int Object::eventHandler(const Event* p_event) {
  if (p_event->getType() != PATH_EVENT) {
    return 0;
  }
  const auto* p_path_event = dynamic_cast<const EventPath*>(p_event);
  if (p_path_event == nullptr) {
    LogManager::getInstance().writeLog("Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  if (p_path_event->getResult() == PathFind::ARRIVED) {
    // The path goes in first, because setFollowPath takes the direction from its current waypoint.
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  // setPath has made its own copy by now, so the search is no longer needed for it.
  dropPathFind();
  return 1;
}

void Object::dropPathFind() {
  if (m_p_extras != nullptr && m_p_extras->p_path_find != nullptr) {
    // Taken out of the manager before the delete, so the manager is not left with a dangling
    // pointer. Clearing the member afterwards makes a second call, such as the destructor's, do
    // nothing.
    PathManager::getInstance().removeSearch(m_p_extras->p_path_find);
    delete m_p_extras->p_path_find;
    m_p_extras->p_path_find = nullptr;
  }
}

int Object::getId() const { return m_id; }
std::string Object::getType() const { return *m_p_type; }
Vector Object::getDirection() const { return m_direction; }
float Object::getSpeed() const { return m_speed; }
Vector Object::getAcceleration() const { return m_p_extras != nullptr ? m_p_extras->acceleration : Vector(); }
int Object::getAltitude() const { return m_altitude; }
bool Object::getNoSoft() const { return m_no_soft; }
bool Object::getAvoidCollisions() const { return m_avoid_collisions; }
Animation Object::getAnimation() const { return m_animation; }
Shape Object::getShape() const { return m_p_extras != nullptr ? m_p_extras->shape : undefinedShape(); }
PathFind* Object::getPathFind() const { return m_p_extras != nullptr ? m_p_extras->p_path_find : nullptr; }

void Object::setPathFind(PathFind* p_path_find) {
  // Null for an object without extras changes nothing, so none are made for it.
  if (m_p_extras != nullptr || p_path_find != nullptr) {
    extras().p_path_find = p_path_find;
  }
}
bool Object::getFollowPath() const { return m_follow_path; }
Path Object::getPath() const { return path(); }
int Object::getEventCount() const { return static_cast<int>(eventNames().size()); }
bool Object::isInWorld() const { return m_in_world; }

std::string Object::getEventName(int index) const {
  // An index out of range, negative ones included, gives an empty string.
  return index >= 0 && index < getEventCount() ? eventNames()[static_cast<std::size_t>(index)] : std::string();
}


bool Object::isModified() const { return m_modified != 0; }

void Object::setPath(const Path& new_path) {
  // Stores a copy and drops the previous path. The direction does not change until setFollowPath
  // or stepAlongPath looks at the new one.
  extras().p_path = std::make_unique<Path>(new_path);
  markModified(PATH);
}

int Object::registerInterest(const std::string& event_type) {
  if (getEventCount() == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  // The manager is asked first, so a refused type is not listed as an interest of the object.
  if (managerFor(event_type).registerInterest(this, event_type) == -1) {
    return -1;
  }
  extras().event_names.push_back(event_type);
  markModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(const std::string& event_type) {
  const std::span<const std::string> names = eventNames();
  const auto found = std::find(names.begin(), names.end(), event_type);
  // Kept as an offset because the search runs over a read-only view, while erase needs an iterator
  // of the vector itself.
  const auto index = found - names.begin();
  if (found == names.end()) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1) {
    return -1;
  }
  // The extras exist here, since the name was found in their list.
  m_p_extras->event_names.erase(m_p_extras->event_names.begin() + index);
  markModified(EVENTS);
  return 0;
}

// Puts the object on each waypoint within reach and goes on to the next, so one step may pass
// several. Reach is three quarters of the speed: at speed 1, a waypoint 0.5 away is taken at once,
// while one 2 away only sets the direction. When none is left, the direction is cleared and
// following ends; the speed keeps its value.
void Object::stepAlongPath() {
  while (!path().isDone()) {
    const Vector waypoint = path().getCurrent();
    if (distance(m_position, waypoint) > m_speed * 3.0f * 0.25f) {
      setDirection(normalized(waypoint - m_position));
      return;
    }
    setPosition(waypoint);
    // Advancing goes through the extras, because path() gives only a const view.
    m_p_extras->p_path->next();
    markModified(PATH);
  }
  setDirection(Vector());
  setFollowPath(false);
}

void Object::accelerate() {
  // The extras were already tested by applyAcceleration. Skipping a zero matters because
  // setVelocity would mark speed and direction as changed at every step.
  if (m_p_extras->acceleration != Vector()) {
    setVelocity(getVelocity() + m_p_extras->acceleration);
  }
}

bool Object::isFixedToView() const { return false; }


std::string maskToBits(std::uint32_t mask) {
  std::string bits(32, '0');
  for (int i = 0; i < 32; i++) {
    // Character 0 shows bit 31 and character 31 shows bit 0, so mask 5 ends in "101".
    if ((mask >> (31 - i)) & 1U) {
      bits[static_cast<std::size_t>(i)] = '1';
    }
  }
  return bits;
}

// The attributes a record reads in ways of their own, each said at its
// function; the rest are plain recordField rows.
struct Object::Records {
  // An id read raises the next new one past it.
  static void writeId(Object& o, std::iostream& stream, const char* name) {
    writeInt(stream, o.m_id);
    traceRecordField(name, std::to_string(o.m_id));
  }
  static int readId(Object& o, std::iostream& stream, const char* name) {
    std::int32_t id = o.m_id;
    readInt(stream, id);
    // A failed read leaves the object's own id in place.
    if (stream.good() && id != o.m_id) {
      o.m_id = id;
      if (id >= g_next_id) {
        // With 12 as the next id, reading 50 makes it 51, while reading 7 leaves it at 12. INT_MAX
        // is kept as it is, since adding one would overflow.
        g_next_id = id < INT_MAX ? id + 1 : INT_MAX;
      }
    }
    traceRecordField(name, std::to_string(o.m_id));
    return 0;
  }

  // The scene graph files it first; refused, the object stays as it was.
  static void applyVisible(Object& o, bool visible) {
    if (visible != o.m_is_visible && WorldManager::getInstance().getSceneGraph().updateVisible(&o, visible) == 0) {
      o.m_is_visible = visible;
      o.markModified(VISIBLE);
    }
  }

  // The event types, registered again one by one.
  static void writeEvents(Object& o, std::iostream& stream, const char* name) {
    // The count goes first: readEvents needs it to know how many names follow.
    writeInt(stream, o.getEventCount());
    traceRecordField(name, std::to_string(o.getEventCount()));
    for (const std::string& event_name : o.eventNames()) {
      writeString(stream, event_name);
      logManager().writeLog(LOG_TRACE, "\t\t%s (size %d)", event_name.c_str(), static_cast<int>(event_name.size()));
    }
  }
  static int readEvents(Object& o, std::iostream& stream, const char*) {
    // Names that are skipped or refused do not fail the field; a broken stream shows in the
    // stream's own state.
    o.readEvents(stream);
    return 0;
  }

  // The sprite is looked up by its name, and the playback put back.
  static void writeAnimation(Object& o, std::iostream& stream, const char* name) {
    o.m_animation.serialize(stream);
    traceRecordField(name, o.m_animation.toString());
  }
  static int readAnimation(Object& o, std::iostream& stream, const char* name) {
    Animation animation;
    if (animation.deserialize(stream) == 0) {
      // Goes in before the look-up, so if the sprite is unknown the object still has the animation
      // as it was read.
      o.setAnimation(animation, true);
      if (!animation.getName().empty()) {
        // A fresh look-up resets the playback; put back what was read.
        o.setSprite(animation.getName());
        Animation found = o.m_animation;
        found.setIndex(animation.getIndex());
        found.setSlowdownCount(animation.getSlowdownCount());
        // Set through setAnimation so that the box follows the sprite found and the attribute is
        // marked.
        o.setAnimation(found, true);
      }
    }
    traceRecordField(name, o.m_animation.toString());
    return 0;
  }

  // Set as read: the setters would do more than the record says.
  static void applyNoSoft(Object& o, bool no_soft) {
    o.m_no_soft = no_soft;
    o.markModified(NO_SOFT);
  }
  static void applySpeed(Object& o, float speed) {
    o.m_speed = speed;
    o.markModified(SPEED);
  }

  // Read into a fresh shape, not the object's: a type the shape refuses
  // leaves the default one.
  static void writeShape(Object& o, std::iostream& stream, const char* name) {
    // An object without extras gives the undefined shape here, so the field is written all the
    // same.
    Shape shape = o.getShape();
    shape.serialize(stream);
    traceRecordField(name, shape.toString());
  }
  static int readShape(Object& o, std::iostream& stream, const char* name) {
    Shape shape;
    // On failure the object keeps the shape it had, and the field still returns 0.
    if (shape.deserialize(stream) == 0) {
      o.setShape(shape);
    }
    traceRecordField(name, shape.toString());
    return 0;
  }

  // Kept only while followed, so read into a path of its own.
  static void writePath(Object& o, std::iostream& stream, const char* name) {
    o.path().serialize(stream);
    traceRecordField(name, o.path().toString());
  }
  static int readPath(Object& o, std::iostream& stream, const char* name) {
    Path path;
    // The object's path is replaced only after a successful read; otherwise the old one stays.
    if (path.deserialize(stream) == 0) {
      o.setPath(path);
    }
    traceRecordField(name, path.toString());
    return 0;
  }
};

// Every attribute of the record, in the order a record holds them (which is
// not the order of their bits: direction comes before speed, and following a
// path before the path).
std::span<const Object::Field> Object::recordFields() {
  using O = Object;
  using R = Records;
  // serialize and deserialize both walk this table, so a row's place is part of the record's
  // layout: moving one changes what reader and writer expect. Rows built on a setter apply the
  // value read with that setter's checks and scene graph update.
  static constexpr Field FIELDS[] = {
      {attributeBit(ID), "ID", R::writeId, R::readId},
      recordField<O, &O::isActive, &O::setActive>(attributeBit(ACTIVE), "ACTIVE"),
      recordField<O, &O::isVisible, R::applyVisible>(attributeBit(VISIBLE), "VISIBLE"),
      {attributeBit(EVENTS), "EVENTS", R::writeEvents, R::readEvents},
      recordField<O, &O::m_box, &O::setBox>(attributeBit(BOX), "BOX"),
      recordField<O, &O::m_position, &O::setPosition>(attributeBit(POSITION), "POSITION"),
      recordField<O, &O::getType, &O::setType>(attributeBit(TYPE), "TYPE"),
      {attributeBit(ANIMATION), "ANIMATION", R::writeAnimation, R::readAnimation},
      recordField<O, &O::getAltitude, &O::setAltitude>(attributeBit(ALTITUDE), "ALTITUDE"),
      recordField<O, &O::getSolidness, &O::setSolidness, solidnessToString>(attributeBit(SOLIDNESS), "SOLIDNESS"),
      recordField<O, &O::getNoSoft, R::applyNoSoft>(attributeBit(NO_SOFT), "NO_SOFT"),
      recordField<O, &O::m_direction, &O::setDirection>(attributeBit(DIRECTION), "DIRECTION"),
      recordField<O, &O::m_speed, R::applySpeed>(attributeBit(SPEED), "SPEED"),
      recordField<O, &O::getAcceleration, &O::setAcceleration>(attributeBit(ACCELERATION), "ACCELERATION"),
      {attributeBit(SHAPE), "SHAPE", R::writeShape, R::readShape},
      recordField<O, &O::getFollowPath, &O::setFollowPath>(attributeBit(FOLLOW_PATH), "FOLLOW_PATH"),
      {attributeBit(PATH), "PATH", R::writePath, R::readPath},
      recordField<O, &O::getAvoidCollisions, &O::setAvoidCollisions>(attributeBit(AVOID_COLLISIONS),
                                                                     "AVOID_COLLISIONS"),
  };
  // Each attribute once: a new one in the enumeration needs its row here.
  static_assert(
      [] {
        std::uint32_t seen = 0;
        for (const Field& field : FIELDS) {
          // A repeated bit fails here, and a missing one leaves the sum below short of the full
          // mask, which is 262143 for the 18 attributes.
          if ((seen & field.bit) != 0) {
            return false;
          }
          seen |= field.bit;
        }
        return seen == ALL_OBJECT_ATTRIBUTES;
      }(),
      "every object attribute is in the record exactly once");
  return FIELDS;
}

void Object::readEvents(std::iostream& stream) {
  const LogManager& log = LogManager::getInstance();
  // The record's list replaces the present interests instead of adding to them.
  unregisterAll();
  std::int32_t count = 0;
  readInt(stream, count);
  logManager().writeLog(LOG_TRACE, "\tEVENTS: %d", count);
  int new_types = 0;
  // The count comes from the record, so the stream is tested on each round: a huge count ends when
  // the data does, and a negative one gives no rounds.
  for (std::int32_t i = 0; i < count && stream.good(); i++) {
    std::string name;
    if (readString(stream, name, "Object::deserialize()") != 0 || !stream.good()) {
      continue;
    }
    logManager().writeLog(LOG_TRACE, "\t\tsize %d", static_cast<int>(name.size()));
    // Only types unknown to their manager raise the counter, as && stops at a known one. Past the
    // tenth new type, further new ones are skipped while known ones are still registered.
    if (!managerFor(name).hasEventType(name) && ++new_types > MAX_NEW_RECORD_EVENTS) {
      log.writeLog("Object::deserialize(): Warning! More than %d new event types in a record: '%s' ignored.",
                   MAX_NEW_RECORD_EVENTS, name.c_str());
      continue;
    }
    if (registerInterest(name) != 0) {
      log.writeLog("Object::deserialize(): Error! Register interest: %s", name.c_str());
    }
    logManager().writeLog(LOG_TRACE, "\t\t%s (size %d)", name.c_str(), static_cast<int>(name.size()));
  }
}

int Object::serialize(std::iostream& stream, std::uint32_t attr) {
  const LogManager& log = LogManager::getInstance();
  log.writeLog(LOG_RECORDS, "Object::serialize(): attr is %u, modified is %u (%s)", attr, m_modified,
               boolToText(isModified()));
  log.writeLog(LOG_TRACE, "\t%s", maskToBits(attr).c_str());

  // Asked for, or else changed since the last record; writing clears the mark.
  const std::uint32_t wanted = attr != 0 ? attr : m_modified;
  // The mask leads the record, because deserialize needs it to tell which fields follow.
  writeInt(stream, static_cast<std::int32_t>(wanted));
  // Clears only what is being written: asked for POSITION while BOX is marked too, the BOX mark
  // stays for a later record.
  m_modified &= ~(wanted & ALL_OBJECT_ATTRIBUTES);
  writeRecordFields(recordFields(), *this, stream, wanted);
  return checkStream(stream, "Object::serialize()");
}

int Object::deserialize(std::iostream& stream, std::uint32_t* p_attr) {
  const LogManager& log = LogManager::getInstance();
  std::int32_t raw_mask = 0;
  readInt(stream, raw_mask);
  const auto mask = static_cast<std::uint32_t>(raw_mask);
  // Handed over before any field is read, so the caller has the mask even if the record is then
  // refused.
  if (p_attr != nullptr) {
    *p_attr = mask;
  }
  log.writeLog(LOG_RECORDS, "Object::deserialize(): attr %u (%s)", mask, maskToBits(mask).c_str());

  if (readRecordFields(recordFields(), *this, stream, mask) != 0) {
    return -1;
  }
  // The setters have marked what the record changed. Clearing the marks keeps the next serialize
  // with attr 0 from writing those values out again; a refused record returns earlier and leaves
  // them.
  m_modified = 0;
  log.writeLog(LOG_RECORDS, "Object::deserialize(): done checking all types.");
  return checkStream(stream, "Object::deserialize()");
}

}  // namespace ob
