#include "world/ObjectSet.h"

namespace ob {

ObjectSet::ObjectSet() : m_count(0) {}

int ObjectSet::insert(Object* p_o) {
  if (p_o == nullptr) {
    return -1;
  }
  const auto [entry, added] = m_index.try_emplace(p_o, Entry{m_slots.size(), 0});
  entry->second.count++;
  m_slots.push_back(p_o);
  m_count++;
  return 0;
}

int ObjectSet::remove(const Object* p_o) {
  const auto entry = m_index.find(p_o);
  if (entry == m_index.end()) {
    return -1;
  }
  Entry& found = entry->second;
  m_slots[found.first] = nullptr;
  m_count--;
  if (--found.count == 0) {
    m_index.erase(entry);
  } else {
    // Duplicates are rare: the next occurrence is found by looking.
    std::size_t next = found.first + 1;
    while (m_slots[next] != p_o) {
      next++;
    }
    found.first = next;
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
    Entry& entry = m_index.at(p_o);
    if (entry.first == i) {
      entry.first = kept;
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

bool ObjectSet::contains(const Object* p_o) const { return m_index.count(p_o) != 0; }

int ObjectSet::getCount() const { return m_count; }

bool ObjectSet::isEmpty() const { return m_count == 0; }

ObjectList ObjectSet::toList() const { return ObjectList(m_slots.data(), m_slots.size(), m_count); }

}  // namespace ob
