// The fuzz harnesses of the settings file, the clipboard's bitmaps, record and other programs'
// pictures, and the single-instance hand-over, over the damaged samples kept in
// tests/imaging/corpus.

#include <memory>

#include "platform/ClipboardData.h"
#include "tests/foundation/FuzzReplay.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

// The harnesses expect the process's own clipboard, as in a fuzzing run.
class DamagedSamples : public ::testing::Test {
protected:
    void SetUp() override { previous_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>()); }
    void TearDown() override { plat::InstallClipboard(std::move(previous_)); }

private:
    std::unique_ptr<plat::ClipboardStore> previous_;
};

TEST_F(DamagedSamples, ConfigFile) { tvtest::ReplayDamagedSamples("ConfigFile"); }
TEST_F(DamagedSamples, Dib) { tvtest::ReplayDamagedSamples("Dib"); }
TEST_F(DamagedSamples, ClipboardRecord) { tvtest::ReplayDamagedSamples("ClipboardRecord"); }
TEST_F(DamagedSamples, ForeignPicture) { tvtest::ReplayDamagedSamples("ForeignPicture"); }

TEST_F(DamagedSamples, SingleInstance)
{
    TestApp();
    tvtest::ReplayDamagedSamples("SingleInstance");
}

} // namespace
