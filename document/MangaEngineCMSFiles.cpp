// The colour-management part's dealings with files: profiles embedded in PNG
// and JPEG pictures, profile files for the colour window's lists, and the
// system's profile folder.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "document/MangaEngineCMS.h"
#include "foundation/FileEnum.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/StringMerge.h"
#include "foundation/TextConvert.h"
#include "foundation/Zlib.h"
#include "platform/ProfileFolders.h"

namespace reru {

namespace {

// Real profiles stay far below this; a deflate stream claiming more is not
// followed.
constexpr uint32_t kMaxProfileBytes = 64u << 20;

// A file read front to back whose every read and skip is checked against the
// bytes left, so that no length taken from the file is trusted.
class CBoundedFile {
public:
    explicit CBoundedFile(const std::wstring& path) : file_(OpenCFile(path, L"rb"))
    {
        if (file_ && std::fseek(file_, 0, SEEK_END) == 0) {
            const long long size = ftello(file_);
            if (size > 0 && std::fseek(file_, 0, SEEK_SET) == 0)
                size_ = uint64_t(size);
        }
    }
    ~CBoundedFile()
    {
        if (file_)
            std::fclose(file_);
    }
    CBoundedFile(const CBoundedFile&) = delete;
    CBoundedFile& operator=(const CBoundedFile&) = delete;

    // The file could be opened and is not empty.
    bool HasData() const { return size_ > 0; }
    uint64_t Left() const { return size_ - pos_; }

    bool Read(void* buffer, uint64_t n)
    {
        if (n > Left() || std::fread(buffer, 1, size_t(n), file_) != size_t(n))
            return false;
        pos_ += n;
        return true;
    }
    bool Skip(uint64_t n)
    {
        if (n > Left() || fseeko(file_, off_t(pos_ + n), SEEK_SET) != 0)
            return false;
        pos_ += n;
        return true;
    }
    bool ReadBig16(uint32_t& v)
    {
        uint8_t b[2];
        if (!Read(b, 2))
            return false;
        v = uint32_t(b[0]) << 8 | b[1];
        return true;
    }

private:
    std::FILE* file_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

uint32_t Big32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// "iCCP" data: a name ended by a zero byte, the compression method, the
// compressed profile.
enum class TIccpResult { kDamaged, kUnknownMethod, kProfile };

TIccpResult ReadIccp(const std::vector<uint8_t>& data, CStringMerge& profile)
{
    const auto nameEnd = std::find(data.begin(), data.end(), uint8_t(0));
    if (nameEnd == data.end() || nameEnd + 1 == data.end())
        return TIccpResult::kDamaged;
    if (nameEnd[1] != 0)
        return TIccpResult::kUnknownMethod;
    const size_t start = size_t(nameEnd - data.begin()) + 2;
    if (!InflateAppend(data.data() + start, uint32_t(data.size() - start), profile, kMaxProfileBytes))
        return TIccpResult::kDamaged;
    return TIccpResult::kProfile;
}

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr char kIccIdentifier[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};

} // namespace

bool CMangaEngineCMS::TakeEmbeddedProfile(const uint8_t* bytes, size_t size)
{
    const bool loaded = SetRgbProfile(bytes, size);
    // Also after a failed load: transforms made from the profile it replaced
    // must go with it.
    RebuildTransforms();
    if (HasMonitorProfile())
        enabled_ = true;
    return loaded;
}

bool CMangaEngineCMS::LoadFromPng(const std::wstring& path)
{
    CBoundedFile file(path);
    uint8_t signature[8];
    if (!file.HasData() || !file.Read(signature, 8) || std::memcmp(signature, kPngSignature, 8) != 0)
        return false;
    for (;;) {
        uint8_t head[8];
        if (!file.Read(head, 8))
            return false;
        const uint32_t length = Big32(head);
        // Every chunk is followed by its 4-byte check value.
        if (uint64_t(length) + 4 > file.Left())
            return false;
        if (length != 0 && std::memcmp(head + 4, "iCCP", 4) == 0) {
            std::vector<uint8_t> data(length);
            CStringMerge profile;
            if (!file.Read(data.data(), length))
                return false;
            switch (ReadIccp(data, profile)) {
            case TIccpResult::kDamaged:
                return false;
            case TIccpResult::kUnknownMethod:
                return true;
            case TIccpResult::kProfile:
                return TakeEmbeddedProfile(profile.GetBuffer(), profile.GetLength());
            }
        }
        if (!file.Skip(uint64_t(length) + 4))
            return false;
    }
}

bool CMangaEngineCMS::LoadFromJpeg(const std::wstring& path)
{
    CBoundedFile file(path);
    uint32_t marker = 0;
    if (!file.HasData() || !file.ReadBig16(marker) || marker != 0xFFD8)
        return false;

    // The profile's chunks by sequence number (1 .. count); a chunk counts once.
    std::vector<std::vector<uint8_t>> chunks;
    std::vector<bool> present;
    for (;;) {
        uint32_t length = 0;
        if (!file.ReadBig16(marker) || (marker >> 8) != 0xFF || marker == 0xFFD9 || marker == 0xFFDA)
            break;
        // The length counts its own two bytes.
        if (!file.ReadBig16(length) || length < 2)
            break;
        uint64_t rest = length - 2;
        if (marker == 0xFFE2 && length >= 16) {
            uint8_t header[14];
            if (!file.Read(header, sizeof header))
                break;
            rest -= sizeof header;
            const uint32_t sequence = header[12], count = header[13];
            if (std::memcmp(header, kIccIdentifier, sizeof kIccIdentifier) == 0 && count > 0 &&
                (chunks.empty() || chunks.size() == count) && sequence >= 1 && sequence <= count) {
                if (chunks.empty()) {
                    chunks.resize(count);
                    present.assign(count, false);
                }
                if (!present[sequence - 1]) {
                    std::vector<uint8_t>& chunk = chunks[sequence - 1];
                    chunk.resize(size_t(rest));
                    if (!file.Read(chunk.data(), rest))
                        break;
                    present[sequence - 1] = true;
                    continue;
                }
            }
        }
        if (!file.Skip(rest))
            break;
    }

    if (chunks.empty() || std::find(present.begin(), present.end(), false) != present.end())
        return false;
    std::vector<uint8_t> profile;
    for (const std::vector<uint8_t>& chunk : chunks)
        profile.insert(profile.end(), chunk.begin(), chunk.end());
    if (profile.empty())
        return false;
    return TakeEmbeddedProfile(profile.data(), profile.size());
}

void CMangaEngineCMS::EnumProfileFile(CColorProfiles& lists, const std::wstring& path)
{
    // A large file in a profile folder is no profile; it is not read whole.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(WideToUtf8(path), error);
    if (error || size > kMaxProfileBytes)
        return;
    CFileRead file;
    if (!file.Read(path))
        return;
    int kind = -1;
    std::string description;
    if (!ProbeProfile(file.m_buffer, size_t(file.m_size), kind, description))
        return;
    if (kind == 0) {
        lists.rgbPaths.push_back(path);
        lists.rgbNames.push_back(description);
    } else {
        lists.cmykPaths.push_back(path);
        lists.cmykNames.push_back(description);
    }
}

void CMangaEngineCMS::ScanProfileFolder(CColorProfiles& lists, const std::wstring& folder, bool recursive)
{
    // Breadth first, each folder's entries in name order, so that where a limit cuts the walk
    // short is the same on every run and the folders nearest the top are the ones seen.
    std::vector<std::wstring> paths;
    std::set<std::filesystem::path> walked;
    std::deque<std::pair<std::wstring, int>> pending{{folder, 0}};
    int folders = 0;
    while (!pending.empty() && folders < kMaxProfileFolders && paths.size() < size_t(kMaxProfileFiles)) {
        const auto [current, depth] = pending.front();
        pending.pop_front();
        // A linked folder is walked where it is met, once: a link back up (a loop) or a second
        // link to the same place adds nothing.
        std::error_code error;
        const std::filesystem::path real = std::filesystem::canonical(WideToUtf8(current), error);
        if (error || !walked.insert(real).second)
            continue;
        ++folders;
        CFileEnum files;
        files.AddExtension(L".icc");
        files.AddExtension(L".icm");
        files.Search(current, false);
        std::sort(files.m_files.begin(), files.m_files.end());
        for (const std::wstring& path : files.m_files) {
            if (paths.size() >= size_t(kMaxProfileFiles))
                break;
            paths.push_back(path);
        }
        if (!recursive || depth >= kMaxProfileFolderDepth)
            continue;
        CFolderEnum subFolders;
        subFolders.Search(current);
        std::sort(subFolders.m_folders.begin(), subFolders.m_folders.end());
        for (const std::wstring& sub : subFolders.m_folders)
            pending.emplace_back(sub + L"/", depth + 1);
    }
    std::sort(paths.begin(), paths.end());
    for (const std::wstring& path : paths)
        EnumProfileFile(lists, path);
}

bool CMangaEngineCMS::ReadProfileFile(const std::wstring& path, std::vector<uint8_t>& bytes)
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(WideToUtf8(path), error);
    if (error || size == 0 || size > kMaxProfileBytes)
        return false;
    CFileRead file;
    if (!file.Read(path) || file.m_size <= 0 || uint32_t(file.m_size) > kMaxProfileBytes)
        return false;
    bytes.assign(file.m_buffer, file.m_buffer + file.m_size);
    return true;
}

std::wstring GetColorDirectory()
{
    const std::filesystem::path folder = plat::ProfileFolders().front();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return {};
    return Utf8ToWide(folder.string());
}

std::vector<std::wstring> GetColorDirectories()
{
    std::vector<std::wstring> found;
    for (const std::filesystem::path& folder : plat::ProfileFolders()) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error))
            found.push_back(Utf8ToWide(folder.string()));
    }
    return found;
}

} // namespace reru
