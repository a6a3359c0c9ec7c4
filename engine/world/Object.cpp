#include "world/Object.h"

#include "core/GameManager.h"
#include "core/LogManager.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventPath.h"
#include "events/EventStep.h"
#include "input/InputManager.h"
#include "resources/ResourceManager.h"
#include "world/SceneGraph.h"
#include "world/WorldManager.h"

namespace ob {

namespace {

// Ids are never reused in a run.
int g_next_id = 1;

// The manager that delivers events of this type.
Manager& managerFor(const std::string& event_type) {
  if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT) {
    return InputManager::getInstance();
  }
  if (event_type == STEP_EVENT) {
    return GameManager::getInstance();
  }
  return WorldManager::getInstance();
}

Vector normalized(Vector v) {
  v.normalize();
  return v;
}

}  // namespace

std::string solidnessToString(Solidness solidness) {
  switch (solidness) {
    case HARD:
      return "hard";
    case SOFT:
      return "soft";
    case SPECTRAL:
      return "spectral";
  }
  return "undefined";
}

Object::Object()
    : m_id(g_next_id++),
      m_type("(Undefined)"),
      m_is_active(true),
      m_is_visible(true),
      m_box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
      m_position(1.0f, 1.0f),
      m_speed(0.0f),
      m_altitude(2),
      m_solidness(HARD),
      m_no_soft(false),
      m_event_count(0),
      m_modified(ALL_OBJECT_ATTRIBUTES),
      m_follow_path(false),
      m_avoid_collisions(false),
      m_in_world(false) {
  if (WorldManager::getInstance().insertObject(this) == -1) {
    LogManager::getInstance().writeLog("Object::Object(): Error! Unable to add %p to game world.",
                                       static_cast<void*>(this));
  }
}

Object::~Object() {
  for (int i = m_event_count - 1; i >= 0; i--) {
    const std::string event_type = m_event_name[static_cast<std::size_t>(i)];
    unregisterInterest(event_type);
  }
  if (m_in_world && WorldManager::getInstance().removeObject(this) == -1) {
    LogManager::getInstance().writeLog("Object::~Object(): Error! Unable to remove %p from game world.",
                                       static_cast<void*>(this));
  }
}

void Object::markModified(ObjectAttribute attribute) { m_modified |= attributeBit(attribute); }

void Object::setType(const std::string& type) {
  WorldManager::getInstance().getSceneGraph().updateType(this, type);
  m_type = type;
  markModified(TYPE);
}

int Object::setPosition(const Vector& position) {
  if (position == m_position) {
    return 0;
  }
  WorldManager::getInstance().getSceneGraph().updatePosition(this, position);
  m_position = position;
  markModified(POSITION);
  return 0;
}

int Object::setSolidness(Solidness solidness) {
  if (solidness == m_solidness) {
    return 0;
  }
  if (static_cast<std::uint32_t>(solidness) > SPECTRAL) {
    LogManager::getInstance().writeLog(
        "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.",
        static_cast<int>(solidness));
    return -1;
  }
  if (WorldManager::getInstance().getSceneGraph().updateSolidness(this, solidness) == -1) {
    return -1;
  }
  m_solidness = solidness;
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
  if (!valueInRange(static_cast<float>(altitude), 0.0f, static_cast<float>(MAX_ALTITUDE))) {
    LogManager::getInstance().writeLog(
        "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", altitude, 0,
        MAX_ALTITUDE);
    return -1;
  }
  if (WorldManager::getInstance().getSceneGraph().updateAltitude(this, altitude) == -1) {
    return -1;
  }
  m_altitude = altitude;
  markModified(ALTITUDE);
  return 0;
}

void Object::setDirection(const Vector& direction) { m_direction = normalized(direction); }

void Object::setVelocity(const Vector& velocity) {
  m_speed = velocity.getMagnitude();
  m_direction = normalized(velocity);
  markModified(SPEED);
  markModified(DIRECTION);
}

void Object::setAcceleration(const Vector& acceleration) {
  m_acceleration = acceleration;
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

int Object::draw() { return m_animation.draw(m_position); }

void Object::setModified(std::uint32_t modified) { m_modified = modified; }

std::uint32_t Object::getModified() const { return m_modified; }

void Object::setFollowPath(bool follow_path) {
  m_follow_path = follow_path;
  if (!m_path.isDone()) {
    setDirection(normalized(m_path.getCurrent() - m_position));
  }
  markModified(FOLLOW_PATH);
}

int Object::eventHandler(const Event* p_event) {
  if (p_event->getType() != PATH_EVENT) {
    return 0;
  }
  const auto* p_path_event = dynamic_cast<const EventPath*>(p_event);
  if (p_path_event == nullptr) {
    LogManager::getInstance().writeLog("Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  if (p_path_event->getResult() == 2) {
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  return 1;
}

int Object::getId() const { return m_id; }
std::string Object::getType() const { return m_type; }
bool Object::isActive() const { return m_is_active; }
Box Object::getBox() const { return m_box; }
Vector Object::getPosition() const { return m_position; }
Vector Object::getDirection() const { return m_direction; }
float Object::getSpeed() const { return m_speed; }
Vector Object::getAcceleration() const { return m_acceleration; }
int Object::getAltitude() const { return m_altitude; }
Solidness Object::getSolidness() const { return m_solidness; }
bool Object::getNoSoft() const { return m_no_soft; }
bool Object::getAvoidCollisions() const { return m_avoid_collisions; }
Animation Object::getAnimation() const { return m_animation; }
bool Object::getFollowPath() const { return m_follow_path; }
Path Object::getPath() const { return m_path; }
int Object::getEventCount() const { return m_event_count; }
bool Object::isInWorld() const { return m_in_world; }

std::string Object::getEventName(int index) const {
  return index >= 0 && index < m_event_count ? m_event_name[static_cast<std::size_t>(index)]
                                             : std::string();
}

bool Object::isSolid() const { return m_solidness == HARD || m_solidness == SOFT; }

Vector Object::getVelocity() const {
  Vector velocity = m_direction;
  velocity.scale(m_speed);
  return velocity;
}

Vector Object::predictPosition() const { return m_position + getVelocity(); }

bool Object::isModified() const { return m_modified != 0; }

void Object::setPath(const Path& path) {
  m_path = path;
  markModified(PATH);
}

int Object::registerInterest(const std::string& event_type) {
  if (m_event_count == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).registerInterest(this, event_type) == -1) {
    return -1;
  }
  m_event_name.push_back(event_type);
  m_event_count++;
  markModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(const std::string& event_type) {
  int index = -1;
  for (int i = 0; i < m_event_count; i++) {
    if (m_event_name[static_cast<std::size_t>(i)] == event_type) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1) {
    return -1;
  }
  m_event_name.erase(m_event_name.begin() + index);
  m_event_count--;
  markModified(EVENTS);
  return 0;
}

void Object::followPath() {
  if (!m_follow_path) {
    return;
  }
  while (!m_path.isDone()) {
    const Vector waypoint = m_path.getCurrent();
    if (distance(m_position, waypoint) > m_speed * 3.0f * 0.25f) {
      setDirection(normalized(waypoint - m_position));
      return;
    }
    setPosition(waypoint);
    m_path.next();
    markModified(PATH);
  }
  setDirection(Vector());
  setFollowPath(false);
}

void Object::applyAcceleration() {
  if (m_acceleration != Vector()) {
    setVelocity(getVelocity() + m_acceleration);
  }
}

Box getWorldBox(const Object* p_o) { return getWorldBox(p_o, p_o->getPosition()); }

Box getWorldBox(const Object* p_o, const Vector& where) {
  const Box box = p_o->getBox();
  return Box(box.getCorner() + where, box.getHorizontal(), box.getVertical());
}

}  // namespace ob
