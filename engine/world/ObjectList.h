#pragma once

namespace ob {

class Object;

/// A growable list of object pointers it does not own. Lists are values:
/// copies are independent, so callers can walk a copy while the world changes.
class ObjectList {
 public:
  ObjectList();
  ObjectList(const ObjectList& other);
  ObjectList& operator=(const ObjectList& other);
  ~ObjectList();

  /// Appends; -1 for a null pointer or when the list cannot grow.
  int insert(Object* p_o);
  /// Removes the first occurrence, keeping the order of the rest.
  int remove(Object* p_o);
  void clear();

  bool contains(const Object* p_o) const;
  int getCount() const;
  bool isEmpty() const;
  int getCapacity() const;

  /// Logs and throws std::out_of_range on a bad index.
  Object* operator[](int index) const;

  /// This list followed by the non-null items of the other.
  ObjectList operator+(const ObjectList& other) const;

 private:
  int grow();

  int m_count;
  int m_max_count;
  Object** m_p_items;
};

class ObjectListIterator {
 public:
  explicit ObjectListIterator(const ObjectList* p_list);

  void first();
  void next();
  bool isDone() const;
  Object* currentObject() const;

 private:
  int m_index;
  const ObjectList* m_p_list;
};

}  // namespace ob
