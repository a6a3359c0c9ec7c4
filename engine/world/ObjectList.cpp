/*
 * Keeps object pointers in insertion order in a vector, beside a separate capacity figure that
 * insertion checks and doubles when the list is full. Searches and removals scan from the front,
 * so their cost rises with the length. The iterator holds an index and a pointer to the list, not
 * a copy: the list must outlive it, and changes to the list show up in the walk.
 */
#include "world/ObjectList.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <new>
#include <stdexcept>

#include "core/LogManager.h"

namespace ob {

// Empty lists allocate nothing: a query that meets nobody costs no heap.
ObjectList::ObjectList() : m_max_count(1) {}

// Rounds the capacity up to a power of two, so a count of 5 gives 8 and a count of 0 gives 1. The
// scan skips holes and ends once `count` pointers are found.
ObjectList::ObjectList(Object* const* p_slots, std::size_t slot_count, int count) : m_max_count(1) {
  while (m_max_count < count && m_max_count <= INT_MAX / 2) {
    m_max_count *= 2;
  }
  m_items.reserve(static_cast<std::size_t>(m_max_count));
  for (std::size_t i = 0; i < slot_count && std::ssize(m_items) < count; i++) {
    if (p_slots[i] != nullptr) {
      m_items.push_back(p_slots[i]);
    }
  }
}

// Copies get the room of the original in one allocation.
ObjectList::ObjectList(const ObjectList& other) : m_max_count(other.m_max_count) {
  m_items.reserve(static_cast<std::size_t>(m_max_count));
  m_items.assign(other.m_items.begin(), other.m_items.end());
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  // Assigning a vector from its own range is undefined, so self-assignment must skip this.
  if (this != &other) {
    m_max_count = other.m_max_count;
    m_items.reserve(static_cast<std::size_t>(m_max_count));
    m_items.assign(other.m_items.begin(), other.m_items.end());
  }
  return *this;
}

ObjectList::~ObjectList() = default;

// Doubles the room.
int ObjectList::grow() {
  // Doubling beyond this would overflow int.
  if (m_max_count > INT_MAX / 2) {
    return -1;
  }
  const int new_max = m_max_count == 0 ? 1 : m_max_count * 2;
  try {
    m_items.reserve(static_cast<std::size_t>(new_max));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Updated only after the reserve succeeds, so a failed allocation leaves the reported capacity
  // unchanged.
  m_max_count = new_max;
  return 0;
}

int ObjectList::insert(Object* p_o) {
  if (p_o == nullptr) {
    return -1;
  }
  if (std::ssize(m_items) == m_max_count && grow() == -1) {
    return -1;
  }
  m_items.push_back(p_o);
  return 0;
}

int ObjectList::remove(Object* p_o) {
  const auto found = std::find(m_items.begin(), m_items.end(), p_o);
  if (found == m_items.end()) {
    return -1;
  }
  m_items.erase(found);
  return 0;
}

// The reported capacity stays as it was.
void ObjectList::clear() { m_items.clear(); }

bool ObjectList::contains(const Object* p_o) const {
  return std::find(m_items.begin(), m_items.end(), p_o) != m_items.end();
}

int ObjectList::getCapacity() const { return m_max_count; }

void ObjectList::outOfRange(int index) const {
  LogManager::getInstance().writeLog("ObjectList::operator[](): Error! Index %d out of range [0, %d]", index,
                                     getCount() - 1);
  throw std::out_of_range("ObjectList::operator[](): Invalid index!");
}

ObjectList ObjectList::operator+(const ObjectList& other) const {
  ObjectList result(*this);
  for (Object* p_o : other.m_items) {
    // insert leaves out an item it cannot make room for.
    result.insert(p_o);
  }
  return result;
}

ObjectListIterator::ObjectListIterator(const ObjectList* p_list) : m_index(0), m_p_list(p_list) {}

void ObjectListIterator::first() { m_index = 0; }

// Removing the current object shifts its successor into this index, so a following next() skips
// that successor.
void ObjectListIterator::next() {
  if (m_index < m_p_list->getCount()) {
    m_index++;
  }
}

bool ObjectListIterator::isDone() const { return m_index >= m_p_list->getCount(); }

Object* ObjectListIterator::currentObject() const {
  return m_index < m_p_list->getCount() ? (*m_p_list)[m_index] : nullptr;
}

std::vector<Object*>::const_iterator ObjectListIterator::begin() const {
  // The index can exceed the count after removals; clamping it then yields an empty range.
  return m_p_list->begin() + std::min(m_index, m_p_list->getCount());
}

std::vector<Object*>::const_iterator ObjectListIterator::end() const { return m_p_list->end(); }

}  // namespace ob
