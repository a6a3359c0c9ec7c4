#include "world/ObjectSet.h"

#include "world/Object.h"

namespace ob {

namespace {

// Small sets grow by at least this many slots.
constexpr std::size_t MIN_GROWTH = 8;

}  // namespace

ObjectSet::ObjectSet(Role role) : m_role(role), m_count(0) {}

// With a role, the object says where it sits; the slot itself confirms it,
// so a place left from a set since emptied says nothing.
std::size_t ObjectSet::firstSlot(const Object* p_o) const {
  if (m_role == NO_ROLE) {
    const auto entry = m_index.find(p_o);
    return entry != m_index.end() ? entry->second.first : NOT_HERE;
  }
  const std::size_t slot = p_o->m_set_places[m_role - 1];
  return slot < m_slots.size() && m_slots[slot] == p_o ? slot : NOT_HERE;
}

void ObjectSet::setFirstSlot(const Object* p_o, std::size_t slot) {
  if (m_role == NO_ROLE) {
    m_index.at(p_o).first = slot;
  } else {
    const_cast<Object*>(p_o)->m_set_places[m_role - 1] = static_cast<std::uint32_t>(slot);
  }
}

int ObjectSet::insert(Object* p_o) {
  if (p_o == nullptr) {
    return -1;
  }
  if (m_role == NO_ROLE) {
    m_index.try_emplace(p_o, Entry{m_slots.size(), 0}).first->second.count++;
  } else if (firstSlot(p_o) == NOT_HERE) {
    p_o->m_set_places[m_role - 1] = static_cast<std::uint32_t>(m_slots.size());
  } else {
    // Held already: the extra occurrence is counted aside.
    m_index.try_emplace(p_o, Entry{0, 0}).first->second.count++;
  }
  // Half again, not double: a world's sets hold every object several times
  // over, and doubling leaves over a quarter of that room unused on average
  // (half again, under a fifth).
  if (m_slots.size() == m_slots.capacity()) {
    m_slots.reserve(m_slots.size() + m_slots.size() / 2 + MIN_GROWTH);
  }
  m_slots.push_back(p_o);
  m_count++;
  return 0;
}

int ObjectSet::remove(const Object* p_o) {
  const std::size_t first = firstSlot(p_o);
  if (first == NOT_HERE) {
    return -1;
  }
  m_slots[first] = nullptr;
  m_count--;
  // Occurrences beyond this one: with a role, those counted aside.
  const auto entry = m_index.find(p_o);
  const int left = entry == m_index.end() ? 0 : entry->second.count - (m_role == NO_ROLE ? 1 : 0);
  if (left == 0) {
    if (entry != m_index.end()) {
      m_index.erase(entry);
    }
  } else {
    // Duplicates are rare: the next occurrence is found by looking.
    std::size_t next = first + 1;
    while (m_slots[next] != p_o) {
      next++;
    }
    entry->second.count--;
    if (m_role != NO_ROLE && entry->second.count == 0) {
      m_index.erase(entry);
    }
    setFirstSlot(p_o, next);
  }
  // Holes cost a skip each: once they outnumber the objects, close them up.
  const std::size_t holes = m_slots.size() - static_cast<std::size_t>(m_count);
  if (holes > 16 && holes > static_cast<std::size_t>(m_count)) {
    compact();
  }
  return 0;
}

void ObjectSet::compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_slots.size(); i++) {
    Object* p_o = m_slots[i];
    if (p_o == nullptr) {
      continue;
    }
    // The first occurrence moves with its slot; later ones are found anew.
    if (firstSlot(p_o) == i) {
      setFirstSlot(p_o, kept);
    }
    m_slots[kept++] = p_o;
  }
  m_slots.resize(kept);
}

void ObjectSet::clear() {
  m_slots.clear();
  m_index.clear();
  m_count = 0;
}

bool ObjectSet::contains(const Object* p_o) const { return firstSlot(p_o) != NOT_HERE; }

int ObjectSet::getCount() const { return m_count; }

bool ObjectSet::isEmpty() const { return m_count == 0; }

ObjectList ObjectSet::toList() const { return ObjectList(m_slots.data(), m_slots.size(), m_count); }

}  // namespace ob
