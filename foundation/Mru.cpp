/*
 * Holds paths most recent first in a vector sized once to the capacity, where m_count marks how
 * many leading slots are in use. Init comes first: until then there is no store and no capacity,
 * so Load, Save and Add return false. Load and Add both keep a path from being listed twice.
 */
#include "foundation/Mru.h"

#include "foundation/ConfigFile.h"
#include "foundation/NumberText.h"

#include <algorithm>

namespace reru {

void CMRU::Init(CConfigFile* store, int capacity, const std::string& section, const std::string& keyPrefix)
{
    m_store = store;
    m_capacity = std::max(capacity, 0);
    m_section = section;
    m_keyPrefix = keyPrefix;
    m_entries.assign(static_cast<std::size_t>(m_capacity), std::wstring());
    // The entries are gone, so none is in use: a count kept from before would have Save write
    // blank paths over the stored ones.
    m_count = 0;
}

bool CMRU::Load()
{
    if (!m_store) {
        return false;
    }
    // Slots past the count are blanked, while entries already listed stay ahead of the loaded
    // ones.
    for (int i = 0; i < m_capacity; ++i) {
        if (i >= m_count) {
            m_entries[static_cast<std::size_t>(i)].clear();
        }
        std::wstring path;
        // An empty value names no file; it is a gap like a missing key.
        if (!m_store->GetStr(m_section, m_keyPrefix + IntToStr(i), path) || path.empty()) {
            continue;
        }
        // Gaps close up: with an empty list and only keys 0 and 2 stored, they land in slots 0 and
        // 1.
        if (m_count < m_capacity && !Contains(path)) {
            m_entries[static_cast<std::size_t>(m_count)] = path;
            ++m_count;
        }
    }
    return true;
}

bool CMRU::Save()
{
    if (!m_store) {
        return false;
    }
    for (int i = 0; i < m_count; ++i) {
        m_store->SetStr(m_section, m_keyPrefix + IntToStr(i), m_entries[static_cast<std::size_t>(i)]);
    }
    return true;
}

bool CMRU::Contains(const std::wstring& path) const
{
    return std::find(m_entries.begin(), m_entries.begin() + m_count, path) != m_entries.begin() + m_count;
}

bool CMRU::MoveToFront(int index)
{
    if (index < 0 || index >= m_count) {
        return false;
    }
    // Entries before index move back one place and later ones stay: index 2 turns A B C D into C A
    // B D.
    std::rotate(m_entries.begin(), m_entries.begin() + index, m_entries.begin() + index + 1);
    return true;
}

bool CMRU::Add(const std::wstring& path)
{
    if (path.empty() || m_capacity < 1) {
        return false;
    }
    for (int i = m_count - 1; i >= 0; --i) {
        if (m_entries[static_cast<std::size_t>(i)] == path) {
            MoveToFront(i);
            return false;
        }
    }
    // Copying runs from the back so no entry is overwritten before it has moved. A full list drops
    // its oldest: A B C with capacity 3 becomes D A B.
    for (int i = std::min(m_count, m_capacity - 1); i >= 1; --i) {
        m_entries[static_cast<std::size_t>(i)] = m_entries[static_cast<std::size_t>(i - 1)];
    }
    m_entries[0] = path;
    m_count = std::min(m_count + 1, m_capacity);
    return true;
}

} // namespace reru
