#pragma once

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace reru {

// At most N heap objects owned by the array, in order, with an active
// index. The array creates its objects by default construction and deletes
// them when they are removed; moves only change positions.
template <class T, int N> class class_array {
    static_assert(N > 0);

public:
    class_array() : m_table(new T*[N]()) {}
    ~class_array() { Clear(); }
    class_array(const class_array&) = delete;
    class_array& operator=(const class_array&) = delete;

    int Count() const { return m_count; }

    T* Get(int i) const { return InRange(i) ? m_table[i] : nullptr; }
    T* ActiveItem() const { return Get(m_active); }
    int ActiveIndex() const { return m_count == 0 ? -1 : m_active; }

    void SetActive(int i)
    {
        if (InRange(i)) {
            m_active = i;
        }
    }

    // Flag arrays only.
    void Set(int i, bool value)
        requires std::is_same_v<T, bool>
    {
        if (InRange(i)) {
            *m_table[i] = value;
        }
    }

    // Appends a new object and makes it active; null at capacity, and then
    // nothing changes.
    T* Add(int& index)
    {
        if (m_count >= N) {
            return nullptr;
        }
        T* object = new T();
        m_table[m_count] = object;
        index = m_count;
        m_active = m_count;
        ++m_count;
        return object;
    }

    // Add without the index.
    T* Append()
    {
        int index = 0;
        return Add(index);
    }

    // A new object at position i (appended when i is not a valid position).
    T* Insert(int i)
    {
        int index = 0;
        T* object = Add(index);
        if (object) {
            Move(i, index);
        }
        return object;
    }

    // Puts another object at position i and hands back the one that was
    // there, which the caller now owns; null and no change outside the
    // array or for a null object.
    T* Replace(int i, T* object)
    {
        if (!InRange(i) || !object) {
            return nullptr;
        }
        T* old = m_table[i];
        m_table[i] = object;
        return old;
    }

    bool Delete(int i)
    {
        if (m_count == 0 || !InRange(i)) {
            return false;
        }
        delete m_table[i];
        std::copy(m_table.get() + i + 1, m_table.get() + m_count, m_table.get() + i);
        --m_count;
        m_table[m_count] = nullptr;
        if (m_active >= m_count) {
            --m_active;
        }
        if (m_active < 0) {
            m_active = 0;
        }
        return true;
    }

    // Takes the entry at `from` out and puts it back at index `to`; the
    // others keep their relative order. The moved entry becomes active.
    bool Move(int to, int from)
    {
        if (m_count <= 1 || to == from || !InRange(to) || !InRange(from)) {
            return false;
        }
        T** t = m_table.get();
        if (to < from) {
            std::rotate(t + to, t + from, t + from + 1);
        } else {
            std::rotate(t + from, t + from + 1, t + to + 1);
        }
        m_active = to;
        return true;
    }

    // Takes the n entries starting at `from` out and inserts them, in their
    // order, before the entry that stood at index `to` (`to` = count: at the
    // end). The last moved entry becomes active. A run that reaches past
    // the entries, or a target inside the run, is refused.
    bool MoveBlock(int to, int from, int n)
    {
        if (m_count <= 1 || to == from || to < 0 || to > m_count || !InRange(from)) {
            return false;
        }
        if (n < 1 || n > m_count - from || (to > from && to < from + n)) {
            return false;
        }
        T** t = m_table.get();
        int insertAt = to;
        if (to > from) {
            insertAt = to - n;
            std::rotate(t + from, t + from + n, t + to);
        } else {
            std::rotate(t + to, t + from, t + from + n);
        }
        m_active = insertAt + n - 1;
        return true;
    }

    // Takes the entries at the ascending, distinct indices of `set` out and
    // puts them back as one run in their order: at `to` when `to` lies below
    // the first of them, else ending just below the entry that stood at `to`
    // (`to` is clamped to 0 .. count). The other entries fill the remaining
    // places, lowest first, in their old order. The active index stays as it
    // is. An empty set, an array of fewer than two entries and a set that is
    // not ascending or names a missing entry are refused.
    bool MoveSet(int to, const std::vector<int>& set)
    {
        const int n = int(set.size());
        if (m_count <= 1 || n == 0 || n > m_count) {
            return false;
        }
        for (int k = 0; k < n; ++k) {
            if (!InRange(set[size_t(k)]) || (k > 0 && set[size_t(k)] <= set[size_t(k - 1)])) {
                return false;
            }
        }
        to = std::clamp(to, 0, m_count);
        int start = to;
        if (to >= set.front()) {
            start = std::min(std::max(to - n, 0), m_count - 1);
        }
        std::vector<T*> listed;
        std::vector<T*> others;
        listed.reserve(size_t(n));
        others.reserve(size_t(m_count - n));
        for (int i = 0, k = 0; i < m_count; ++i) {
            if (k < n && set[size_t(k)] == i) {
                listed.push_back(m_table[i]);
                ++k;
            } else {
                others.push_back(m_table[i]);
            }
        }
        for (int i = 0, a = 0, b = 0; i < m_count; ++i) {
            const bool inRun = i >= start && i < start + n;
            m_table[i] = inRun ? listed[size_t(a++)] : others[size_t(b++)];
        }
        return true;
    }

    // Deletes every object; the active index stays as it was.
    void Clear()
    {
        for (int i = 0; i < m_count; ++i) {
            delete m_table[i];
            m_table[i] = nullptr;
        }
        m_count = 0;
    }

private:
    // The bound N is implied by the count; stating it lets the compiler see it.
    bool InRange(int i) const { return i >= 0 && i < m_count && i < N; }

    int m_count = 0;
    std::unique_ptr<T*[]> m_table;
    int m_active = 0;
};

// A class_array with a selection flag per object, kept in step with the
// objects. After every structural change something stays selected, and the
// active object is a selected one.
template <class T, int N> class class_array_sel {
public:
    int Count() const { return m_items.Count(); }
    T* Get(int i) const { return m_items.Get(i); }
    T* ActiveItem() const { return m_items.ActiveItem(); }
    // The active object, which validation keeps a selected one.
    T* GetSelected() const { return m_items.ActiveItem(); }
    int ActiveIndex() const { return m_items.ActiveIndex(); }
    // Moves only the objects' active index; the selection is not touched.
    void SetActive(int i) { m_items.SetActive(i); }

    // The flags themselves, for callers that mark several objects with
    // Set; the structure of this array changes only through the list.
    class_array<bool, N>& Flags() { return m_flags; }
    const class_array<bool, N>& Flags() const { return m_flags; }

    bool IsSelected(int i) const
    {
        const bool* flag = m_flags.Get(i);
        return flag && *flag;
    }

    int SelectedCount() const
    {
        int n = 0;
        for (int i = 0; i < m_flags.Count(); ++i) {
            n += IsSelected(i) ? 1 : 0;
        }
        return n;
    }

    void ClearSelection()
    {
        for (int i = 0; i < m_flags.Count(); ++i) {
            m_flags.Set(i, false);
        }
    }

    void SelectSingle(int i)
    {
        if (i < 0 || i >= Count()) {
            return;
        }
        m_items.SetActive(i);
        m_flags.SetActive(i);
        ClearSelection();
        m_flags.Set(i, true);
        ValidateSelection();
    }

    void ValidateSelection()
    {
        const int count = Count();
        if (count == 0) {
            return;
        }
        const int active = m_items.ActiveIndex();
        const bool activeValid = active >= 0 && active < count;
        if (SelectedCount() == 0) {
            if (activeValid) {
                m_flags.SetActive(active);
                ClearSelection();
                m_flags.Set(active, true);
            }
            return;
        }
        if (activeValid && IsSelected(active)) {
            return;
        }
        for (int i = count - 1; i >= 0; --i) {
            if (IsSelected(i)) {
                m_items.SetActive(i);
                m_flags.SetActive(i);
                return;
            }
        }
    }

    // The new object is active and the only one selected.
    T* Add(int& index)
    {
        int flagIndex = 0;
        if (bool* flag = m_flags.Add(flagIndex)) {
            *flag = false;
        }
        T* object = m_items.Add(index);
        ClearSelection();
        ValidateSelection();
        return object;
    }

    T* Append()
    {
        int index = 0;
        return Add(index);
    }

    T* Insert(int i)
    {
        if (bool* flag = m_flags.Insert(i)) {
            *flag = false;
        }
        T* object = m_items.Insert(i);
        ClearSelection();
        ValidateSelection();
        return object;
    }

    // The object at position i exchanged (see class_array::Replace); the
    // selection is left to the caller.
    T* Replace(int i, T* object) { return m_items.Replace(i, object); }

    bool Delete(int i)
    {
        m_flags.Delete(i);
        const bool done = m_items.Delete(i);
        ValidateSelection();
        return done;
    }

    bool Move(int to, int from)
    {
        m_flags.Move(to, from);
        return m_items.Move(to, from);
    }

    bool MoveActive(int to) { return Move(to, ActiveIndex()); }

    // Deletes the active object with its flag; another one becomes active
    // and selected as validation decides.
    bool DeleteActive() { return Delete(ActiveIndex()); }

    // Sets object i's flag (set) or flips it (!set); an object left selected
    // becomes the active one. Nothing for i outside the array.
    void SelectItem(int i, bool set)
    {
        if (i < 0 || i >= Count())
            return;
        const bool on = set || !IsSelected(i);
        m_flags.Set(i, on);
        if (on) {
            m_items.SetActive(i);
            m_flags.SetActive(i);
        }
        ValidateSelection();
    }

    // Deletes every object and its flag.
    void Clear()
    {
        m_items.Clear();
        m_flags.Clear();
    }

    bool MoveBlock(int to, int from, int n)
    {
        m_flags.MoveBlock(to, from, n);
        return m_items.MoveBlock(to, from, n);
    }

    bool MoveSet(int to, const std::vector<int>& set)
    {
        m_flags.MoveSet(to, set);
        return m_items.MoveSet(to, set);
    }

    // Selects every object from the active one to i, both included, in
    // either direction; the other flags stay. Nothing for i outside.
    void SelectRange(int i)
    {
        const int active = ActiveIndex();
        if (i < 0 || i >= Count() || active < 0)
            return;
        for (int k = std::min(i, active); k <= std::max(i, active); ++k)
            m_flags.Set(k, true);
    }

    // Flips the flag of object i, except for the active object, whose flag
    // never changes this way.
    void ToggleSelected(int i)
    {
        if (i < 0 || i >= Count() || i == ActiveIndex())
            return;
        m_flags.Set(i, !IsSelected(i));
    }

    // Sets one flag (nothing outside the array), then validates the
    // selection: the active object stays or becomes a selected one.
    void SetSelected(int i, bool selected)
    {
        m_flags.Set(i, selected);
        ValidateSelection();
    }

private:
    class_array<T, N> m_items;
    class_array<bool, N> m_flags;
};

} // namespace reru
