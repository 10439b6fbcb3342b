/*
 * Runs one harness, found by name, over each file in its corpus folder. Failed expectations and
 * standard exceptions are both recorded as test failures, and the loop goes on to the next sample.
 */
#pragma once
// Feeds a fuzz harness the damaged samples kept for it in the repository, turning a broken
// expectation into a test failure instead of an abort.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace tvtest {

inline void ReplayDamagedSamples(const std::string& harness) {
  const auto found = tvfuzz::Harnesses().find(harness);
  ASSERT_NE(found, tvfuzz::Harnesses().end()) << "no harness " << harness;
  const std::filesystem::path folder = std::filesystem::path(TV_FUZZ_CORPUS) / harness;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  std::vector<std::filesystem::path> samples;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) samples.push_back(entry.path());
  // Directory order is unspecified, so sorting keeps the order of failures the same between runs.
  std::sort(samples.begin(), samples.end());
  EXPECT_FALSE(samples.empty()) << folder;

  // The handler is shared by the harnesses, so it is put back at the end. The fatal assertions
  // above return before the swap and cannot leave the test's handler behind.
  const tvfuzz::FailureHandler previous = tvfuzz::OnFailure();
  tvfuzz::OnFailure() = [](const char* file, int line, const char* expectation) {
    ADD_FAILURE_AT(file, line) << "expectation broken: " << expectation;
  };
  for (const std::filesystem::path& sample : samples) {
    SCOPED_TRACE(sample.filename().string());
    std::ifstream in(sample, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      found->second(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& e) {
      ADD_FAILURE() << "exception: " << e.what();
    }
  }
  tvfuzz::OnFailure() = previous;
}

}  // namespace tvtest
