/*
 * Writes shortcut tables to XML, reads them back and feeds hand-made files to the loader, mostly
 * inside a temporary folder set up per test. Raw byte helpers stand between the table and the
 * disk, so the layout can be compared literally and malformed input can be produced. Outcomes are
 * judged by shortcut texts and by the number of commands with a key. A count of 74 means the
 * defaults are intact, while an accepted file first drops the old bindings, so the count falls to
 * what that file binds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/shortcuts/TovrinShortcut.h"
#include "tests/foundation/TempFolder.h"

namespace {

// Binary mode keeps line ends as they are on disk, so literals with "\n" compare the same on every
// platform. A path that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that is closed at the end of the statement, so the bytes are on disk
// before a load follows. An existing file is truncated first.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives one text per command in table order, so comparing two results compares whole tables by
// position. Names and categories take no part.
std::vector<std::wstring> Bindings(const CTovrinShortcut& table) {
  std::vector<std::wstring> out;
  for (const CShortcutPattern& c : table.commands) out.push_back(table.ShortcutText(c.id));
  return out;
}

int BoundCount(const CTovrinShortcut& table) {
  int bound = 0;
  for (const CShortcutPattern& c : table.commands) bound += c.key.empty() ? 0 : 1;
  return bound;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ShortcutFile, DefaultFileListsTheBoundCommandsInTableOrder) {
  tvtest::TempFolder folder;
  const CTovrinShortcut table;
  ASSERT_TRUE(table.SaveShortcuts(folder.W("shortcut.xml")));
  const std::string bytes = ReadBytes(folder.P("shortcut.xml"));
  // Fixes the attribute order and the indent, and shows that flags which are off are written as
  // "false" rather than left out.
  EXPECT_TRUE(bytes.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Shortcut>\n"
                                "    <Action id=\"FileNew\" key=\"N\" ctrl=\"true\" "
                                "shift=\"false\" alt=\"false\" />\n"))
      << bytes.substr(0, 200);
  EXPECT_EQ(Count(bytes, "<Action "), 74u);
  EXPECT_EQ(Count(bytes, "<Shortcut>"), 1u);
  EXPECT_NE(bytes.find("<Action id=\"ViewZoomIn\" key=\";\" ctrl=\"true\""), std::string::npos);
  EXPECT_NE(bytes.find("<Action id=\"EditFillPat\" key=\"Ins\" ctrl=\"false\" shift=\"true\""),
            std::string::npos);
  // Unbound commands have no element.
  EXPECT_EQ(bytes.find("FileNewProject"), std::string::npos);

  // Elements follow the table order.
  std::size_t last = 0;
  // Starting from 0 works because the XML declaration comes first, so even the first element lies
  // at a higher offset.
  for (const CShortcutPattern& c : table.commands) {
    if (c.key.empty()) continue;
    // The closing quote belongs to the search text, or "FileNew" would also match the start of
    // "FileNewProject". Copying the id character by character holds for ASCII ids only.
    const std::size_t at = bytes.find("id=\"" + std::string(c.id.begin(), c.id.end()) + "\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, last);
    last = at;
  }
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.P()), {}), 1);
}

TEST(ShortcutFile, ReadingBackRestoresTheTable) {
  tvtest::TempFolder folder;
  CTovrinShortcut saved;
  // FileNew has a default key, so it must come back unbound: a command without an element is not
  // given its default again.
  saved.ClearBindingOf(L"FileNew");
  saved.SetBinding(CShortcutPattern(L"FileNewProject", true, true, true, L"F7"));
  saved.SetBinding(CShortcutPattern(L"LayerLock", false, false, false, L"\\"));
  // Bound to modifiers only: not written, so unbound after reading.
  saved.SetBinding(CShortcutPattern(L"ViewOnion", true, false, false, L""));
  // A key outside ASCII is kept as UTF-8, as the declaration says.
  saved.SetBinding(CShortcutPattern(L"ViewRuler", false, false, false, L"é"));
  ASSERT_TRUE(saved.SaveShortcuts(folder.W("shortcut.xml")));
  // Checks the bytes on disk, since a wrong encoding used both for writing and for reading would
  // still survive the round trip. U+00E9 is C3 A9 in UTF-8.
  EXPECT_NE(ReadBytes(folder.P("shortcut.xml")).find("key=\"\xC3\xA9\""), std::string::npos);

  CTovrinShortcut loaded;
  // This binding is not in the file. It has to vanish, which shows that loading replaces the
  // bindings instead of merging into them.
  loaded.SetBinding(CShortcutPattern(L"SnapSave", true, false, false, L"Q"));
  loaded.LoadShortcuts(folder.W("shortcut.xml"));
  // The saved table still gives "Ctrl+" for ViewOnion while the loaded one gives an empty text, so
  // it is cleared before the lists are compared.
  saved.ClearBindingOf(L"ViewOnion");
  EXPECT_EQ(Bindings(loaded), Bindings(saved));
  EXPECT_EQ(loaded.ShortcutText(L"SnapSave"), L"");
  EXPECT_EQ(loaded.ShortcutText(L"ViewRuler"), L"é");

  CTovrinShortcut defaults;
  ASSERT_TRUE(defaults.SaveShortcuts(folder.W("defaults.xml")));
  CTovrinShortcut cleared;
  // A new table already holds the defaults. Emptying it first proves that the 74 bindings come
  // from the file.
  cleared.ClearAllBindings();
  cleared.LoadShortcuts(folder.W("defaults.xml"));
  EXPECT_EQ(Bindings(cleared), Bindings(defaults));
  EXPECT_EQ(BoundCount(cleared), 74);
}

std::string Repeat(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// Two outcomes are told apart. An accepted file unbinds everything and then applies its actions in
// order; a rejected one leaves all 74 defaults, even if a valid action stood before the damage. In
// the first case neither "True" nor "1" counts as true, so only Alt remains and the text is
// "Alt+S".
TEST(ShortcutFile, ActionsAreReadWithoutFurtherChecks) {
  tvtest::TempFolder folder;
  struct Case {
    const char* name;
    std::string xml;
    int bound;  // commands bound afterwards
    const wchar_t* id;
    const wchar_t* text;  // that command's shortcut text afterwards
  } cases[] = {
      {"capital True is false",
       R"(<Shortcut><Action id="FileSave" key="S" ctrl="True" shift="1" alt="true"/></Shortcut>)",
       1, L"FileSave", L"Alt+S"},
      {"a root without actions unbinds all", "<?xml version=\"1.0\"?><Shortcut/>", 0,
       L"FileNew", L""},
      {"unknown ids only unbind all",
       R"(<Shortcut><Action id="FileGone" key="G" ctrl="true"/></Shortcut>)", 0, L"FileNew", L""},
      {"the last of a repeated id wins",
       R"(<Shortcut><Action id="EditCut" key="X"/><Action id="EditCut" key="K" shift="true"/></Shortcut>)",
       1, L"EditCut", L"Shift+K"},
      // Unbound, since the key is empty, but the flags are read as given.
      {"no key leaves the command unbound",
       R"(<Shortcut><Action id="EditCut" ctrl="true"/><Action id="EditCopy" key="C"/></Shortcut>)",
       1, L"EditCut", L"Ctrl+"},
      {"an unknown key name is stored as it is",
       R"(<Shortcut><Action id="EditCopy" key="Kopie" ctrl="true"/></Shortcut>)", 1, L"EditCopy",
       L"Ctrl+Kopie"},
      {"other children are skipped",
       R"(<Shortcut><Note/><Action id="EditCopy" key="c"/><action id="EditCut" key="X"/></Shortcut>)",
       1, L"EditCopy", L"c"},
      {"another root name changes nothing",
       R"(<Shortcuts><Action id="FileSave" key="Q"/></Shortcuts>)", 74, L"FileSave", L"Ctrl+S"},
      {"an empty file changes nothing", "", 74, L"FileSave", L"Ctrl+S"},
      {"a cut file changes nothing", R"(<Shortcut><Action id="FileSave" key="Q"/>)", 74,
       L"FileSave", L"Ctrl+S"},
      {"an unclosed attribute changes nothing",
       R"(<Shortcut><Action id="FileSave key="Q"/></Shortcut>)", 74, L"FileSave", L"Ctrl+S"},
      {"deep nesting changes nothing",
       "<Shortcut>" + std::string(20000, '<') + "</Shortcut>", 74, L"FileSave", L"Ctrl+S"},
      // Nested deeper than the shared parser reads: the file counts as damaged however well
      // formed it is.
      {"closed nesting of 300 levels changes nothing",
       "<Shortcut><Action id=\"FileSave\" key=\"Q\"/>" + Repeat("<a>", 300) + Repeat("</a>", 300) +
           "</Shortcut>",
       74, L"FileSave", L"Ctrl+S"},
      {"nesting of 200 levels is read",
       "<Shortcut><Action id=\"FileSave\" key=\"Q\"/>" + Repeat("<a>", 200) + Repeat("</a>", 200) +
           "</Shortcut>",
       1, L"FileSave", L"Q"},
      {"a file over 4 MB changes nothing",
       "<Shortcut><Action id=\"FileSave\" key=\"Q\"/>" + std::string(4u << 20, ' ') + "</Shortcut>", 74,
       L"FileSave", L"Ctrl+S"},
      // Many elements side by side are no risk to the parser.
      {"five thousand actions are read",
       "<Shortcut>" + Repeat("<Action id=\"EditCut\" key=\"X\"/>", 5000) +
           "<Action id=\"FileSave\" key=\"W\"/></Shortcut>",
       2, L"FileSave", L"W"},
      // A byte that is no UTF-8 stands for one character and takes no markup after it.
      {"a stray byte in a key keeps the actions after it",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Shortcut><Action id=\"EditCopy\" key=\"C\xE3\"/>"
       "<Action id=\"FileSave\" key=\"W\" ctrl=\"true\"/></Shortcut>",
       2, L"FileSave", L"Ctrl+W"},
  };
  for (const Case& c : cases) {
    const auto path = folder.P("case.xml");
    WriteBytes(path, c.xml);
    // A fresh table for each case starts from the defaults, so bindings from one case cannot hide
    // a failure in the next.
    CTovrinShortcut table;
    table.LoadShortcuts(folder.W("case.xml"));
    EXPECT_EQ(BoundCount(table), c.bound) << c.name;
    // The count alone would miss a key that landed on the wrong command, so one command is checked
    // by its text as well.
    EXPECT_EQ(table.ShortcutText(c.id), c.text) << c.name;
    // Loading changes bindings but not rows: an unknown id such as FileGone adds no command.
    EXPECT_EQ(table.commands.size(), 141u) << c.name;
  }
}

TEST(ShortcutFile, MissingOrUnreadablePathsChangeNothing) {
  tvtest::TempFolder folder;
  std::filesystem::create_directory(folder.P("a folder"));
  for (const std::wstring& path :
       {folder.W("missing.xml"), folder.W("a folder"), std::wstring(), folder.W("a folder/")}) {
    CTovrinShortcut table;
    // One default is removed so that three results can be told apart: 73 for an untouched table,
    // 74 for a reset one and 0 for an emptied one.
    table.ClearBindingOf(L"FileSave");
    table.LoadShortcuts(path);
    EXPECT_EQ(BoundCount(table), 73);
  }
}

TEST(ShortcutFile, AFailedSaveKeepsTheOldFile) {
  tvtest::TempFolder folder;
  const CTovrinShortcut table;
  // The folder does not exist.
  EXPECT_FALSE(table.SaveShortcuts(folder.W("no such folder/shortcut.xml")));
  EXPECT_FALSE(table.SaveShortcuts(L""));
  // A folder stands where the file would go: it stays, and nothing else is left behind.
  std::filesystem::create_directory(folder.P("shortcut.xml"));
  // A file inside the folder shows whether the save removed the folder and made it anew.
  WriteBytes(folder.P("shortcut.xml") / "inside", "kept");
  EXPECT_FALSE(table.SaveShortcuts(folder.W("shortcut.xml")));
  EXPECT_EQ(ReadBytes(folder.P("shortcut.xml") / "inside"), "kept");
  // The iterator does not descend, so the single entry is the folder itself. This also shows that
  // the failed save did not create "no such folder".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.P()), {}), 1);

  // Saving over an older file replaces it whole.
  WriteBytes(folder.P("old.xml"), std::string(100000, 'x'));
  // The old content is far longer than 74 short elements, so writing over it without truncation
  // would leave a tail of "x" behind.
  ASSERT_TRUE(table.SaveShortcuts(folder.W("old.xml")));
  const std::string replaced = ReadBytes(folder.P("old.xml"));
  EXPECT_TRUE(replaced.starts_with("<?xml"));
  EXPECT_EQ(replaced.find("xxxx"), std::string::npos);
}

// Runs the loader over each entry of a sample folder whose path is set by the build. A sample
// added there must be one that the loader rejects.
TEST(ShortcutFile, DamagedSamplesLeaveTheDefaults) {
  const std::filesystem::path corpus = TV_SHORTCUT_CORPUS;
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    ++samples;
    CTovrinShortcut table;
    table.LoadShortcuts(reru::Utf8ToWide(entry.path().string()));
    EXPECT_EQ(Bindings(table), Bindings(CTovrinShortcut())) << entry.path().filename();
  }
  // Guards against a folder with too few samples, where the loop would pass with little or nothing
  // checked.
  EXPECT_GE(samples, 6);
}

}  // namespace
