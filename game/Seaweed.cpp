/*
 * Picks a random column once, when made, and works out the row anew at each draw: a world of 24
 * rows puts the plant on row 22, and a change of height moves it.
 */
#include "Seaweed.h"

#include <cstdlib>

#include "world/WorldManager.h"

Seaweed::Seaweed() : m_column(0) {
  setType("Seaweed");
  setSprite("seaweed");
  setAltitude(1);
  setSolidness(ob::SPECTRAL);
  m_column = std::rand() % 63 + 10;
}

int Seaweed::draw() {
  // On the second-last row, whatever the world's height now.
  const int height = static_cast<int>(ob::WorldManager::getInstance().getBoundary().getVertical());
  setPosition(ob::Vector(static_cast<float>(m_column), static_cast<float>(height - 2)));
  Object::draw();
  return 0;
}

int Seaweed::getColumn() const { return m_column; }
