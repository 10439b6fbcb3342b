// Every sample of the picture corpus goes through every reader of its kind, as the fuzzers feed
// them: damaged samples must be refused cleanly, the "ok-" samples read by the kind's main reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/pictures/PictureInputs.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using Feed = bool (*)(const uint8_t*, size_t);

struct Kind {
    const char* folder;
    Feed feed;
};

class DamagedSamples : public ::testing::TestWithParam<Kind> {};

TEST_P(DamagedSamples, RefusedCleanlyOrReadWhenSound)
{
    const Kind kind = GetParam();
    const std::filesystem::path folder = std::filesystem::path(TV_PICTURE_CORPUS) / kind.folder;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 8u);
    int sound = 0;
    for (const auto& file : files) {
        const pictest::Bytes bytes = pictest::ReadAll(file.string());
        const bool expected = file.filename().string().rfind("ok-", 0) == 0;
        sound += expected;
        EXPECT_EQ(kind.feed(bytes.data(), bytes.size()), expected) << file.filename();
    }
    EXPECT_GE(sound, 3);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DamagedSamples,
                         ::testing::Values(Kind{"bmp", tvpicfuzz::FeedBmp}, Kind{"png", tvpicfuzz::FeedPng},
                                           Kind{"jpeg", tvpicfuzz::FeedJpeg}, Kind{"tiff", tvpicfuzz::FeedTiff},
                                           Kind{"psd", tvpicfuzz::FeedPsd}),
                         [](const auto& info) { return std::string(info.param.folder); });

} // namespace
