#pragma once

// The colour-management settings of a document and the profiles and
// transforms that serve them: slot 0 the monitor, 1 CMYK, 2 RGB for
// profiles; 0 RGB to monitor, 1 RGB to CMYK, 2 CMYK to monitor for
// transforms. Transforms are made when first needed; the RGB side of each is
// 8-bit R, G, B, the CMYK side 16-bit C, M, Y, K.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/Rect.h"

namespace reru {

class CImage32;

// The profiles found on the system for the colour window's lists: each kind
// keeps file paths and descriptions in the order found.
struct CColorProfiles {
    std::vector<std::wstring> rgbPaths;
    std::vector<std::string> rgbNames;
    std::vector<std::wstring> cmykPaths;
    std::vector<std::string> cmykNames;
};

class CMangaEngineCMS {
public:
    static constexpr int kSlots = 3;
    static constexpr int kMonitor = 0;
    static constexpr int kCmyk = 1;
    static constexpr int kRgb = 2;

    CMangaEngineCMS() = default;
    ~CMangaEngineCMS();
    CMangaEngineCMS(const CMangaEngineCMS&) = delete;
    CMangaEngineCMS& operator=(const CMangaEngineCMS&) = delete;

    // --- Settings (the setters do not rebuild the transforms) ----------------

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool IsCmykView() const { return cmykView_; }
    void SetCmykView(bool on) { cmykView_ = on; }
    // 0 perceptual, 1 saturation, 2 relative colorimetric, 3 absolute.
    int32_t GetIntent() const { return intent_; }
    void SetIntent(int32_t intent) { intent_ = intent; }
    bool GetBlackPoint() const { return blackPoint_; }
    void SetBlackPoint(bool on) { blackPoint_ = on; }

    // The colour engine's intent for a setting; unknown settings are
    // perceptual.
    static int EngineIntent(int32_t intent);
    // The document's text for a setting ("perceptual", "saturation",
    // "relative", "absolute"; unknown settings are perceptual) and back
    // (unknown texts are 0).
    static const char* IntentName(int32_t intent);
    static int32_t IntentFromName(const std::string& name);

    // --- Profiles ----------------------------------------------------------------

    // Replaces the slot's profile with one opened from the bytes. False for a
    // slot outside 0 .. 2 (nothing changes) and for bytes that are no profile
    // (the slot is left empty). The transforms stay as they are until
    // RebuildTransforms.
    bool LoadProfile(int slot, const void* bytes, size_t size);
    bool SetMonitorProfile(const void* bytes, size_t size) { return LoadProfile(kMonitor, bytes, size); }
    // The colour engine's own sRGB profile as the monitor profile: what a
    // display shows that the desktop names no profile for. False only when
    // the engine could not make it.
    bool SetSrgbMonitorProfile();
    bool SetCmykProfile(const void* bytes, size_t size) { return LoadProfile(kCmyk, bytes, size); }
    bool SetRgbProfile(const void* bytes, size_t size) { return LoadProfile(kRgb, bytes, size); }
    void UnloadProfile(int slot);
    void ClearCmykProfile() { UnloadProfile(kCmyk); }
    void ClearRgbProfile() { UnloadProfile(kRgb); }
    bool HasProfile(int slot) const;

    const std::string& GetMonitorProfileName() const { return names_[kMonitor]; }
    const std::string& GetCmykProfileName() const { return names_[kCmyk]; }
    const std::string& GetRgbProfileName() const { return names_[kRgb]; }
    // The bytes each profile was opened from (the document stores the RGB and
    // CMYK ones).
    const std::vector<uint8_t>& GetMonitorProfileData() const { return data_[kMonitor]; }
    const std::vector<uint8_t>& GetCmykProfileData() const { return data_[kCmyk]; }
    const std::vector<uint8_t>& GetRgbProfileData() const { return data_[kRgb]; }

    // The profiles the other part holds (a slot it lacks keeps its profile
    // here) and its four settings; then the transforms are rebuilt.
    void CopyFrom(const CMangaEngineCMS& other);

    // --- Transforms --------------------------------------------------------------

    // Throws the transforms away, forgets failures and makes every transform
    // whose profiles are present.
    void RebuildTransforms();
    // Transform i exists or could be made now.
    bool HasTransform(int i);
    // RGB to monitor.
    bool HasMonitorProfile() { return HasTransform(0); }
    // RGB to CMYK and CMYK to monitor.
    bool HasCmykTransforms() { return HasTransform(1) && HasTransform(2); }
    // Runs transform i over `count` pixels; false when it cannot be had (and
    // then not tried again until the next rebuild or profile load).
    bool Transform(int i, const void* in, void* out, size_t count);
    // The display transform in place: RGB to monitor, or through CMYK when
    // the soft proof is on and possible. Nothing when management is off or no
    // monitor transform exists; alpha is never changed.
    void TransformImage(CImage32& image);
    // Makes now the transforms that TransformImage makes on first use, so
    // that pictures transformed on worker threads only read them.
    void PrepareTransforms()
    {
        if (enabled_ && HasMonitorProfile() && cmykView_)
            HasCmykTransforms();
    }
    void TransformRect(CImage32& image, const NRECT& rect);
    // RGB (3 bytes a pixel) to CMYK (four 16-bit values a pixel), only while
    // the monitor transform exists and the CMYK view is on.
    bool TransformToCmyk(const void* rgb, void* cmyk, size_t count);

    // --- Profile files --------------------------------------------------------------

    // Opens the bytes as a profile. False when they are none (a file cut
    // short or whose tag table points past its end included); otherwise the
    // description is given and the result is true for RGB (kind 0) and CMYK
    // (kind 1) profiles only.
    static bool ProbeProfile(const void* bytes, size_t size, int& kind, std::string& description);
    // Appends a readable RGB or CMYK profile file to its kind's lists.
    static void EnumProfileFile(CColorProfiles& lists, const std::wstring& path);
    // Appends the readable RGB and CMYK profiles (".icc", ".icm") of a folder
    // (ending with "/"), in the order of their paths, so that the lists do not
    // depend on the order the file system lists them in. Damaged, truncated,
    // oversized and other files are skipped. `recursive` takes in the
    // sub-folders too, linked ones included, each real folder once, down to
    // kMaxProfileFolderDepth levels below the folder; at most
    // kMaxProfileFolders folders and kMaxProfileFiles files are looked at, so
    // that a link to a large tree cannot hold the caller up.
    static void ScanProfileFolder(CColorProfiles& lists, const std::wstring& folder, bool recursive);
    static constexpr int kMaxProfileFolderDepth = 8;
    static constexpr int kMaxProfileFolders = 256;
    static constexpr int kMaxProfileFiles = 1024;
    // Reads a profile file whole; false for a missing or unreadable file and
    // for one too large to be a profile (nothing is read then).
    static bool ReadProfileFile(const std::wstring& path, std::vector<uint8_t>& bytes);

    // Take the profile embedded in a picture file as the RGB profile,
    // rebuild, and turn management on when a monitor transform results.
    // PNG: true once an "iCCP" chunk is read (also one whose compression is
    // unknown, which loads nothing), false for a damaged profile or file.
    bool LoadFromPng(const std::wstring& path);
    // JPEG: true when the "ICC_PROFILE" segments gave a complete profile that
    // loaded.
    bool LoadFromJpeg(const std::wstring& path);

private:
    // Transform i when it is missing, not failed, and its profiles exist.
    void MakeTransform(int i);
    void DeleteTransforms();
    // Loads profile bytes found in a file as the RGB profile and applies them.
    bool TakeEmbeddedProfile(const uint8_t* bytes, size_t size);

    bool enabled_ = false;
    bool cmykView_ = false;
    int32_t intent_ = 0;
    bool blackPoint_ = true;
    // Colour-engine handles, none until made.
    std::array<void*, kSlots> transforms_{};
    std::array<void*, kSlots> profiles_{};
    std::array<std::string, kSlots> names_;
    std::array<std::vector<uint8_t>, kSlots> data_;
    std::array<bool, kSlots> failed_{};
};

// The system's colour-profile folder; empty when it does not exist.
std::wstring GetColorDirectory();
// Every colour-profile folder of the system that exists, the system-wide one
// first, then the user's own (plat::ProfileFolders).
std::vector<std::wstring> GetColorDirectories();

} // namespace reru
