#include "world/ObjectList.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "core/LogManager.h"

namespace ob {

namespace {

Object** allocateItems(int capacity) {
  if (capacity <= 0) {
    return nullptr;
  }
  return static_cast<Object**>(std::malloc(sizeof(Object*) * static_cast<std::size_t>(capacity)));
}

}  // namespace

ObjectList::ObjectList() : m_count(0), m_max_count(1), m_p_items(allocateItems(1)) {
  if (m_p_items == nullptr) {
    m_max_count = 0;
  }
}

ObjectList::ObjectList(Object* const* p_slots, std::size_t slot_count, int count)
    : m_count(0), m_max_count(1), m_p_items(nullptr) {
  while (m_max_count < count && m_max_count <= INT_MAX / 2) {
    m_max_count *= 2;
  }
  m_p_items = allocateItems(m_max_count);
  if (m_p_items == nullptr) {
    m_max_count = 0;
    return;
  }
  for (std::size_t i = 0; i < slot_count && m_count < count; i++) {
    if (p_slots[i] != nullptr) {
      m_p_items[m_count++] = p_slots[i];
    }
  }
}

ObjectList::ObjectList(const ObjectList& other)
    : m_count(other.m_count),
      m_max_count(other.m_max_count),
      m_p_items(allocateItems(other.m_max_count)) {
  if (m_p_items == nullptr) {
    m_count = 0;
    m_max_count = 0;
    return;
  }
  if (m_count > 0) {
    std::memcpy(m_p_items, other.m_p_items, sizeof(Object*) * static_cast<std::size_t>(m_count));
  }
}

ObjectList& ObjectList::operator=(const ObjectList& other) {
  if (this == &other) {
    return *this;
  }
  std::free(m_p_items);
  m_p_items = allocateItems(other.m_max_count);
  if (m_p_items == nullptr) {
    m_count = 0;
    m_max_count = 0;
    return *this;
  }
  m_count = other.m_count;
  m_max_count = other.m_max_count;
  if (m_count > 0) {
    std::memcpy(m_p_items, other.m_p_items, sizeof(Object*) * static_cast<std::size_t>(m_count));
  }
  return *this;
}

ObjectList::~ObjectList() { std::free(m_p_items); }

// Doubles the capacity; a list whose first allocation failed starts again at one.
int ObjectList::grow() {
  if (m_max_count > INT_MAX / 2) {
    return -1;
  }
  const int new_max = m_max_count == 0 ? 1 : m_max_count * 2;
  void* p_new = std::realloc(m_p_items, sizeof(Object*) * static_cast<std::size_t>(new_max));
  if (p_new == nullptr) {
    return -1;
  }
  m_p_items = static_cast<Object**>(p_new);
  m_max_count = new_max;
  return 0;
}

int ObjectList::insert(Object* p_o) {
  if (p_o == nullptr) {
    return -1;
  }
  if (m_count == m_max_count && grow() == -1) {
    return -1;
  }
  m_p_items[m_count++] = p_o;
  return 0;
}

int ObjectList::remove(Object* p_o) {
  for (int i = 0; i < m_count; i++) {
    if (m_p_items[i] == p_o) {
      std::memmove(&m_p_items[i], &m_p_items[i + 1],
                   sizeof(Object*) * static_cast<std::size_t>(m_count - i - 1));
      m_count--;
      return 0;
    }
  }
  return -1;
}

void ObjectList::clear() { m_count = 0; }

bool ObjectList::contains(const Object* p_o) const {
  for (int i = 0; i < m_count; i++) {
    if (m_p_items[i] == p_o) {
      return true;
    }
  }
  return false;
}

int ObjectList::getCount() const { return m_count; }

bool ObjectList::isEmpty() const { return m_count == 0; }

int ObjectList::getCapacity() const { return m_max_count; }

Object* ObjectList::operator[](int index) const {
  if (index < 0 || index >= m_count) {
    LogManager::getInstance().writeLog("ObjectList::operator[](): Error! Index %d out of range [0, %d]",
                                       index, m_count - 1);
    throw std::out_of_range("ObjectList::operator[](): Invalid index!");
  }
  return m_p_items[index];
}

ObjectList ObjectList::operator+(const ObjectList& other) const {
  ObjectList result(*this);
  for (int i = 0; i < other.m_count; i++) {
    // insert skips null items and leaves out an item it cannot make room for.
    result.insert(other.m_p_items[i]);
  }
  return result;
}

ObjectListIterator::ObjectListIterator(const ObjectList* p_list) : m_index(0), m_p_list(p_list) {}

void ObjectListIterator::first() { m_index = 0; }

void ObjectListIterator::next() {
  if (m_index < m_p_list->getCount()) {
    m_index++;
  }
}

bool ObjectListIterator::isDone() const { return m_index >= m_p_list->getCount(); }

Object* ObjectListIterator::currentObject() const {
  return m_index < m_p_list->getCount() ? (*m_p_list)[m_index] : nullptr;
}

}  // namespace ob
