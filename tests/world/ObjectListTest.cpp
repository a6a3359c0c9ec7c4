/*
 * Checks the growing list of object pointers and the iterator that walks it. The list keeps
 * insertion order, allows the same object twice and refers to objects without owning them. Tests
 * build lists from five probes and read them back through an iterator, so a fault in the iterator
 * shows up in the list tests as well. An iterator stays tied to its list and sees items added
 * later.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Engine.h"
#include "support/Probe.h"
#include "world/ObjectList.h"

namespace {

using ob::ObjectList;
using ob::ObjectListIterator;
using obtest::Probe;

class ObjectListTest : public obtest::EngineTest {
 protected:
  // The engine must be running before the first probe is created, so the base comes first.
  void SetUp() override {
    obtest::EngineTest::SetUp();
    a = new Probe;
    b = new Probe;
    c = new Probe;
    d = new Probe;
    e = new Probe;
  }
  // The world manager deletes them when the engine stops.
  Probe *a, *b, *c, *d, *e;
};

// Walks with the iterator and not by index, and stops by isDone().
std::vector<ob::Object*> items(const ObjectList& list) {
  std::vector<ob::Object*> result;
  for (ObjectListIterator it(&list); !it.isDone(); it.next()) {
    result.push_back(it.currentObject());
  }
  return result;
}

TEST_F(ObjectListTest, Insert_KeepsOrderAndDoublesCapacity) {
  ObjectList list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.getCapacity(), 1);
  list.insert(a);
  list.insert(b);
  list.insert(c);
  EXPECT_EQ(list.getCount(), 3);
  // Capacity starts at 1 and doubles when an insert finds the list full: 1, 2, 4. The third item
  // thus leaves one free place.
  EXPECT_EQ(list.getCapacity(), 4);
  EXPECT_EQ(items(list), (std::vector<ob::Object*>{a, b, c}));
}

TEST_F(ObjectListTest, Insert_NullRefused) {
  ObjectList list;
  EXPECT_EQ(list.insert(nullptr), -1);
  EXPECT_EQ(list.getCount(), 0);
}

TEST_F(ObjectListTest, Remove_FirstOccurrenceOnly) {
  ObjectList list;
  list.insert(a);
  list.insert(b);
  list.insert(a);
  EXPECT_EQ(list.remove(a), 0);
  // The later a stays and b moves up to the front, so removal closes the gap and keeps the order.
  EXPECT_EQ(items(list), (std::vector<ob::Object*>{b, a}));
  EXPECT_EQ(list.remove(c), -1);
  EXPECT_EQ(list.getCount(), 2);
  EXPECT_EQ(ObjectList().remove(a), -1);
}

TEST_F(ObjectListTest, Clear_KeepsCapacityForReuse) {
  ObjectList list;
  for (Probe* p : {a, b, c, d, e}) {
    list.insert(p);
  }
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  // Five inserts took the capacity through 1, 2 and 4 to 8. Clearing resets the count and keeps
  // the storage.
  EXPECT_EQ(list.getCapacity(), 8);
  list.insert(e);
  EXPECT_EQ(items(list), (std::vector<ob::Object*>{e}));
}

TEST_F(ObjectListTest, Index_OutOfRangeLogsAndThrows) {
  ObjectList list;
  list.insert(a);
  EXPECT_EQ(list[0], a);
  // The bad values are the nearest ones on either side: with one item, index 1 equals the count
  // and is already out.
  for (int bad : {-1, 1}) {
    try {
      (void)list[bad];
      // Needed because a missing exception would otherwise skip the catch block and let the test
      // pass.
      ADD_FAILURE() << "no exception for index " << bad;
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "ObjectList::operator[](): Invalid index!");
    }
  }
  EXPECT_TRUE(obtest::logHasLine("ObjectList::operator[](): Error! Index -1 out of range [0, 0]"));
  EXPECT_TRUE(obtest::logHasLine("ObjectList::operator[](): Error! Index 1 out of range [0, 0]"));
}

TEST_F(ObjectListTest, Copies_AreIndependent) {
  ObjectList original;
  original.insert(a);
  original.insert(b);
  ObjectList copy(original);
  copy.remove(a);
  copy.insert(c);
  ObjectList assigned;
  assigned.insert(d);
  // The assignment replaces d, which was in the list before, and does not append to it.
  assigned = original;
  assigned.insert(e);
  // Assigning a list to itself must keep its items; freeing the old storage before copying would
  // lose them.
  assigned = assigned;

  EXPECT_EQ(items(original), (std::vector<ob::Object*>{a, b}));
  EXPECT_EQ(items(copy), (std::vector<ob::Object*>{b, c}));
  EXPECT_EQ(items(assigned), (std::vector<ob::Object*>{a, b, e}));
}

TEST_F(ObjectListTest, Concatenation_FirstListThenSecond) {
  ObjectList first, second;
  first.insert(a);
  first.insert(b);
  second.insert(c);
  second.insert(d);
  second.insert(e);
  // The sum is a new list with five items, and neither operand grows.
  const ObjectList both = first + second;
  EXPECT_EQ(items(both), (std::vector<ob::Object*>{a, b, c, d, e}));
  EXPECT_EQ(first.getCount(), 2);
}

TEST_F(ObjectListTest, Iterator_OnEmptyListAndPastTheEnd) {
  ObjectList list;
  ObjectListIterator it(&list);
  EXPECT_TRUE(it.isDone());
  EXPECT_EQ(it.currentObject(), nullptr);

  list.insert(a);
  it.first();
  EXPECT_EQ(it.currentObject(), a);
  it.next();
  // With one item the first step already reaches the end, and this second one must not go further.
  // Otherwise the cursor would stand at 2 and miss b, which is inserted at index 1.
  it.next();
  EXPECT_TRUE(it.isDone());
  // The cursor stopped at the end: a new item is the next one seen.
  list.insert(b);
  EXPECT_EQ(it.currentObject(), b);
}

// A range-for walks what the iterator walks; over an iterator, from where
// it stands (past the end: nothing).
TEST_F(ObjectListTest, RangeFor_TheListAndTheIteratorFromWhereItStands) {
  ObjectList list;
  for (Probe* p : {a, b, c}) {
    list.insert(p);
  }
  std::vector<ob::Object*> walked;
  for (ob::Object* p_o : list) {
    walked.push_back(p_o);
  }
  EXPECT_EQ(walked, items(list));

  ObjectListIterator it(&list);
  // Puts the iterator on b, so the loop over it must leave out a, unlike the loop over the list.
  it.next();
  walked.clear();
  for (ob::Object* p_o : it) {
    walked.push_back(p_o);
  }
  EXPECT_EQ(walked, (std::vector<ob::Object*>{b, c}));
  it.next();
  it.next();
  // Two steps from b reach the end of the three items; the third must leave the iterator there, so
  // that begin() still equals end().
  it.next();
  EXPECT_EQ(it.begin(), it.end());
  const ObjectList empty;
  EXPECT_EQ(empty.begin(), empty.end());
}

}  // namespace
