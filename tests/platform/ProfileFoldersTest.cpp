/*
 * Checks the folders searched for colour profiles and their order as the environment changes. Each
 * table row runs with its own XDG_DATA_HOME and a fixed HOME, both held by scope guards that put
 * the old values back before the next row.
 */
#include "platform/ProfileFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or unsets an environment variable for the scope.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The text is copied because setenv may invalidate the pointer from getenv. An empty optional
    // means the variable was unset, which the destructor restores as unset and not as an empty
    // string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProfileFolders, SystemFolderFirstThenTheUsersDataFolder) {
  struct Case {
    const char* xdg;
    const char* user;
  } cases[] = {
      {"/tmp/data", "/tmp/data/icc"},
      {nullptr, "/home/u/.local/share/icc"},
      {"", "/home/u/.local/share/icc"},
      // A relative setting is not a valid base folder.
      {"rel/data", "/home/u/.local/share/icc"},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", "/home/u");
    const auto folders = plat::ProfileFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].string(), "/usr/share/color/icc");
    EXPECT_EQ(folders[1].string(), c.user) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
