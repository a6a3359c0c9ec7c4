/*
 * Sends a can back to the left each time it leaves on the right, and adds a new one at every
 * second exit while fewer than MAX_CANS exist. Both counters are shared by all cans, so the exits
 * of different cans add up; the can count follows construction and destruction.
 */
#include "Junk.h"

#include "Fish.h"
#include "Round.h"
#include "core/LogManager.h"
#include "events/EventOut.h"
#include "world/WorldManager.h"

namespace {

int g_can_count = 0;
int g_leave_count = 0;

int rowSpan() {
  const int height = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getVertical());
  // Height 24 gives 15, so rows 6 to 20; a world of 10 rows or fewer gives 1, row 6 only.
  return height - 9 > 1 ? height - 9 : 1;
}

}  // namespace

Junk::Junk() : m_hit(false), m_round_id(Round::currentId()) {
  if (setSprite("junk") != 0) {
    ob::LogManager::getInstance().writeLog("Junk::Junk(): Warning! Sprite 'junk' not found");
  }
  setType("Junk");
  setSolidness(ob::SOFT);
  setAltitude(2);
  g_can_count++;
  moveToStart(this, rowSpan(), 0.15f, 0.35f);
}

Junk::~Junk() { g_can_count--; }

int Junk::eventHandler(const ob::Event* p_event) {
  if (p_event->getType() != ob::OUT_EVENT) {
    return 0;
  }
  // A can hit, or of a round that is over or gone, brings no more.
  if (m_hit || getPosition().getX() < 0) {
    return 1;
  }
  // A can made without a round skips this test and keeps coming back.
  if (m_round_id != Round::NO_ROUND) {
    const Round* p_round = Round::withId(m_round_id);
    if (p_round == nullptr || p_round->isOver()) {
      return 1;
    }
  }
  g_leave_count++;
  if (g_leave_count % 2 == 0 && g_can_count < MAX_CANS) {
    new Junk;
  }
  moveToStart(this, rowSpan(), 0.15f, 0.35f);
  return 1;
}

bool Junk::isHit() const { return m_hit; }
void Junk::setHit(bool hit) { m_hit = hit; }
int Junk::getCanCount() { return g_can_count; }
int Junk::getLeaveCount() { return g_leave_count; }
void Junk::resetLeaveCount() { g_leave_count = 0; }
