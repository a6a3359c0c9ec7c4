#pragma once

#include <cstddef>
#include <vector>

namespace ob {

class Object;

/// A growable list of object pointers it does not own. Lists are values:
/// copies are independent, so callers can walk a copy while the world changes.
class ObjectList {
 public:
  /// Empty.
  ObjectList();
  /// An independent copy.
  ObjectList(const ObjectList& other);
  /// Becomes an independent copy.
  ObjectList& operator=(const ObjectList& other);
  /// The objects stay; only the list goes.
  ~ObjectList();

  /// Appends; -1 for a null pointer or when the list cannot grow.
  int insert(Object* p_o);
  /// Removes the first occurrence, keeping the order of the rest.
  int remove(Object* p_o);
  /// Empties the list.
  void clear();

  /// Whether the object is in the list.
  bool contains(const Object* p_o) const;
  /// Objects in the list.
  int getCount() const { return static_cast<int>(m_items.size()); }
  /// No objects.
  bool isEmpty() const { return m_items.empty(); }
  /// Room before the list grows.
  int getCapacity() const;

  /// Logs and throws std::out_of_range on a bad index.
  Object* operator[](int index) const {
    if (index < 0 || index >= getCount()) {
      outOfRange(index);
    }
    return m_items[static_cast<std::size_t>(index)];
  }

  /// The first object, for a range-for: `for (ob::Object* p_o : list)`.
  /// Like any vector's, these iterators are invalidated by inserting into
  /// or removing from this list (never by the world changing: the list is
  /// a copy).
  std::vector<Object*>::const_iterator begin() const { return m_items.begin(); }
  /// Past the last object.
  std::vector<Object*>::const_iterator end() const { return m_items.end(); }

  /// This list followed by the non-null items of the other.
  ObjectList operator+(const ObjectList& other) const;

 private:
  friend class ObjectSet;
  friend class Grid;
  // The non-null pointers of a set's slots, `count` of them, in one block of
  // the capacity insertions one by one would have grown to.
  ObjectList(Object* const* p_slots, std::size_t slot_count, int count);

  int grow();
  [[noreturn]] void outOfRange(int index) const;

  std::vector<Object*> m_items;
  // The room the list reports: it doubles as the list grows, and copies keep
  // it, whatever the vector keeps underneath.
  int m_max_count;
};

/// Walks a list from the first object to the last.
class ObjectListIterator {
 public:
  /// At the list's first object.
  explicit ObjectListIterator(const ObjectList* p_list);

  /// Back to the first object.
  void first();
  /// On to the next object.
  void next();
  /// Past the last object.
  bool isDone() const;
  /// The object at the iterator; nullptr when done.
  Object* currentObject() const;

  /// For a range-for over the objects from the iterator's to the last:
  /// `for (ob::Object* p_o : ob::ObjectListIterator(&list))`.
  std::vector<Object*>::const_iterator begin() const;
  /// Past the last object.
  std::vector<Object*>::const_iterator end() const;

 private:
  int m_index;
  const ObjectList* m_p_list;
};

}  // namespace ob
