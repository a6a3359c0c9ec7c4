#pragma once

#include <cstddef>
#include <cstdint>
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
  /// Where a set keeps each object's place. A set with a role keeps it in
  /// the object itself, in the place of that role (an object is in one set
  /// of a role at a time: the scene graph's sets), which costs a world of
  /// many objects no memory per object beyond the place; a set without one
  /// keeps a table of its own (an object may be in any number of those: the
  /// interest lists; and the deletions, which an object passes through once,
  /// need no room in every object).
  enum Role : std::uint8_t {
    NO_ROLE,
    ALL_OBJECTS,  ///< Every active object.
    SOLID,        ///< The solid ones.
    VISIBLE,      ///< The visible ones of one altitude.
    INACTIVE,     ///< The inactive ones.
    TYPE,         ///< Those of one type.
    ROLE_COUNT,
  };
  /// The number of places an object keeps.
  static constexpr std::size_t PLACES = ROLE_COUNT - 1;

  /// An empty set; a role other than NO_ROLE keeps its places in the objects.
  explicit ObjectSet(Role role = NO_ROLE);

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

  // The slot of the object's first occurrence, or NOT_HERE.
  static constexpr std::size_t NOT_HERE = static_cast<std::size_t>(-1);
  std::size_t firstSlot(const Object* p_o) const;
  void setFirstSlot(const Object* p_o, std::size_t slot);
  void compact();

  Role m_role;
  // In order; removed objects leave holes (nullptr) until the next compaction.
  std::vector<Object*> m_slots;
  // Without a role: every object's entry. With one: only the counts of
  // objects held more than once (rare), beyond the first.
  std::unordered_map<const Object*, Entry> m_index;
  int m_count;
};

}  // namespace ob
