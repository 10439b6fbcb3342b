// The input tests compare status, help and key texts with the English message table.

#include <gtest/gtest.h>

#include "foundation/MessageTable.h"

namespace {

class EnglishMessages : public ::testing::Environment {
public:
    void SetUp() override { reru::SetLanguage(1); }
};

const ::testing::Environment* const kEnglish = ::testing::AddGlobalTestEnvironment(new EnglishMessages);

} // namespace
