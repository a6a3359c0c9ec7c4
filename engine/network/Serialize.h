#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// The building blocks of object records: raw little-endian values.
namespace ob {

/// 4 bytes.
void writeInt(std::ostream& stream, std::int32_t value);
/// 4 bytes, IEEE 754.
void writeFloat(std::ostream& stream, float value);
/// 1 byte, 0 or 1.
void writeBool(std::ostream& stream, bool value);
/// 1 byte.
void writeByte(std::ostream& stream, std::uint8_t value);
/// 8 bytes.
void writeCount(std::ostream& stream, std::uint64_t count);
/// The length as a count, then the bytes.
void writeString(std::ostream& stream, const std::string& text);

/// Each read leaves the value unchanged when the stream runs dry.
void readInt(std::istream& stream, std::int32_t& value);
/// See readInt.
void readFloat(std::istream& stream, float& value);
/// See readInt.
void readBool(std::istream& stream, bool& value);
/// See readInt.
void readByte(std::istream& stream, std::uint8_t& value);
/// See readInt.
void readCount(std::istream& stream, std::uint64_t& count);

/// Reads a length and that many bytes. A length beyond the rest of the stream
/// reserves nothing and leaves the stream at its end. Returns -1 when memory
/// for the text cannot be had, after logging it on behalf of `who`.
int readString(std::istream& stream, std::string& text, const char* who);

/// 0 when the stream is good; else logs why on behalf of `name` and gives -1.
int checkStream(const std::ios& stream, const char* name);

}  // namespace ob
