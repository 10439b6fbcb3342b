/*
 * Tests small process-level helpers: worker counts and thread priority, key state, message boxes,
 * XML attribute and clipboard helpers, and zlib wrappers. The desktop side is replaced by handlers
 * installed through plat, which record requests or supply canned answers. Key state, the
 * multithreading switch, the message box title and the installed handlers outlive a single test,
 * so a test that changes them puts them back. The Zlib tests share Pattern for reproducible input
 * and Compress for a packed stream, then feed that stream to the decoders whole, cut short,
 * damaged or with too little room.
 */
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <tinyxml.h>

#include <algorithm>
#include <numeric>
#include <thread>
#include <vector>

#include "foundation/MsgBox.h"
#include "foundation/MultiThread.h"
#include "foundation/StringMerge.h"
#include "foundation/SystemServices.h"
#include "foundation/XmlHelpers.h"
#include "foundation/Zlib.h"
#include "platform/ClipboardText.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"

namespace {

TEST(ProcessServices, WorkerCountsAndTheMultithreadingSwitch) {
  // The expected count is the processor count held between 4 and 12: 3 gives 4, 5 stays 5 and 13
  // gives 12. Zero and negative counts also end at 4.
  const std::pair<int, int> table[] = {{-1, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4},
                                       {5, 5},  {8, 8}, {12, 12}, {13, 12}, {16, 12}, {64, 12}};
  for (const auto& [processors, workers] : table) {
    EXPECT_EQ(reru::WorkerCountFor(processors), workers) << processors;
  }
  EXPECT_GE(reru::ProcessorCount(), 1);
  // The machine's real count differs between hosts, so only the relation between the functions is
  // fixed, not a number.
  EXPECT_EQ(reru::WorkerCount(), reru::WorkerCountFor(reru::ProcessorCount()));

  EXPECT_TRUE(reru::IsMultiThread());  // on from process start
  reru::SetMultiThread(false);
  EXPECT_FALSE(reru::IsMultiThread());
  reru::SetMultiThread(true);
}

TEST(ProcessServices, ALoweredPriorityHoldsForTheCallingThreadAlone) {
  // On Linux the nice value belongs to a thread, so the query passes gettid(); the process id
  // would read the main thread's value from inside the worker too.
  const int before = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  // Nice values run from -20 to 19, so -100 can't be mistaken for a reading.
  int lowered = -100, twice = -100;
  std::thread worker([&] {
    reru::LowerThisThreadsPriority();
    lowered = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    reru::LowerThisThreadsPriority();  // never lowered further, never raised back
    twice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  });
  // The worker writes both locals by reference; they may be read only after the join.
  worker.join();
  // A higher nice value means a lower priority. Starting at 0 the worker ends at 10; starting at
  // 15 it stays at 15, since the call must not raise it.
  EXPECT_EQ(lowered, std::max(before, 10));
  EXPECT_EQ(twice, lowered);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), before);
}

TEST(ProcessServices, KeyStateForwardsBothOverloads) {
  plat::ReleaseAllKeys();
  plat::SetKeyDown(plat::kVkSpace, true);
  EXPECT_TRUE(reru::IsKeyDown(static_cast<std::uint16_t>(plat::kVkSpace)));
  EXPECT_TRUE(reru::IsKeyDown(plat::kVkSpace));
  EXPECT_FALSE(reru::IsKeyDown(plat::kVkShift));
  plat::ReleaseAllKeys();
}

// Replaces the message box with a handler that records each request and returns answer_. The
// handler captures the fixture, so TearDown must put the previous one back before the fixture is
// destroyed.
class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      seen_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    plat::InstallMessageBox(previous_);
    reru::SetMsgBoxTitle(L"");
  }
  plat::MessageBoxImpl previous_;
  std::vector<plat::MessageBoxRequest> seen_;
  // Read at the time of each call, so a test can change the reply between two boxes.
  int answer_ = plat::kMsgYes;
};

TEST_F(MsgBoxTest, CaptionFallsBackToTheTitleAndKindsMapToIconsAndButtons) {
  reru::SetMsgBoxTitle(L"tovrin+");
  EXPECT_EQ(reru::MsgBox(nullptr, L"Keep?", 2, 2), plat::kMsgYes);
  answer_ = plat::kMsgNo;
  EXPECT_EQ(reru::MsgBoxCaption(nullptr, L"Own", L"Keep?", 3, 3), plat::kMsgNo);
  // An empty caption counts as none and takes the title; codes outside the known kinds give no
  // icon and a lone Ok.
  EXPECT_EQ(reru::MsgBoxCaption(nullptr, L"", L"x", 9, 9), plat::kMsgNo);
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].caption, L"tovrin+");
  EXPECT_EQ(seen_[0].icon, plat::MsgIcon::Warning);
  EXPECT_EQ(seen_[0].buttons, plat::MsgButtons::YesNo);
  EXPECT_EQ(seen_[1].caption, L"Own");
  EXPECT_EQ(seen_[1].icon, plat::MsgIcon::Question);
  EXPECT_EQ(seen_[1].buttons, plat::MsgButtons::YesNoCancel);
  EXPECT_EQ(seen_[2].caption, L"tovrin+");
  EXPECT_EQ(seen_[2].icon, plat::MsgIcon::None);
  EXPECT_EQ(seen_[2].buttons, plat::MsgButtons::Ok);

  const std::pair<int, plat::MsgButtons> buttons[] = {
      {0, plat::MsgButtons::Ok}, {1, plat::MsgButtons::OkCancel}, {4, plat::MsgButtons::RetryCancel},
      {-1, plat::MsgButtons::Ok}};
  for (const auto& [code, expected] : buttons) {
    reru::MsgBox(nullptr, L"", 1, code);
    EXPECT_EQ(seen_.back().buttons, expected) << code;
    EXPECT_EQ(seen_.back().icon, plat::MsgIcon::Information);
  }
}

TEST(ProcessServices, MsgBoxWithoutADesktopAnswersZero) {
  // Runs without the fixture, so no handler of this test answers the box.
  EXPECT_EQ(reru::MsgBox(nullptr, L"text", 1, 0), 0);
}

TEST(XmlHelpers, ChildrenByNameAndAttributes) {
  TiXmlDocument doc;
  doc.Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<root><item n=\"a\"/><other/><item n=\"b\"/><item n=\"\xE6\x97\xA5\xE6\x9C\xAC\" num=\"12\"/>"
      "</root>");
  ASSERT_FALSE(doc.Error());
  const TiXmlElement* root = doc.RootElement();
  EXPECT_EQ(reru::XmlChildCount(root, "item"), 3);
  EXPECT_EQ(reru::XmlChildCount(root, "none"), 0);
  EXPECT_EQ(reru::XmlChildCount(nullptr, "item"), 0);

  // The index counts matching names only: <other/> is skipped, so index 1 is the item with "b".
  TiXmlElement* second = reru::XmlChildAt(root, "item", 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(reru::XmlGetAttr(second, "n"), "b");
  EXPECT_EQ(reru::XmlChildAt(root, "item", 3), nullptr);  // index = count
  EXPECT_EQ(reru::XmlChildAt(root, "item", -1), nullptr);
  TiXmlElement* third = reru::XmlNextNamed(second, "item");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(reru::XmlNextNamed(third, "item"), nullptr);

  EXPECT_EQ(reru::XmlGetAttrW(third, "n"), L"日本");
  // Starts non-empty to show that the result replaces the old text instead of being appended.
  std::wstring out = L"old";
  reru::XmlGetAttrW(third, "n", out);
  EXPECT_EQ(out, L"日本");
  // These bytes differ from the UTF-8 in the document: the narrow getter converts to another
  // multibyte encoding.
  EXPECT_EQ(reru::XmlGetAttrA(third, "n"), "\x93\xFA\x96\x7B");
  // A missing attribute and a null element both read as empty, so callers can't tell them from an
  // attribute that is present but empty.
  EXPECT_EQ(reru::XmlGetAttr(third, "missing"), "");
  EXPECT_EQ(reru::XmlGetAttrW(nullptr, "n"), L"");

  reru::XmlSetAttrW(second, "w", L"中文");
  EXPECT_EQ(reru::XmlGetAttr(second, "w"), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(XmlHelpers, ClipboardXmlTest) {
  // Another program's text may hold bytes that are no UTF-8; one cut short before a quote or at
  // the end costs that character only, it does not take the markup after it.
  // Text nested far deeper than the parser's recursion could take is no XML to paste.
  std::string deep;
  // Every tag is closed again, so depth alone is the reason to refuse this text.
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  // Paired by position with expected below, and the loop bound of 9 must follow both. The null
  // entry stands for a clipboard that holds no text.
  const char* texts[] = {nullptr, "", "plain text", "<a><b/></a>", "<a><b></a>",
                         "<a x='\xE3'/>", "<a x=\"y\xE3\x81\"><b/></a>", "<a>\xF0\x9F</a>",
                         deep.c_str()};
  const bool expected[] = {false, false, false, true, false, true, true, true, false};
  for (int i = 0; i < 9; ++i) {
    const char* t = texts[i];
    auto previous = plat::InstallClipboardText([t]() -> std::optional<std::string> {
      if (t == nullptr) return std::nullopt;
      return std::string(t);
    });
    EXPECT_EQ(reru::IsClipboardXml(), expected[i]) << (t ? t : "(no text)");
    plat::InstallClipboardText(previous);
  }
}

// Gives the same bytes on every run. The i / 13 term shifts the sequence by one every 13 bytes:
// index 13 yields 91 + 1 = 92.
std::vector<unsigned char> Pattern(std::size_t n) {
  std::vector<unsigned char> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 7 + i / 13) & 0xFF);
  return v;
}

// The packed length comes from end, which points one past the last byte written. The extra 1024
// bytes leave room for small input that doesn't shrink.
std::vector<unsigned char> Compress(const std::vector<unsigned char>& src) {
  std::vector<unsigned char> out(src.size() + 1024);
  std::uint8_t* end = nullptr;
  EXPECT_TRUE(reru::Deflate(src.data(), static_cast<std::uint32_t>(src.size()), out.data(),
                            static_cast<std::uint32_t>(out.size()), &end));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

TEST(Zlib, OneShotRoundTripAndTooSmallDestinations) {
  const auto src = Pattern(5000);
  const auto packed = Compress(src);
  ASSERT_FALSE(packed.empty());

  std::vector<unsigned char> back(5000);
  std::uint8_t* end = nullptr;
  ASSERT_TRUE(reru::Inflate(packed.data(), static_cast<std::uint32_t>(packed.size()), back.data(),
                            5000, &end));
  EXPECT_EQ(end, back.data() + 5000);
  EXPECT_EQ(back, src);

  // Set to a non-null value first, so the null afterwards proves that the failed call cleared it.
  end = back.data();
  // One byte short of the decoded size is already a failure, while exactly 5000 succeeded above.
  EXPECT_FALSE(reru::Inflate(packed.data(), static_cast<std::uint32_t>(packed.size()), back.data(),
                             4999, &end));
  EXPECT_EQ(end, nullptr);

  std::vector<unsigned char> tiny(8);
  end = tiny.data();
  EXPECT_FALSE(reru::Deflate(src.data(), 5000, tiny.data(), 8, &end));
  EXPECT_EQ(end, nullptr);
}

TEST(Zlib, InflateAppendAcrossSteps) {
  const auto src = Pattern(5000);
  const auto packed = Compress(src);
  reru::CStringMerge out;
  // Existing content must survive: the decoded 5000 bytes follow these 4, giving 5004.
  ASSERT_TRUE(out.AppendString("head"));
  ASSERT_TRUE(reru::InflateAppend(packed.data(), static_cast<std::uint32_t>(packed.size()), out));
  ASSERT_EQ(out.GetLength(), 5004u);
  EXPECT_EQ(std::vector<unsigned char>(out.GetBuffer() + 4, out.GetBuffer() + 5004), src);

  reru::CStringMerge truncated;
  // Half a stream decodes without bad data but never reaches its end mark, which must count as
  // failure.
  EXPECT_FALSE(reru::InflateAppend(packed.data(), static_cast<std::uint32_t>(packed.size() / 2),
                                   truncated));
  auto damaged = packed;
  damaged[0] ^= 0xFF;  // broken header
  reru::CStringMerge broken;
  EXPECT_FALSE(reru::InflateAppend(damaged.data(), static_cast<std::uint32_t>(damaged.size()), broken));

  // A limit below the decoded size stops the stream; one at the size lets it through.
  reru::CStringMerge capped;
  EXPECT_FALSE(reru::InflateAppend(packed.data(), static_cast<std::uint32_t>(packed.size()), capped, 4999));
  // Only an upper bound is checked; how much of a refused stream stays in the buffer is left open.
  EXPECT_LE(capped.GetLength(), 4999u);
  reru::CStringMerge exact;
  EXPECT_TRUE(reru::InflateAppend(packed.data(), static_cast<std::uint32_t>(packed.size()), exact, 5000));
  EXPECT_EQ(exact.GetLength(), 5000u);
}

TEST(Zlib, DamagedStreamsReleaseTheirState) {
  // Each zlib state holds several kilobytes; a wrapper that skips the end call on failure grows
  // the heap by that much per damaged stream.
  const auto packed = Compress(Pattern(5000));
  auto damaged = packed;
  // The flipped byte lies mid-stream, leaving the header intact, so decoding begins before it
  // meets the damage.
  damaged[damaged.size() / 2] ^= 0x55;
  std::vector<unsigned char> dest(5000);
  std::vector<unsigned char> tiny(8);
  const auto src = Pattern(5000);
  // Taken after the buffers above are allocated, so they don't count as growth.
  const std::size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 300; ++i) {
    std::uint8_t* end = nullptr;
    reru::Inflate(damaged.data(), static_cast<std::uint32_t>(damaged.size()), dest.data(), 5000, &end);
    // An intact stream with room for only 100 bytes takes the other failure path, a full
    // destination.
    reru::Inflate(packed.data(), static_cast<std::uint32_t>(packed.size()), dest.data(), 100, &end);
    reru::CStringMerge sink;
    reru::InflateAppend(damaged.data(), static_cast<std::uint32_t>(damaged.size()), sink);
    if (i % 10 == 0) reru::Deflate(src.data(), 5000, tiny.data(), 8, &end);
  }
  const std::size_t after = mallinfo2().uordblks;
  // 1 MiB over 300 rounds allows about 3.5 KB a round, less than one leaked state each time, yet
  // leaves slack for ordinary allocator noise.
  EXPECT_LT(after, before + 1024 * 1024);
}

}  // namespace
