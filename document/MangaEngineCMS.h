#pragma once

// The colour-management settings of a document and the profiles and
// transforms that serve them: slot 0 the monitor, 1 CMYK, 2 RGB for
// profiles; 0 RGB to monitor, 1 RGB to CMYK, 2 CMYK to monitor for
// transforms. Transforms are made when first needed.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace reru {

class CMangaEngineCMS {
public:
    static constexpr int kSlots = 3;

    CMangaEngineCMS() = default;
    CMangaEngineCMS(const CMangaEngineCMS&) = delete;
    CMangaEngineCMS& operator=(const CMangaEngineCMS&) = delete;

    bool IsEnabled() const { return enabled_; }
    bool IsCmykView() const { return cmykView_; }
    // 0 perceptual, 1 saturation, 2 relative colorimetric, 3 absolute.
    int32_t GetIntent() const { return intent_; }
    bool IsBlackPoint() const { return blackPoint_; }

private:
    bool enabled_ = false;
    bool cmykView_ = false;
    int32_t intent_ = 0;
    bool blackPoint_ = true;
    // Colour-engine handles, none until a profile is loaded.
    std::array<void*, kSlots> transforms_{};
    std::array<void*, kSlots> profiles_{};
    std::array<std::string, kSlots> names_;
    // The bytes each profile was opened from.
    std::array<std::vector<uint8_t>, kSlots> data_;
    std::array<bool, kSlots> failed_{};
};

} // namespace reru
