#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reru {

// One canvas-size preset of the new-image dialog. Units: 0 pixel, 1 cm, 2 inch.
struct TMangaStyle {
    double width = 0.0;
    double height = 0.0;
    std::int32_t widthUnit = 0;
    std::int32_t heightUnit = 0;
    std::int32_t dpi = 0;
};

// The recently used canvas sizes, most recent first, kept in "style.xml".
class CMangaStyles {
public:
    static constexpr int kMaxStyles = 32;

    // Puts the style first; true when it was new, false when an equal
    // preset was already listed (the new values replace it).
    bool Add(const TMangaStyle& style);
    // Removes entry i; ignored outside the list.
    void Delete(int index);
    // Sizes within 0.01 of each other, equal units and equal dpi.
    static bool IsSame(const TMangaStyle& a, const TMangaStyle& b);

    // Appends the presets of the file, without a limit or a duplicate test.
    // False when the file could not be read, or when an entry with a number
    // that is not a number in full was skipped (the other entries load).
    bool Load(const std::wstring& path);
    // Writes the whole list; the old file is replaced only after the new one
    // has been written completely. False when it could not be written.
    bool Save(const std::wstring& path) const;

    int Count() const { return static_cast<int>(m_styles.size()); }
    const std::vector<TMangaStyle>& Styles() const { return m_styles; }

private:
    std::vector<TMangaStyle> m_styles;
};

} // namespace reru
