#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <type_traits>

#include "core/LogManager.h"
#include "network/Serialize.h"

namespace ob {

/// The log level at which each attribute written or read shows as "NAME: value".
inline constexpr int RECORD_TRACE_LEVEL = LOG_TRACE;

/// One attribute of an object's record: its bit in the record's mask, its
/// name in the trace, how it is written, and how it is read and applied.
/// Reading applies a value only when it was read whole; it answers -1 only
/// when the record cannot go on.
///
/// An object class lists its attributes as a table of these, in the order
/// records hold them, most rows made by recordField:
///
///     static constexpr RecordField<Diver> FIELDS[] = {
///         recordField<Diver, &Diver::m_depth, &Diver::setDepth>(DEPTH_BIT, "DEPTH"),
///     };
///
/// and writes and reads them with writeRecordFields and readRecordFields.
/// Several rows may share a bit: they are written and read together.
template <class T>
struct RecordField {
  std::uint32_t bit;  ///< The attribute's bit in the record's mask.
  const char* name;   ///< Its name in the trace.
  /// Writes the attribute, and shows it in the trace under `name`.
  void (*write)(T& object, std::iostream& stream, const char* name);
  /// Reads the attribute and applies it once read whole; -1 when the record cannot go on.
  int (*read)(T& object, std::iostream& stream, const char* name);
};

/// Shows one attribute in the trace.
inline void traceRecordField(const char* name, const std::string& shown) {
  LogManager::getInstance().writeLog(RECORD_TRACE_LEVEL, "\t%s: %s", name, shown.c_str());
}

/// A value that writes, reads and shows itself (a vector, a box, a shape).
template <class V>
concept SelfRecording = requires(V value, const V& shown, std::iostream& stream) {
  shown.serialize(stream);
  { value.deserialize(stream) } -> std::same_as<int>;
  { shown.toString() } -> std::convertible_to<std::string>;
};

/// How a value of type V goes into a record and shows in the trace: numbers,
/// flags, text, enumerations (as 4-byte numbers) and self-recording values.
template <class V>
struct RecordCodec {
  /// Writes the value.
  static void write(std::iostream& stream, const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
      writeBool(stream, value);
    } else if constexpr (std::is_same_v<V, float>) {
      writeFloat(stream, value);
    } else if constexpr (std::is_same_v<V, std::string>) {
      writeString(stream, value);
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
      writeInt(stream, static_cast<std::int32_t>(value));
    } else {
      static_assert(SelfRecording<V>, "a record value is a number, a flag, text, an enumeration or writes itself");
      value.serialize(stream);
    }
  }
  /// 0 when read (whole if the stream is still good), 1 when the value
  /// refused itself, -1 when the record cannot go on.
  static int read(std::iostream& stream, V& value) {
    if constexpr (std::is_same_v<V, bool>) {
      readBool(stream, value);
    } else if constexpr (std::is_same_v<V, float>) {
      readFloat(stream, value);
    } else if constexpr (std::is_same_v<V, std::string>) {
      return readString(stream, value, "Object::deserialize()") == 0 ? 0 : -1;
    } else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
      auto number = static_cast<std::int32_t>(value);
      readInt(stream, number);
      value = static_cast<V>(number);
    } else {
      return value.deserialize(stream) == 0 ? 0 : 1;
    }
    return 0;
  }
  /// The value as the trace shows it.
  static std::string show(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
      return boolToText(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
      return value;
    } else if constexpr (std::is_arithmetic_v<V>) {
      return std::to_string(value);
    } else if constexpr (std::is_enum_v<V>) {
      return std::to_string(static_cast<std::int32_t>(value));
    } else {
      return value.toString();
    }
  }
};

/// The value as the trace shows it: through SHOW when given, else the codec.
template <class V, auto SHOW>
std::string showRecordValue(const V& value) {
  if constexpr (std::is_same_v<decltype(SHOW), std::nullptr_t>) {
    return RecordCodec<V>::show(value);
  } else {
    return SHOW(value);
  }
}

/// The common row: the value GET gives (a data member or a getter) is
/// written as it is; read, starting from it, and applied through APPLY (a
/// setter, or a function taking the object and the value) once read whole.
/// SHOW, when given, shows the value in the trace instead of the codec.
template <class T, auto GET, auto APPLY, auto SHOW = nullptr>
constexpr RecordField<T> recordField(std::uint32_t bit, const char* name) {
  using V = std::remove_cvref_t<std::invoke_result_t<decltype(GET), T&>>;
  return RecordField<T>{
      bit, name,
      [](T& object, std::iostream& stream, const char* field_name) {
        const V& value = std::invoke(GET, object);
        RecordCodec<V>::write(stream, value);
        traceRecordField(field_name, showRecordValue<V, SHOW>(value));
      },
      [](T& object, std::iostream& stream, const char* field_name) {
        V value = std::invoke(GET, object);
        const int read = RecordCodec<V>::read(stream, value);
        if (read < 0) {
          return -1;
        }
        if (read == 0 && stream.good()) {
          std::invoke(APPLY, object, value);
        }
        traceRecordField(field_name, showRecordValue<V, SHOW>(value));
        return 0;
      }};
}

/// Writes the rows whose bit is in `wanted`, in order.
template <class T>
void writeRecordFields(std::span<const RecordField<T>> fields, T& object, std::iostream& stream,
                       std::uint32_t wanted) {
  for (const RecordField<T>& field : fields) {
    if ((wanted & field.bit) != 0) {
      field.write(object, stream, field.name);
    }
  }
}

/// Reads the rows whose bit is in `mask`, in order, while the stream holds
/// data; -1 when a row says the record cannot go on.
template <class T>
int readRecordFields(std::span<const RecordField<T>> fields, T& object, std::iostream& stream, std::uint32_t mask) {
  for (const RecordField<T>& field : fields) {
    if ((mask & field.bit) != 0 && stream.good() && field.read(object, stream, field.name) != 0) {
      return -1;
    }
  }
  return 0;
}

/// The rows' bits together: a table can prove it covers every attribute.
template <class T>
constexpr std::uint32_t recordBits(std::span<const RecordField<T>> fields) {
  std::uint32_t bits = 0;
  for (const RecordField<T>& field : fields) {
    bits |= field.bit;
  }
  return bits;
}

}  // namespace ob
