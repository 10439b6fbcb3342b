#pragma once

// The 3D objects of one 3D perspective guide. The 3D engine fills this list;
// until then a list is always empty, so that vector objects can own, copy
// and replace their lists already.

namespace reru {

class CObjects3DList {
public:
    CObjects3DList() = default;
    CObjects3DList(const CObjects3DList& other) = default;
    CObjects3DList& operator=(const CObjects3DList& other) = default;
    ~CObjects3DList() = default;

    // Becomes a copy of the other list.
    void Assign(const CObjects3DList& other) { *this = other; }
    int Count() const { return 0; }
};

} // namespace reru
