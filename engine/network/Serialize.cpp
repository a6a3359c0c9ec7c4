/*
 * Turns integers, floats, flags and strings into bytes and back, the same on every machine.
 * Multi-byte values go through one pair of templates that shift bytes in and out, so the host's
 * own byte order never matters. Most readers report nothing themselves: a short read leaves its
 * mark in the stream's state, so a caller can read a run of fields and then call checkStream once.
 */
#include "network/Serialize.h"

#include <bit>
#include <istream>
#include <new>
#include <ostream>

#include "core/LogManager.h"

namespace ob {

namespace {

template <typename T>
void writeLittleEndian(std::ostream& stream, T value) {
  // Lowest byte first: a 32-bit 258 (0x102) goes out as 02 01 00 00.
  char bytes[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); i++) {
    bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  stream.write(bytes, sizeof(T));
}

template <typename T>
bool readLittleEndian(std::istream& stream, T& value) {
  // Unsigned, so that a byte of 0x80 or more is not sign-extended when widened and shifted.
  unsigned char bytes[sizeof(T)];
  if (!stream.read(reinterpret_cast<char*>(bytes), sizeof(T))) {
    return false;
  }
  T result = 0;
  for (std::size_t i = 0; i < sizeof(T); i++) {
    result |= static_cast<T>(bytes[i]) << (8 * i);
  }
  value = result;
  return true;
}

// What is left to read, without consuming it; 0 when unknown.
std::uint64_t remainingBytes(std::istream& stream) {
  const std::istream::pos_type here = stream.tellg();
  if (here == std::istream::pos_type(-1)) {
    return 0;
  }
  // Measured by seeking to the end and back, so the stream must be seekable; the reading position
  // is restored before returning.
  stream.seekg(0, std::ios::end);
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(here);
  return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

}  // namespace

void writeInt(std::ostream& stream, std::int32_t value) {
  writeLittleEndian(stream, static_cast<std::uint32_t>(value));
}

void writeFloat(std::ostream& stream, float value) {
  writeLittleEndian(stream, std::bit_cast<std::uint32_t>(value));
}

void writeBool(std::ostream& stream, bool value) { writeByte(stream, value ? 1 : 0); }

void writeByte(std::ostream& stream, std::uint8_t value) {
  stream.put(static_cast<char>(value));
}

void writeCount(std::ostream& stream, std::uint64_t count) { writeLittleEndian(stream, count); }

void writeString(std::ostream& stream, const std::string& text) {
  writeCount(stream, text.size());
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void readInt(std::istream& stream, std::int32_t& value) {
  std::uint32_t bits = 0;
  if (readLittleEndian(stream, bits)) {
    value = static_cast<std::int32_t>(bits);
  }
}

void readFloat(std::istream& stream, float& value) {
  std::uint32_t bits = 0;
  if (readLittleEndian(stream, bits)) {
    value = std::bit_cast<float>(bits);
  }
}

void readBool(std::istream& stream, bool& value) {
  std::uint8_t byte = 0;
  // Any nonzero byte counts as true, not just the 1 that writeBool writes.
  if (readLittleEndian(stream, byte)) {
    value = byte != 0;
  }
}

void readByte(std::istream& stream, std::uint8_t& value) { readLittleEndian(stream, value); }

void readCount(std::istream& stream, std::uint64_t& count) { readLittleEndian(stream, count); }

int readString(std::istream& stream, std::string& text, const char* who) {
  std::uint64_t length = 0;
  if (!readLittleEndian(stream, length)) {
    return 0;
  }
  // Checked before the string is made, so the length read can never ask for more memory than the
  // stream has bytes.
  if (length > remainingBytes(stream)) {
    // The record claims more than there is: a truncated or forged length.
    stream.seekg(0, std::ios::end);
    // Set after the seek: seekg clears eofbit, and does nothing on a stream that has already
    // failed. The 0 returned here does not mean success; checkStream shows the failure.
    stream.setstate(std::ios::eofbit | std::ios::failbit);
    return 0;
  }
  try {
    std::string result(static_cast<std::size_t>(length), '\0');
    stream.read(result.data(), static_cast<std::streamsize>(length));
    // The text is replaced only after a full read, so a failed one leaves the caller's string as
    // it was.
    if (stream) {
      text = std::move(result);
    }
  } catch (const std::bad_alloc&) {
    LogManager::getInstance().writeLog("%s: Error! Cannot allocate %d bytes.", who,
                                       static_cast<int>(length));
    return -1;
  }
  return 0;
}

int checkStream(const std::ios& stream, const char* name) {
  if (stream.good()) {
    return 0;
  }
  const LogManager& log = LogManager::getInstance();
  // Asked before fail, as a read that runs out of bytes sets both eofbit and failbit.
  if (stream.eof()) {
    log.writeLog("%s: Error! Stream eof.", name);
  } else if (stream.fail()) {
    log.writeLog("%s: Error! Stream fail.", name);
  } else if (stream.bad()) {
    log.writeLog("%s: Error! Stream bad.", name);
  } else {
    log.writeLog("%s: Error! Stream error.", name);
  }
  return -1;
}

}  // namespace ob
