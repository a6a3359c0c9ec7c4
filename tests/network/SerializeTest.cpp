/*
 * Checks how engine objects become byte records and are restored from them. A record starts with a
 * 32-bit mask of attribute bits, followed by the marked fields in a fixed order, so writer and
 * reader must agree on both. Some tests compare the bytes with a record built by hand from the
 * write helpers, some read a record into a second object, and others feed in damaged or extreme
 * records. Without an explicit mask, serialize() writes what is marked as modified and clears
 * those marks. The fixture starts an engine and loads one sprite that animation records refer to
 * by name.
 */
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "display/ViewObject.h"
#include "events/EventView.h"
#include "network/Serialize.h"
#include "resources/ResourceManager.h"
#include "support/Engine.h"
#include "support/Probe.h"
#include "support/World.h"
#include "world/WorldManager.h"

namespace {

using ob::Vector;

std::stringstream newStream() {
  // Binary mode keeps the bytes untranslated, and opening for both directions lets a test read
  // back from the start what it has just written.
  return std::stringstream(std::ios::in | std::ios::out | std::ios::binary);
}

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) {
    // Appending one char at a time keeps zero bytes, at which a string literal would end, and the
    // cast allows values such as 0xfe.
    text += static_cast<char>(value);
  }
  return text;
}

TEST(SerializeBlocksTest, ValuesAreRawLittleEndian) {
  std::stringstream stream = newStream();
  ob::writeInt(stream, 0x01020304);
  ob::writeInt(stream, -2);
  ob::writeFloat(stream, 1.0f);
  ob::writeBool(stream, true);
  ob::writeCount(stream, 258);
  ob::writeString(stream, "ab");
  // Integers take 4 bytes, lowest first, so 0x01020304 becomes 4, 3, 2, 1. The float 1.0 is
  // 0x3f800000, a bool is one byte and a count is eight: 258 = 2 + 1 * 256. A string is its count
  // followed by its characters, with no terminator.
  EXPECT_EQ(stream.str(), bytes({4, 3, 2, 1, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0x80, 0x3f, 1,
                                 2, 1, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}));
}

TEST(SerializeBlocksTest, BuildingBlocks_RoundTripAtTheirSizes) {
  std::stringstream stream = newStream();
  const ob::Box box(Vector(-0.5f, 2), 3, 4.25f);
  ob::Path path;
  path.addWaypoint(Vector(1, 2));
  path.addWaypoint(Vector(3, 4));
  // Moves the path's index off 0, so the check at the end shows that the index is not part of the
  // record: the path read back starts at its first waypoint.
  path.next();
  ASSERT_EQ(box.serialize(stream), 0);
  EXPECT_EQ(stream.str().size(), 16u);
  ASSERT_EQ(path.serialize(stream), 0);
  // A box is four floats, 16 bytes. The path adds an 8-byte count and two waypoints of 8 bytes
  // each.
  EXPECT_EQ(stream.str().size(), 16u + 8u + 16u);

  ob::Box box_read;
  ob::Path path_read;
  EXPECT_EQ(box_read.deserialize(stream), 0);
  EXPECT_EQ(path_read.deserialize(stream), 0);
  EXPECT_EQ(box_read, box);
  EXPECT_EQ(path_read.toString(), "(1,2)|(3,4)|");
  EXPECT_EQ(path_read.getIndex(), 0);
}

class SerializeTest : public obtest::EngineTest {
 protected:
  void SetUp() override {
    obtest::EngineTest::SetUp();
    // Records carry the sprite's name, not its data, so "thing" must be loaded before an animation
    // that uses it is read.
    ASSERT_EQ(ob::ResourceManager::getInstance().loadSprite(
                  obtest::fixturesDir() + "/sprites/robust.txt", "thing"),
              0);
  }
};

TEST_F(SerializeTest, NewObject_WritesEveryAttributeOnceThenOnlyTheMask) {
  ob::Object o;
  std::stringstream stream = newStream();
  ASSERT_EQ(o.serialize(stream), 0);
  EXPECT_EQ(o.getModified(), 0u);

  // The record, built field by field in stream order.
  std::stringstream expected = newStream();
  // 0x3FFFF has the lowest 18 bits set, one for each field written below: a new object counts as
  // modified in all of them.
  ob::writeInt(expected, 0x3FFFF);
  ob::writeInt(expected, o.getId());
  ob::writeBool(expected, true);
  ob::writeBool(expected, true);
  // The number of registered events. It is zero, so no names follow.
  ob::writeInt(expected, 0);
  ob::Box(Vector(-0.5f, -0.5f), 0.99f, 0.99f).serialize(expected);
  Vector(1, 1).serialize(expected);
  ob::writeString(expected, "(Undefined)");
  ob::Animation().serialize(expected);
  ob::writeInt(expected, 2);
  ob::writeInt(expected, ob::HARD);
  ob::writeBool(expected, false);
  Vector(0, 0).serialize(expected);
  ob::writeFloat(expected, 0);
  Vector(0, 0).serialize(expected);
  o.getShape().serialize(expected);
  ob::writeBool(expected, false);
  ob::Path().serialize(expected);
  ob::writeBool(expected, false);
  EXPECT_EQ(stream.str(), expected.str());

  std::stringstream again = newStream();
  ASSERT_EQ(o.serialize(again), 0);
  // The marks were cleared by the first call, so an unchanged object costs just the four bytes of
  // an empty mask.
  EXPECT_EQ(again.str(), bytes({0, 0, 0, 0}));
}

TEST_F(SerializeTest, ExplicitMask_WritesThoseAndClearsTheirMarks) {
  ob::Object o;
  o.setPosition(Vector(7, 8));
  std::stringstream stream = newStream();
  // 0x20 is the position's bit. An explicit mask decides alone what is written, and only those
  // marks are cleared: the neighbouring 0x40 must stay set for a later call.
  ASSERT_EQ(o.serialize(stream, 0x20), 0);
  std::stringstream expected = newStream();
  ob::writeInt(expected, 0x20);
  Vector(7, 8).serialize(expected);
  EXPECT_EQ(stream.str(), expected.str());
  EXPECT_EQ(o.getModified() & 0x20, 0u);
  EXPECT_NE(o.getModified() & 0x40, 0u);
}

TEST_F(SerializeTest, StreamOrder_DirectionBeforeSpeedFollowPathBeforePath) {
  ob::Object o;
  // A velocity of (0,2) is stored as direction (0,1) and speed 2, which appear as two separate
  // fields in the stream.
  o.setVelocity(Vector(0, 2));
  ob::Path path;
  path.addWaypoint(Vector(5, 5));
  o.setPath(path);
  std::stringstream stream = newStream();
  const std::uint32_t mask = ob::attributeBit(ob::SPEED) | ob::attributeBit(ob::DIRECTION) |
                             ob::attributeBit(ob::PATH) | ob::attributeBit(ob::FOLLOW_PATH);
  ASSERT_EQ(o.serialize(stream, mask), 0);
  std::stringstream expected = newStream();
  ob::writeInt(expected, static_cast<std::int32_t>(mask));
  Vector(0, 1).serialize(expected);
  ob::writeFloat(expected, 2);
  // Giving an object a path does not make it follow the path, so the flag is false here although
  // waypoints exist.
  ob::writeBool(expected, false);
  path.serialize(expected);
  EXPECT_EQ(stream.str(), expected.str());
}

// At the trace level each attribute written or read shows as "NAME: value".
TEST_F(SerializeTest, TraceLevel_ShowsEachAttributeWrittenAndRead) {
  // Set before the first serialize(), since the lines are produced while fields are written and
  // read.
  ob::LogManager::getInstance().setLogLevel(25);
  ob::Object o;
  o.setPosition(Vector(7, 8));
  o.setVelocity(Vector(0, 2));
  o.setSolidness(ob::SOFT);
  std::stringstream stream = newStream();
  ASSERT_EQ(o.serialize(stream), 0);
  ob::Object copy;
  ASSERT_EQ(copy.deserialize(stream), 0);
  // The log shows readable forms, not the stored bytes: solidness as a word, speed with six
  // decimals. The altitude of 2 is the default, as this object never sets one.
  const std::vector<std::string> lines = {
      "\tID: " + std::to_string(o.getId()), "\tACTIVE: true",      "\tEVENTS: 0",
      "\tPOSITION: (7,8)",                   "\tTYPE: (Undefined)", "\tALTITUDE: 2",
      "\tSOLIDNESS: soft",                   "\tNO_SOFT: false",    "\tDIRECTION: (0,1)",
      "\tSPEED: 2.000000",                   "\tFOLLOW_PATH: false", "\tAVOID_COLLISIONS: false"};
  for (const std::string& line : lines) {
    EXPECT_TRUE(obtest::logHasLine(line)) << "missing: " << line << "\n" << obtest::logText();
  }
}

TEST_F(SerializeTest, RoundTrip_RestoresTheObject) {
  obtest::Probe source("Diver");
  source.registerInterest("game-event");
  source.setSprite("thing");
  // The getter's result is changed and handed back through setAnimation(), so the change reaches
  // the source through its setter.
  ob::Animation animation = source.getAnimation();
  animation.setIndex(1);
  animation.setTransform(ob::HORIZONTAL);
  source.setAnimation(animation);
  // The fractions used here, such as 12.5 and 0.25, are exact in binary, so the comparisons after
  // the round trip can ask for equality.
  source.setPosition(Vector(12.5f, 7));
  source.setAltitude(3);
  source.setSolidness(ob::SOFT);
  source.setVelocity(Vector(0.5f, 0));
  source.setAcceleration(Vector(0, 0.25f));
  ob::Shape shape;
  shape.setType(ob::TRIANGLE);
  shape.setColor(ob::RED);
  shape.setSize(9);
  source.setShape(shape);
  source.setAvoidCollisions(true);
  std::stringstream stream = newStream();
  // The ID bit is left out on purpose: with it the copy would take over the source's id, and two
  // live objects would share one. The last check confirms that they differ.
  ASSERT_EQ(source.serialize(stream, ob::ALL_OBJECT_ATTRIBUTES & ~ob::attributeBit(ob::ID)), 0);

  obtest::Probe copy;
  std::uint32_t mask = 0;
  // The optional second argument receives the record's mask, which tells the caller which
  // attributes were sent.
  ASSERT_EQ(copy.deserialize(stream, &mask), 0);
  EXPECT_EQ(mask, ob::ALL_OBJECT_ATTRIBUTES & ~ob::attributeBit(ob::ID));
  EXPECT_EQ(copy.getType(), "Diver");
  EXPECT_EQ(copy.getPosition(), Vector(12.5f, 7));
  EXPECT_EQ(copy.getAltitude(), 3);
  EXPECT_EQ(copy.getSolidness(), ob::SOFT);
  EXPECT_EQ(copy.getBox(), source.getBox());
  EXPECT_EQ(copy.getVelocity(), Vector(0.5f, 0));
  EXPECT_EQ(copy.getAcceleration(), Vector(0, 0.25f));
  EXPECT_EQ(copy.getShape().getType(), ob::TRIANGLE);
  EXPECT_EQ(copy.getShape().getColor(), ob::RED);
  EXPECT_EQ(copy.getShape().getSize(), 9);
  EXPECT_TRUE(copy.getAvoidCollisions());
  EXPECT_EQ(copy.getEventCount(), 1);
  EXPECT_EQ(copy.getEventName(0), "game-event");
  EXPECT_EQ(copy.getAnimation().getSprite(), source.getAnimation().getSprite());
  EXPECT_EQ(copy.getAnimation().getIndex(), 1);
  EXPECT_EQ(copy.getAnimation().getTransform(), ob::HORIZONTAL);
  // Values that came from a record are not marked as modified, so a following serialize() without
  // a mask would not send them again.
  EXPECT_EQ(copy.getModified(), 0u);
  EXPECT_NE(copy.getId(), source.getId());
}

TEST_F(SerializeTest, ReadingAHighId_MovesTheIdCounterPastIt) {
  ob::Object o;
  std::stringstream stream = newStream();
  // 0x1 is the ID bit. Reading 1000 moves the counter on, so the next object gets 1001 and cannot
  // clash with the id that came from outside.
  ob::writeInt(stream, 0x1);
  ob::writeInt(stream, 1000);
  ASSERT_EQ(o.deserialize(stream), 0);
  EXPECT_EQ(o.getId(), 1000);
  ob::Object next;
  EXPECT_EQ(next.getId(), 1001);
}

TEST_F(SerializeTest, EmptySpriteName_NoLookUp) {
  ob::Object o;
  std::stringstream stream = newStream();
  ob::writeInt(stream, static_cast<std::int32_t>(ob::attributeBit(ob::ANIMATION)));
  // A default animation names no sprite. Reading it must succeed without searching for one, hence
  // no "not found" line in the log.
  ob::Animation().serialize(stream);
  ASSERT_EQ(o.deserialize(stream), 0);
  EXPECT_EQ(obtest::logText().find("not found"), std::string::npos);
}

TEST_F(SerializeTest, ViewObject_RoundTripsLabelValueAndLooks) {
  ob::ViewObject source;
  source.setViewString("Score");
  source.setValue(42);
  source.setColor(ob::CYAN);
  source.setLocation(ob::BOTTOM_RIGHT);
  source.setBorder(false);
  source.setDrawValue(false);
  std::stringstream stream = newStream();
  ASSERT_EQ(source.serialize(stream), 0);
  EXPECT_EQ(source.getModified(), 0u);

  ob::ViewObject copy;
  ASSERT_EQ(copy.deserialize(stream), 0);
  EXPECT_EQ(copy.getViewString(), "Score");
  EXPECT_EQ(copy.getValue(), 42);
  EXPECT_EQ(copy.getColor(), ob::CYAN);
  EXPECT_FALSE(copy.getBorder());
  EXPECT_FALSE(copy.getDrawValue());
  EXPECT_EQ(copy.getLocation(), ob::BOTTOM_RIGHT);
  // Bottom right lies at five sixths of the 80 columns, 400 / 6 or about 66.67, on row 23.
  EXPECT_EQ(copy.getPosition(), Vector(80.0f * 5 / 6, 23));
}

TEST_F(SerializeTest, ViewObjectAtAPosition_KeepsItWithAWarning) {
  ob::ViewObject source;
  // An object placed by hand carries location -1 in its record. On reading, setLocation() refuses
  // that value with a warning, and so leaves the position that was read in place.
  source.setPosition(Vector(3, 4));
  std::stringstream stream = newStream();
  ASSERT_EQ(source.serialize(stream), 0);
  ob::ViewObject copy;
  ASSERT_EQ(copy.deserialize(stream), 0);
  EXPECT_EQ(copy.getPosition(), Vector(3, 4));
  EXPECT_EQ(copy.getLocation(), -1);
  EXPECT_TRUE(obtest::logHasLine("ViewObject::setLocation(): Warning! Location out of range (-1). Ignored."));
}

// One damaged or odd record with the outcome expected of it. The bytes come from a function, so
// they are built when the test runs and not during static initialisation. A null message means
// that the log is not checked.
struct HostileCase {
  const char* name;
  std::function<std::string()> record;
  int result;
  const char* message;
};

std::string record(const std::function<void(std::stringstream&)>& fill) {
  std::stringstream stream = newStream();
  fill(stream);
  return stream.str();
}

// The cases claim more than the stream holds, apart from the one with bits 20 to 31 set. No
// attribute has those bits, so that record reads as an empty one and succeeds.
const HostileCase HOSTILE[] = {
    {"HugeTypeLength",
     [] {
       return record([](std::stringstream& s) {
         ob::writeInt(s, static_cast<std::int32_t>(ob::attributeBit(ob::TYPE)));
         // Claims a type name of 2^63 characters with three present. The length has to be held
         // against what is left in the stream before any memory is set aside for it.
         ob::writeCount(s, std::uint64_t{1} << 63);
         s << "abc";
       });
     },
     -1, "Object::deserialize(): Error! Stream eof."},
    {"EventCountBeyondTheStream",
     [] {
       return record([](std::stringstream& s) {
         ob::writeInt(s, static_cast<std::int32_t>(ob::attributeBit(ob::EVENTS)));
         // Promises 2147483647 event names but holds one, so reading must stop when the stream
         // ends.
         ob::writeInt(s, std::numeric_limits<std::int32_t>::max());
         ob::writeString(s, "one-event");
       });
     },
     -1, "Object::deserialize(): Error! Stream eof."},
    {"PathCountBeyondTheStream",
     [] {
       return record([](std::stringstream& s) {
         ob::writeInt(s, static_cast<std::int32_t>(ob::attributeBit(ob::PATH)));
         // At 8 bytes a waypoint, 2^62 of them make 2^65 bytes, which wraps to 0 in 64 bits. A
         // size check that multiplies first would let this count through.
         ob::writeCount(s, std::uint64_t{1} << 62);
         Vector(1, 1).serialize(s);
       });
     },
     -1, "Path::deserialize(): Error! Stream eof."},
    {"TruncatedRecord",
     [] {
       return record([](std::stringstream& s) {
         // The mask promises all 18 fields, but the stream ends after the id and the active flag.
         ob::writeInt(s, 0x3FFFF);
         ob::writeInt(s, 77);
         ob::writeBool(s, true);
       });
     },
     -1, "Object::deserialize(): Error! Stream eof."},
    {"BitsAboveNineteenIgnored",
     [] { return record([](std::stringstream& s) { ob::writeInt(s, static_cast<std::int32_t>(0xFFF00000u)); }); },
     0, nullptr},
    {"EmptyStream", [] { return std::string(); }, -1, "Object::deserialize(): Error! Stream eof."},
    {"HugeAnimationName",
     [] {
       return record([](std::stringstream& s) {
         ob::writeInt(s, static_cast<std::int32_t>(ob::attributeBit(ob::ANIMATION)));
         // The largest 64-bit value: adding it to a read position wraps round to a smaller number,
         // so a bounds check must not depend on that sum.
         ob::writeCount(s, ~std::uint64_t{0});
       });
     },
     -1, "Animation::deserialize(): Error! Stream eof."},
};

class HostileRecordTest : public obtest::EngineTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileRecordTest, RefusedWithItsStreamMessage) {
  ob::Object o;
  const std::string before_type = o.getType();
  std::stringstream stream = newStream();
  stream.str(GetParam().record());
  EXPECT_EQ(o.deserialize(stream), GetParam().result);
  if (GetParam().message != nullptr) {
    EXPECT_TRUE(obtest::logHasLine(GetParam().message)) << obtest::logText();
  }
  // A refused record must not leave a half-read type name behind in the object.
  EXPECT_EQ(o.getType(), before_type);
}

// The case name becomes part of the test's name, so each must be unique and made of letters and
// digits. The outer param is GoogleTest's info object, the inner one the HostileCase.
INSTANTIATE_TEST_SUITE_P(Records, HostileRecordTest, ::testing::ValuesIn(HOSTILE),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SerializeTest, ViewObjectRecordCutShort_Refused) {
  ob::ViewObject source;
  std::stringstream stream = newStream();
  ASSERT_EQ(source.serialize(stream), 0);
  std::string cut = stream.str();
  // Three bytes off the end leave the plain object's part whole, so the failure comes from the
  // view object's own fields, as the logged message shows.
  cut.resize(cut.size() - 3);
  std::stringstream short_stream = newStream();
  short_stream.str(cut);
  ob::ViewObject copy;
  EXPECT_EQ(copy.deserialize(short_stream), -1);
  EXPECT_TRUE(obtest::logHasLine("ViewObject::deserialize(): Error! Stream eof."));
}

// Sets a field only a record can set.
void readInto(ob::Object& o, ob::ObjectAttribute attribute, bool value) {
  std::stringstream stream = newStream();
  ob::writeInt(stream, static_cast<std::int32_t>(ob::attributeBit(attribute)));
  ob::writeBool(stream, value);
  // A fatal assertion in a helper leaves only the helper, not the calling test. Callers therefore
  // check the field themselves before relying on it.
  ASSERT_EQ(o.deserialize(stream), 0);
}

TEST_F(SerializeTest, NoSoftMover_BlockedBySoftButNotByHard) {
  struct Case {
    ob::Solidness mover, other;
    bool moves;
  };
  // With the flag set, a soft object blocks the mover whether the mover itself is hard or soft. A
  // soft mover still passes through a hard object.
  for (const Case& c : {Case{ob::HARD, ob::SOFT, false}, Case{ob::SOFT, ob::SOFT, false},
                        Case{ob::SOFT, ob::HARD, true}}) {
    // New probes in each pass start with no recorded events, so each count of 1 belongs to this
    // pass alone.
    obtest::Probe mover, other;
    mover.setSolidness(c.mover);
    other.setSolidness(c.other);
    readInto(mover, ob::NO_SOFT, true);
    ASSERT_TRUE(mover.getNoSoft());
    mover.setPosition(Vector(10, 10));
    other.setPosition(Vector(11, 10));
    // The target is the other object's own position, so they must meet. Both hear of the collision
    // once, whether or not the move goes ahead.
    EXPECT_EQ(ob::WorldManager::getInstance().moveObject(&mover, Vector(11, 10)), c.moves ? 0 : -1);
    EXPECT_EQ(mover.count("ob-collision"), 1);
    EXPECT_EQ(other.count("ob-collision"), 1);
  }
}

TEST_F(SerializeTest, Visibility_ChangesOnlyTheAltitudeLists) {
  obtest::Probe p;
  readInto(p, ob::VISIBLE, false);
  EXPECT_FALSE(p.isVisible());
  obtest::Membership invisible = obtest::everywhere();
  // Of all the places where the world lists an object, only the altitude lists of visible ones
  // drop it; -1 stands for being in none of them.
  invisible.visible_at = -1;
  EXPECT_EQ(obtest::membershipOf(&p), invisible);
  // The new altitude is accepted while the object is hidden but puts it in no list. Making it
  // visible again then files it under 4, not under its earlier altitude.
  EXPECT_EQ(p.setAltitude(4), 0);
  EXPECT_EQ(obtest::membershipOf(&p), invisible);
  readInto(p, ob::VISIBLE, true);
  EXPECT_EQ(obtest::membershipOf(&p), obtest::everywhere(4));
}

}  // namespace

namespace {

// Records from outside may carry any number: none of it may overflow.
TEST_F(SerializeTest, LargestIds_NewObjectsStillGetIdsWithoutOverflow) {
  for (const std::int32_t id : {std::numeric_limits<std::int32_t>::max() - 1,
                                std::numeric_limits<std::int32_t>::max()}) {
    ob::Object o;
    std::stringstream stream = newStream();
    ob::writeInt(stream, 0x1);
    ob::writeInt(stream, id);
    ASSERT_EQ(o.deserialize(stream), 0);
    EXPECT_EQ(o.getId(), id);
    ob::Object next;
    ob::Object after;
    // The counter stops at the largest value instead of wrapping. After reading 2147483646, the
    // next object gets 2147483647 and so does the one after it: at this end ids may repeat.
    EXPECT_EQ(next.getId(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(after.getId(), std::numeric_limits<std::int32_t>::max());
  }
}

TEST_F(SerializeTest, AnimationCountersAtTheirLargest_DrawWithoutOverflow) {
  for (const bool index : {false, true}) {
    // On the heap because the object is handed to markForDelete() below; a local one would be
    // destroyed a second time.
    auto* p_o = new ob::Object;
    std::stringstream stream = newStream();
    ob::writeInt(stream, static_cast<std::int32_t>(ob::attributeBit(ob::ANIMATION)));
    ob::writeString(stream, "thing");
    // After the sprite name come the frame index, the slowdown count and the transform. One pass
    // puts the largest value in the index, the other in the slowdown count.
    ob::writeInt(stream, index ? std::numeric_limits<std::int32_t>::max() : 0);
    ob::writeInt(stream, index ? 3 : std::numeric_limits<std::int32_t>::max());
    ob::writeInt(stream, ob::NONE);
    ASSERT_EQ(p_o->deserialize(stream), 0);
    // The fixture sprite: 2 frames, slowdown 4.
    for (int draw = 0; draw < 3; draw++) {
      p_o->draw();
    }
    // With the index at its largest and the count at 3, the first draw reaches the slowdown of 4
    // and wraps the index to 0. With the count at its largest, the first draw moves from frame 0
    // to 1. The two draws left are too few for another change.
    EXPECT_EQ(p_o->getAnimation().getIndex(), index ? 0 : 1);
    ob::WorldManager::getInstance().markForDelete(p_o);
  }
}

TEST_F(SerializeTest, ViewValueAtItsLargest_AddsUpWithoutOverflow) {
  ob::ViewObject view;
  view.setViewString("Points");
  view.setValue(std::numeric_limits<int>::max() - 1);
  // With true as the last argument the value is added, not replaced. 2147483646 + 5 would pass the
  // largest int, so the view stays at 2147483647.
  const ob::EventView add("Points", 5, true);
  view.eventHandler(&add);
  EXPECT_EQ(view.getValue(), std::numeric_limits<int>::max());
  const ob::EventView take("Points", std::numeric_limits<int>::min(), true);
  view.eventHandler(&take);
  // The first subtraction gives 2147483647 - 2147483648 = -1, which still fits. The second would
  // fall below the smallest int and is held there.
  view.eventHandler(&take);
  EXPECT_EQ(view.getValue(), std::numeric_limits<int>::min());
}

TEST_F(SerializeTest, RecordWithAHundredMadeUpEvents_RegistersTenAndLeavesRoomForOthers) {
  auto* p_flooder = new ob::Object;
  std::stringstream stream = newStream();
  ob::writeInt(stream, static_cast<std::int32_t>(ob::attributeBit(ob::EVENTS)));
  ob::writeInt(stream, 100);
  for (int i = 0; i < 100; i++) {
    ob::writeString(stream, "made-up-" + std::to_string(i));
  }
  ASSERT_EQ(p_flooder->deserialize(stream), 0);
  // The record as a whole succeeds. Names 0 to 9 are registered, and the warning gives the first
  // one left out, 'made-up-10'.
  EXPECT_EQ(p_flooder->getEventCount(), 10);
  EXPECT_TRUE(obtest::logHasLine(
      "Object::deserialize(): Warning! More than 10 new event types in a record: 'made-up-10' ignored."));
  // Event types the world already knows are not counted.
  ob::Object other;
  // One greedy record must not use up the event types the world can hold, so another object can
  // still register its own.
  EXPECT_EQ(other.registerInterest("my-own-event"), 0);
  std::stringstream known = newStream();
  ob::writeInt(known, static_cast<std::int32_t>(ob::attributeBit(ob::EVENTS)));
  // Twelve names exceed ten, but none is new: p_flooder holds ten, other holds one, and "ob-view"
  // is the engine's own. All twelve are registered, since the limit counts only unknown types.
  ob::writeInt(known, 12);
  for (int i = 0; i < 10; i++) {
    ob::writeString(known, "made-up-" + std::to_string(i));
  }
  ob::writeString(known, "my-own-event");
  ob::writeString(known, "ob-view");
  auto* p_copy = new ob::Object;
  ASSERT_EQ(p_copy->deserialize(known), 0);
  EXPECT_EQ(p_copy->getEventCount(), 12);
  // Deleted only at the end, so the made-up names are still in use when the second record is read.
  ob::WorldManager::getInstance().markForDelete(p_flooder);
  ob::WorldManager::getInstance().markForDelete(p_copy);
}

}  // namespace
