// A game's own object class adds record attributes with one row each, and
// they travel with the object's own.
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/LogManager.h"
#include "support/Engine.h"
#include "world/Object.h"
#include "world/RecordField.h"

namespace {

// Shows what a subclass needs in order to add record attributes: its own bits, setters that mark
// them, a row for each value, and overrides that run the base class first.
class Diver : public ob::Object {
 public:
  // Adding 1 gives a single free bit only because the base mask is an unbroken run of ones from
  // bit 0, as 0b111 + 1 is 0b1000.
  static constexpr std::uint32_t DEPTH = ob::ALL_OBJECT_ATTRIBUTES + 1;
  static constexpr std::uint32_t GEAR = DEPTH << 1;

  void setDepth(int depth) {
    m_depth = depth;
    setModified(getModified() | DEPTH);
  }
  int getDepth() const { return m_depth; }
  // Gear is two values under one bit.
  void setMask(const std::string& mask) {
    m_mask = mask;
    setModified(getModified() | GEAR);
  }
  void setAir(float air) {
    m_air = air;
    setModified(getModified() | GEAR);
  }
  const std::string& getMask() const { return m_mask; }
  float getAir() const { return m_air; }

  int serialize(std::iostream& stream, std::uint32_t attr = 0) override {
    // Zero asks for whatever is marked. The mask must be read before the base call, which clears
    // marks as it writes.
    const std::uint32_t wanted = attr != 0 ? attr : getModified();
    ob::Object::serialize(stream, attr);
    ob::writeRecordFields(fields(), *this, stream, wanted);
    // Clears only this class's bits that were written, so attributes left out stay marked for a
    // later record.
    setModified(getModified() & ~(wanted & (DEPTH | GEAR)));
    return ob::checkStream(stream, "Diver::serialize()");
  }
  int deserialize(std::iostream& stream, std::uint32_t* p_attr = nullptr) override {
    std::uint32_t attr = 0;
    // Reading mirrors the writing order: the base part comes first and also yields the mask that
    // decides which rows follow.
    if (ob::Object::deserialize(stream, &attr) != 0) {
      return -1;
    }
    if (p_attr != nullptr) {
      *p_attr = attr;
    }
    ob::readRecordFields(fields(), *this, stream, attr);
    return ob::checkStream(stream, "Diver::deserialize()");
  }

 private:
  // [fields]
  static std::span<const ob::RecordField<Diver>> fields() {
    // Mask and air share the GEAR bit, so changing either one sends both.
    static constexpr ob::RecordField<Diver> FIELDS[] = {
        ob::recordField<Diver, &Diver::m_depth, &Diver::setDepth>(DEPTH, "DEPTH"),
        ob::recordField<Diver, &Diver::m_mask, &Diver::setMask>(GEAR, "MASK"),
        ob::recordField<Diver, &Diver::m_air, &Diver::setAir>(GEAR, "AIR"),
    };
    // Stops the build if a row is dropped or carries a bit other than these two.
    static_assert(ob::recordBits<Diver>(FIELDS) == (DEPTH | GEAR));
    return FIELDS;
  }
  // [/fields]

  int m_depth = 0;
  std::string m_mask = "none";
  float m_air = 0.0f;
};

std::stringstream newStream() { return std::stringstream(std::ios::in | std::ios::out | std::ios::binary); }

class RecordFieldTest : public obtest::EngineTest {};

TEST_F(RecordFieldTest, GameAttributes_TravelWithTheObjectsOwn) {
  // The trace lines checked at the end appear only at this log level.
  ob::LogManager::getInstance().setLogLevel(ob::RECORD_TRACE_LEVEL);
  Diver source;
  source.setPosition(ob::Vector(4, 5));
  source.setDepth(30);
  source.setMask("full face");
  source.setAir(0.75f);
  std::stringstream stream = newStream();
  ASSERT_EQ(source.serialize(stream), 0);
  // No marks remain because the base class and Diver each clear their own.
  EXPECT_EQ(source.getModified(), 0u);

  Diver copy;
  std::uint32_t attr = 0;
  ASSERT_EQ(copy.deserialize(stream, &attr), 0);
  EXPECT_NE(attr & Diver::DEPTH, 0u);
  EXPECT_EQ(copy.getDepth(), 30);
  EXPECT_EQ(copy.getMask(), "full face");
  EXPECT_EQ(copy.getAir(), 0.75f);
  EXPECT_EQ(copy.getPosition(), ob::Vector(4, 5));
  for (const char* line : {"\tDEPTH: 30", "\tMASK: full face", "\tAIR: 0.750000"}) {
    EXPECT_TRUE(obtest::logHasLine(line)) << line;
  }
}

TEST_F(RecordFieldTest, OnlyTheAskedBitsAreWritten) {
  Diver source;
  source.setDepth(12);
  source.setMask("half");
  std::stringstream stream = newStream();
  // Naming a bit limits the record to it, whatever else is marked.
  ASSERT_EQ(source.serialize(stream, Diver::DEPTH), 0);
  // Gear was not asked for: still marked for the next record.
  EXPECT_EQ(source.getModified() & (Diver::DEPTH | Diver::GEAR), Diver::GEAR);

  Diver copy;
  ASSERT_EQ(copy.deserialize(stream), 0);
  EXPECT_EQ(copy.getDepth(), 12);
  EXPECT_EQ(copy.getMask(), "none");
}

TEST_F(RecordFieldTest, RecordCutShort_ValuesNotReadWholeAreNotApplied) {
  Diver source;
  source.setDepth(30);
  source.setMask("full face");
  source.setAir(0.75f);
  std::stringstream whole = newStream();
  ASSERT_EQ(source.serialize(whole, Diver::DEPTH | Diver::GEAR), 0);
  const std::string record = whole.str();
  // Cut inside the air value, the record's last.
  std::stringstream cut = newStream();
  // Dropping 2 bytes leaves half of the 4-byte float, while depth and mask before it stay whole.
  cut.write(record.data(), static_cast<std::streamsize>(record.size() - 2));

  Diver copy;
  // Failure does not roll back: values read before the cut are already applied, and only air keeps
  // its default.
  EXPECT_EQ(copy.deserialize(cut), -1);
  EXPECT_EQ(copy.getDepth(), 30);
  EXPECT_EQ(copy.getMask(), "full face");
  EXPECT_EQ(copy.getAir(), 0.0f);
}

}  // namespace
