#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "world/ObjectList.h"

namespace ob {

class Object;

/// The world's own sets of objects (the scene graph's, the interest lists,
/// the deletions): objects in insertion order, as an ObjectList keeps them,
/// but inserted, removed and tested for in constant time, so deleting one
/// object costs the same in a world of a hundred as in one of twenty
/// thousand. Holds pointers it does not own.
class ObjectSet {
 public:
  ObjectSet();

  /// Appends; -1 for a null pointer. Like a list, it keeps duplicates.
  int insert(Object* p_o);
  /// Removes the first occurrence, keeping the order of the rest; -1 when
  /// the object is not there.
  int remove(const Object* p_o);
  /// Empties the set.
  void clear();

  /// Whether the object is in the set.
  bool contains(const Object* p_o) const;
  /// Objects in the set.
  int getCount() const;
  /// No objects.
  bool isEmpty() const;
  /// The objects in order, as a list of their own.
  ObjectList toList() const;

 private:
  // Where an object's first occurrence sits, and how many there are.
  struct Entry {
    std::size_t first;
    int count;
  };

  void compact();

  // In order; removed objects leave holes (nullptr) until the next compaction.
  std::vector<Object*> m_slots;
  std::unordered_map<const Object*, Entry> m_index;
  int m_count;
};

}  // namespace ob
