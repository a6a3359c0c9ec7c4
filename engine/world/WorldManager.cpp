// The world manager owns every game object and the scene graph that files
// them (by type, altitude, solidness, and in the collision grid), the world's
// boundary and the view. Each step it moves objects, sends collision and out
// events, deletes what was marked for deletion, and draws the visible objects
// altitude by altitude, ending the display manager's layer after each. It
// reads headless from the configuration: a headless world draws only the
// objects that ask to be drawn.
#include "world/WorldManager.h"

#include <cmath>

#include "core/Config.h"
#include "core/EventRouting.h"
#include "core/LogManager.h"
#include "display/DisplayManager.h"
#include "events/EventCollision.h"
#include "events/EventKeyboard.h"
#include "events/EventMouse.h"
#include "events/EventOut.h"
#include "events/EventStep.h"
#include "world/Object.h"

namespace ob {

namespace {

// Worlds of fewer active objects than this are not looked ahead in: they
// stay in the cache from step to step (about a megabyte and a half of
// objects), and looking ahead only costs them. Measured on the world
// benchmark: at 1,000 and 5,000 objects a step takes a tenth less without
// it, at 20,000 a tenth more.
constexpr int LOOK_AHEAD_FROM = 10000;

bool containsHard(const ObjectList& list) {
  for (ObjectListIterator it(&list); !it.isDone(); it.next()) {
    if (it.currentObject()->getSolidness() == HARD) {
      return true;
    }
  }
  return false;
}

}  // namespace

WorldManager::WorldManager()
    : m_p_view_following(nullptr), m_moves_in_progress(0) {
  setType("WorldManager");
}

WorldManager::~WorldManager() = default;

bool WorldManager::isValid(const std::string& event_type) const {
  switch (delivererOf(event_type)) {
    case Deliverer::WORLD:
      return true;
    case Deliverer::AUTOMATIC:
      LogManager::getInstance().writeLog("WorldManager::isValid(): Event %s handled automatically.",
                                         event_type.c_str());
      return false;
    default:
      LogManager::getInstance().writeLog("WorldManager::isValid(): WorldManager does not handle %s",
                                         event_type.c_str());
      return false;
  }
}

int WorldManager::startUp() {
  if (alreadyStarted()) {
    return -1;
  }
  m_deletions.clear();
  m_boundary = Box();
  m_view = Box();
  m_view_slack = Vector();
  m_p_view_following = nullptr;
  if (m_scene_graph.startUp() != 0) {
    LogManager::getInstance().writeLog("WorldManager::startUp(): Error! Unable to startup Scenegraph");
    return -1;
  }
  Manager::startUp();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "WorldManager::startUp(): successfully started.");
  return 0;
}

void WorldManager::shutDown() {
  Manager::shutDown();
  // Objects taken out of the world and then marked are in none of its sets:
  // found before anything is deleted, they are deleted with the rest.
  ObjectList outside;
  const ObjectList marked = m_deletions.toList();
  for (ObjectListIterator it(&marked); !it.isDone(); it.next()) {
    if (!it.currentObject()->isInWorld()) {
      outside.insert(it.currentObject());
    }
  }
  const ObjectList all = m_scene_graph.activeObjects() + m_scene_graph.inactiveObjects() + outside;
  // Everything leaves at once, in whatever order: the scene graph's
  // refusals are expected now, and quiet.
  m_scene_graph.setFailuresExpected(true);
  for (ObjectListIterator it(&all); !it.isDone(); it.next()) {
    delete it.currentObject();
  }
  m_scene_graph.setFailuresExpected(false);
  m_deletions.clear();
  m_scene_graph.shutDown();
  LogManager::getInstance().writeLog(LOG_MANAGERS, "WorldManager::shutDown(): Successfully stopped.");
}

int WorldManager::insertObject(Object* p_o) {
  if (!isStarted()) {
    const LogManager& log = LogManager::getInstance();
    log.writeWarning(LOG_MINOR, "WorldManager::insertObject(): Warning! Not adding Object %d", p_o->getId());
    log.writeLog(LOG_MINOR, "                              because WorldManager not started.");
    return -1;
  }
  p_o->m_in_world = true;
  return m_scene_graph.insertObject(p_o);
}

int WorldManager::removeObject(Object* p_o) {
  if (p_o == m_p_view_following) {
    m_p_view_following = nullptr;
  }
  // Whatever the result, the object is in no set of the scene graph now.
  p_o->m_in_world = false;
  return m_scene_graph.removeObject(p_o);
}

int WorldManager::markForDelete(Object* p_o) {
  if (m_deletions.contains(p_o)) {
    return 0;
  }
  if (m_deletions.insert(p_o) == -1) {
    LogManager::getInstance().writeLog(
        "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
        static_cast<void*>(p_o));
    return -1;
  }
  return 0;
}

int WorldManager::markAllForDelete() {
  const ObjectList all = m_scene_graph.activeObjects() + m_scene_graph.inactiveObjects();
  for (Object* p_o : all) {
    if (markForDelete(p_o) != 0) {
      return -1;
    }
  }
  return all.getCount();
}

void WorldManager::update() {
  const ObjectList active = m_scene_graph.activeObjects();
  const int count = active.getCount();
  const bool look_ahead = count >= LOOK_AHEAD_FROM;
  for (int i = 0; i < count; i++) {
    Object* p_o = active[i];
    // What the next objects move with, and what they will meet, on its
    // way into the cache meanwhile: each stage uses what the one before
    // brought in.
    constexpr int AHEAD = 8;
    if (look_ahead && i + AHEAD < count) {
      const char* p_ahead = reinterpret_cast<const char*>(active[i + AHEAD]);
      __builtin_prefetch(p_ahead);
      __builtin_prefetch(p_ahead + 64);
    }
    const Grid& grid = m_scene_graph.getGrid();
    for (const auto [ahead, stage] : {std::pair{6, 0}, std::pair{4, 1}, std::pair{2, 2}}) {
      if (look_ahead && i + ahead < count) {
        grid.prefetchNear(active[i + ahead], stage);
      }
    }
    const Vector new_position = p_o->predictPosition();
    if (new_position != p_o->getPosition()) {
      moveObject(p_o, new_position);
    }
    p_o->followPath();
    p_o->applyAcceleration();
  }

  // Destructors may mark further objects; those go in the next round.
  while (!m_deletions.isEmpty()) {
    const ObjectList batch = m_deletions.toList();
    m_deletions.clear();
    for (ObjectListIterator it(&batch); !it.isDone(); it.next()) {
      delete it.currentObject();
    }
  }
}

void WorldManager::draw() {
  // Nothing is shown: only objects that asked to be drawn anyway are.
  const bool headless = Config::getInstance().getHeadless();
  for (int altitude = 0; altitude <= MAX_ALTITUDE; altitude++) {
    const ObjectList visible = m_scene_graph.visibleObjects(altitude);
    for (ObjectListIterator it(&visible); !it.isDone(); it.next()) {
      Object* p_o = it.currentObject();
      if (headless && !p_o->isDrawnWhenHeadless()) {
        continue;
      }
      // View objects stand in view coordinates: they are always on screen.
      if (boxIntersectsBox(getWorldBox(p_o), m_view) || p_o->isFixedToView()) {
        p_o->draw();
      }
    }
    // A higher altitude hides what is under its cells.
    DisplayManager::getInstance().endLayer();
  }
}

ObjectList WorldManager::getCollisions(const Object* p_o, const Vector& where) const {
  return m_scene_graph.getCollisions(p_o, where);
}

// A HARD mover that avoids collisions slides along the first HARD obstacle.
// Returns -1 when the slide is blocked too.
int WorldManager::slide(Object* p_o, Vector& where, ObjectList& collisions) const {
  Object* p_obstacle = nullptr;
  for (ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
    if (it.currentObject()->getSolidness() == HARD) {
      p_obstacle = it.currentObject();
      break;
    }
  }
  if (p_obstacle == nullptr) {
    return 0;
  }
  const Vector normal = getNormal(p_o, p_obstacle);
  const Vector direction = p_o->getDirection();
  Vector slide(direction.getX() * std::fabs(normal.getY()),
               direction.getY() * std::fabs(normal.getX()));
  if (std::fabs(normal.getX()) == 1.0f && std::fabs(normal.getY()) == 1.0f) {
    slide.setX(-slide.getX());
  }
  slide.normalize();
  slide.scale(p_o->getSpeed());
  where = p_o->getPosition() + slide;

  const ObjectList again = getCollisions(p_o, where);
  if (containsHard(again)) {
    LogManager::getInstance().writeLog(
        LOG_MANAGERS, "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move.");
    return -1;
  }
  collisions = again;
  return 0;
}

// "WorldManager::moveObject(): refused: Object 12 (Hunter) at (4.00, 7.00),
// HARD Object 3 (Wall)": formatted only when the level is on, as moves are
// the world's most frequent work.
void WorldManager::traceMove(int level, const char* what, const Object* p_o, const Vector& where,
                             const Object* p_other) const {
  const LogManager& log = LogManager::getInstance();
  if (log.getLogLevel() < level) {
    return;
  }
  if (p_other != nullptr) {
    log.writeLog(level, "WorldManager::moveObject(): %s Object %d (%s) at (%.2f, %.2f), %s Object %d (%s)", what,
                 p_o->getId(), p_o->getType().c_str(), static_cast<double>(where.getX()),
                 static_cast<double>(where.getY()), p_other->getSolidness() == HARD ? "HARD" : "SOFT",
                 p_other->getId(), p_other->getType().c_str());
  } else {
    log.writeLog(level, "WorldManager::moveObject(): %s Object %d (%s) at (%.2f, %.2f)", what, p_o->getId(),
                 p_o->getType().c_str(), static_cast<double>(where.getX()), static_cast<double>(where.getY()));
  }
}

int WorldManager::moveObject(Object* p_o, const Vector& where) {
  const int trace_level = LogManager::getInstance().getLogLevel();
  Vector destination = where;
  if (p_o->isSolid()) {
    // A list per move in progress (a collision handler may move objects
    // too), kept from move to move: a move allocates nothing.
    if (m_collision_lists.size() <= m_moves_in_progress) {
      m_collision_lists.push_back(std::make_unique<ObjectList>());
    }
    ObjectList& collisions = *m_collision_lists[m_moves_in_progress];
    const MoveInProgress in_progress(m_moves_in_progress);
    m_scene_graph.getGrid().collisionsInto(p_o, destination, collisions);
    if (!collisions.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions() &&
        slide(p_o, destination, collisions) == -1) {
      return -1;
    }
    if (!collisions.isEmpty()) {
      const Object* p_blocker = nullptr;
      const Vector before = p_o->getPosition();
      for (ObjectListIterator it(&collisions); !it.isDone(); it.next()) {
        Object* p_other = it.currentObject();
        if (trace_level >= LOG_MOVES) {
          traceMove(LOG_MOVES, "collision of", p_o, destination, p_other);
        }
        const EventCollision collision(p_o, p_other, destination);
        p_o->eventHandler(&collision);
        p_other->eventHandler(&collision);
        const bool hard = p_o->getSolidness() == HARD && p_other->getSolidness() == HARD;
        if (p_blocker == nullptr && (hard || (p_o->getNoSoft() && p_other->getSolidness() == SOFT))) {
          p_blocker = p_other;
        }
      }
      if (p_blocker != nullptr) {
        if (trace_level >= LOG_MANAGERS) {
          traceMove(LOG_MANAGERS, "refused:", p_o, destination, p_blocker);
        }
        return -1;
      }
      // A handler that moved the mover has the last word on where it is.
      if (p_o->getPosition() != before) {
        if (trace_level >= LOG_MANAGERS) {
          traceMove(LOG_MANAGERS, "refused: a collision handler moved", p_o, destination, nullptr);
        }
        return -1;
      }
    }
  }
  if (trace_level >= LOG_MOVES) {
    traceMove(LOG_MOVES, "moved:", p_o, destination, nullptr);
  }

  const Box old_box = getWorldBox(p_o);
  p_o->setPosition(destination);
  const Box new_box = getWorldBox(p_o);
  if (boxIntersectsBox(old_box, m_boundary) && !boxIntersectsBox(new_box, m_boundary)) {
    const EventOut out;
    p_o->eventHandler(&out);
  }
  if (p_o == m_p_view_following) {
    followView(p_o->getPosition());
  }
  return 0;
}

void WorldManager::followView(const Vector& position) {
  const float half_width = m_view.getHorizontal() * 0.5f;
  const float half_height = m_view.getVertical() * 0.5f;
  float cx = m_view.getCorner().getX() + half_width;
  float cy = m_view.getCorner().getY() + half_height;

  const float left = cx - m_view_slack.getX() * m_view.getHorizontal() * 0.5f;
  const float right = cx + m_view_slack.getX() * m_view.getHorizontal() * 0.5f;
  const float top = cy - m_view_slack.getY() * m_view.getVertical() * 0.5f;
  const float bottom = cy + m_view_slack.getY() * m_view.getVertical() * 0.5f;

  if (left > position.getX()) {
    cx -= left - position.getX();
  } else if (position.getX() > right) {
    cx += position.getX() - right;
  }
  if (top > position.getY()) {
    cy -= top - position.getY();
  } else if (position.getY() > bottom) {
    cy += position.getY() - bottom;
  }
  setViewPosition(Vector(cx, cy));
}

ObjectList WorldManager::objectsOfType(const std::string& type) const {
  return m_scene_graph.objectsOfType(type);
}

void WorldManager::setBoundary(const Box& boundary) {
  if (boundary == m_boundary) {
    return;
  }
  m_boundary = boundary;
  m_scene_graph.shutDown();
  m_scene_graph.startUp();
}

Box WorldManager::getBoundary() const { return m_boundary; }

void WorldManager::setView(const Box& view) { m_view = view; }

Box WorldManager::getView() const { return m_view; }

void WorldManager::setViewPosition(const Vector& position) {
  float x = position.getX() - m_view.getHorizontal() * 0.5f;
  float y = position.getY() - m_view.getVertical() * 0.5f;
  if (x + m_view.getHorizontal() > m_boundary.getHorizontal()) {
    x = m_boundary.getHorizontal() - m_view.getHorizontal();
  }
  if (y + m_view.getVertical() > m_boundary.getVertical()) {
    y = m_boundary.getVertical() - m_view.getVertical();
  }
  x = x < 0.0f ? 0.0f : x;
  y = y < 0.0f ? 0.0f : y;
  m_view.setCorner(Vector(x, y));
}

void WorldManager::setViewSlack(const Vector& slack) {
  if (!valueInRange(slack.getX(), 0.0f, 1.0f) || !valueInRange(slack.getY(), 0.0f, 1.0f)) {
    LogManager::getInstance().writeLog(
        "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
  }
  m_view_slack = slack;
}

Vector WorldManager::getViewSlack() const { return m_view_slack; }

void WorldManager::setViewFollowing(Object* p_o) {
  m_p_view_following = p_o;
  if (p_o != nullptr) {
    setViewPosition(p_o->getPosition());
  }
}

Object* WorldManager::getViewFollowing() const { return m_p_view_following; }

Vector viewToWorld(const Vector& view_position) {
  return view_position + WorldManager::getInstance().getView().getCorner();
}

Vector worldToView(const Vector& world_position) {
  return world_position - WorldManager::getInstance().getView().getCorner();
}

Vector getNormal(const Object* p_o, const Object* p_other) {
  const Vector velocity = p_o->getVelocity();
  const Vector position = p_o->getPosition();
  Vector last_free = position;
  const Box other = getWorldBox(p_other);

  // Bisect the step for the last position short of the obstacle.
  float fraction = 0.5f;
  for (int n = 1; n <= 7; n++) {
    Vector candidate = velocity;
    candidate.scale(fraction);
    candidate = position + candidate;
    const float step = std::ldexp(1.0f, -n);
    if (boxIntersectsBox(getWorldBox(p_o, candidate), other)) {
      fraction -= step;
    } else {
      last_free = candidate;
      fraction += step;
    }
  }
  const Box free_box = getWorldBox(p_o, last_free);

  const float w = other.getHorizontal();
  const float h = other.getVertical();
  const Vector corner = other.getCorner();
  struct Probe {
    float dx, dy;
    Vector normal;
  };
  // Sides before corners, so a side contact gives an axis-aligned normal.
  const Probe probes[] = {
      {0, -h, Vector(0, -1)}, {0, h, Vector(0, 1)},   {-w, 0, Vector(-1, 0)},
      {w, 0, Vector(1, 0)},   {-w, -h, Vector(-1, -1)}, {w, -h, Vector(1, -1)},
      {-w, h, Vector(-1, 1)}, {w, h, Vector(1, 1)},
  };
  for (const Probe& probe : probes) {
    const Box probe_box(corner + Vector(probe.dx, probe.dy), w, h);
    if (boxIntersectsBox(free_box, probe_box)) {
      return probe.normal;
    }
  }
  LogManager::getInstance().writeLog(LOG_NOTICE, "getNormal(): No collision detected. Returning (0,0).");
  return Vector();
}

}  // namespace ob
