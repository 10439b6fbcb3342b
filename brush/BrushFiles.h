#pragma once

// The brush palette's files: "brush.xml" (every brush with its group, the
// groups and the selected brush), "brush_size.xml" (the size presets) and the
// single-brush export file (.tvb), a chunk pack holding one brush with the
// script or tip image it needs. Every file is written to a new file beside
// the target and renamed over it, so a failed write keeps the old file.

#include <cstdint>
#include <string>
#include <vector>

class TiXmlElement;

namespace reru {

class CBrushInfo;

// One group of the brush palette.
struct CBrushListGroup {
    bool expand = true;
    std::wstring name;
};

// Current layout of the option slots in "brush.xml"; files without a
// version keep the older layout of the image and particle kinds.
inline constexpr int kBrushListVersion = 1;
// Integer of the last chunk of an export file.
inline constexpr int32_t kBrushFormatMark = 12345;

void WriteBrushElement(TiXmlElement& element, const CBrushInfo& brush, bool withGroup);
// False at the first malformed number; the fields read until then stay.
bool ReadBrushElement(const TiXmlElement& element, CBrushInfo& brush, bool withGroup, int version);

bool SaveBrushList(const std::wstring& path, const std::vector<CBrushInfo>& brushes,
                   const std::vector<CBrushListGroup>& groups, int activeIndex);
// False for a missing or unparsable file, one without brushes, or one whose
// every brush is damaged.
bool LoadBrushList(const std::wstring& path, std::vector<CBrushInfo>& brushes, std::vector<CBrushListGroup>& groups,
                   int& activeIndex);

bool SaveBrushSizes(const std::wstring& path, const std::vector<double>& sizes);
// Values are clamped to 0.1 .. 2000; one that is no number is skipped. True
// when at least one preset was read.
bool LoadBrushSizes(const std::wstring& path, std::vector<double>& sizes);

// imageFolder is the tip-image folder (ending in "/"); scripts come from the
// script folder of the script brushes.
bool ExportBrush(const std::wstring& path, const CBrushInfo& brush, const std::wstring& imageFolder);
// The most bytes the picture an image brush carries in an export file may have.
inline constexpr uint64_t kMaxBrushImageFileBytes = uint64_t(32) << 20;

// Reads an export file into a brush; the script or tip image it carries is
// written into its folder under a free name, never over an existing file.
// False, with nothing written, for a file that is no pack, carries a wrong
// format mark or holds no brush description, and for one with a chunk larger
// than a brush can use (a description past 1 MiB, a script past the memory a
// script may hold, a picture past kMaxBrushImageFileBytes), which is refused
// before any chunk is inflated and sets `tooLarge` when given.
bool ImportBrush(const std::wstring& path, CBrushInfo& brush, const std::wstring& imageFolder,
                 bool* tooLarge = nullptr);

} // namespace reru
