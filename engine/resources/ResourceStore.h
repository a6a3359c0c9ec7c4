#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ob {

/// When a file was last written and how big it is: a file written again
/// shows in one or the other.
struct FileStamp {
  long long time = 0;  ///< Last written, in the file system's clock.
  long long size = 0;  ///< Bytes.
  /// Both the same.
  bool operator==(const FileStamp& other) const = default;

  /// The file's stamp now; zeros when it cannot be read.
  [[nodiscard]] static FileStamp of(const std::string& filename);
};

/// The resources of one kind (sprites, sounds, music) under text labels, up
/// to CAPACITY, each with the file it came from. Each keeps its address for
/// as long as it is stored: games hold pointers to them. Nothing leaves one
/// by one; clear empties the store.
template <class T, int CAPACITY>
class ResourceStore {
 public:
  /// One resource and where it came from.
  struct Entry {
    std::unique_ptr<T> p_resource;  ///< The resource.
    std::string file;               ///< The file it was read from.
    FileStamp stamp;                ///< The file's stamp when it was read.
  };

  /// Whether CAPACITY resources are stored.
  [[nodiscard]] bool isFull() const { return static_cast<int>(m_entries.size()) >= CAPACITY; }

  /// Stores the resource under the label; the caller checked isFull.
  T& add(std::unique_ptr<T> p_resource, const std::string& label, const std::string& file) {
    p_resource->setLabel(label);
    m_entries.push_back(Entry{std::move(p_resource), file, FileStamp::of(file)});
    return *m_entries.back().p_resource;
  }

  /// The first resource stored under the label, or nullptr.
  [[nodiscard]] T* find(const std::string& label) const {
    for (const Entry& entry : m_entries) {
      if (entry.p_resource->getLabel() == label) {
        return entry.p_resource.get();
      }
    }
    return nullptr;
  }

  /// Everything stored, in the order it was added.
  [[nodiscard]] std::vector<Entry>& entries() { return m_entries; }

  /// Forgets everything stored.
  void clear() { m_entries.clear(); }

 private:
  std::vector<Entry> m_entries;
};

}  // namespace ob
