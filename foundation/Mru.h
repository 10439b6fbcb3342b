#pragma once

#include <string>
#include <vector>

namespace reru {

class CConfigFile;

// A most-recently-used list of paths, kept as text settings named by a key
// prefix and the entry's position. Entry 0 is the most recent.
class CMRU {
public:
    CMRU() = default;

    // Keeps the store (not owned), the capacity, the section and the key prefix, and empties the
    // list.
    void Init(CConfigFile* store, int capacity, const std::string& section, const std::string& keyPrefix);
    // Appends the stored entries in key order, skipping missing keys, empty
    // values and duplicates. False when there is no store.
    bool Load();
    // Writes the entries in use under prefix + position. False when there is no store.
    bool Save();
    // Puts a path first; true only when it was not listed yet (a listed path
    // just moves to the front).
    bool Add(const std::wstring& path);
    bool MoveToFront(int index);
    bool Contains(const std::wstring& path) const;

    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }
    // Sized to the capacity; the first Count() entries are in use.
    const std::vector<std::wstring>& Entries() const { return m_entries; }

private:
    CConfigFile* m_store = nullptr;
    int m_capacity = 0;
    std::string m_section;
    std::string m_keyPrefix;
    std::vector<std::wstring> m_entries;
    int m_count = 0;
};

} // namespace reru
