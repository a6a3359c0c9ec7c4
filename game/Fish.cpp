#include "Fish.h"

#include <cstdlib>

#include "core/LogManager.h"
#include "events/EventOut.h"
#include "world/WorldManager.h"

namespace {

int worldHeight() {
  return static_cast<int>(ob::WorldManager::getInstance().getBoundary().getVertical());
}

}  // namespace

void moveToStart(ob::Object* p_o, int row_span, float min_speed, float max_speed) {
  // Never a row span below 1: the modulo must not divide by zero in a low world.
  const int rows = row_span < 1 ? 1 : row_span;
  const int r1 = std::rand();
  const float width = p_o->getBox().getHorizontal();
  const float x = -(width + static_cast<float>(r1 % 30));
  const int r2 = std::rand();
  const float y = static_cast<float>(r2 % rows + 6);
  ob::WorldManager::getInstance().moveObject(p_o, ob::Vector(x, y));

  // Scaled by the generator's own range, which here is wider than 32767.
  const int r3 = std::rand();
  const float range = max_speed - min_speed;
  const float speed = static_cast<float>(r3) / static_cast<float>(RAND_MAX) * range + min_speed;
  p_o->setVelocity(ob::Vector(speed, 0));
}

Fish::Fish() : m_scored(false) {
  if (setSprite("fish") != 0) {
    ob::LogManager::getInstance().writeLog("Fish::Fish(): Warning! Sprite 'fish' not found");
  }
  setType("Fish");
  setSolidness(ob::SOFT);
  setAltitude(2);
  moveToStart(this, worldHeight() - 8, 0.2f, 0.6f);
}

int Fish::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::OUT_EVENT) {
    return 0;
  }
  // Only a fish that left on the right comes round again.
  if (getPosition().getX() >= 0) {
    moveToStart(this, worldHeight() - 8, 0.2f, 0.6f);
  }
  return 1;
}

bool Fish::isScored() const { return m_scored; }

void Fish::setScored(bool scored) { m_scored = scored; }
