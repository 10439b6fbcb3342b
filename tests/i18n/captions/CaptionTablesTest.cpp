// The caption tables: which text an entry gives in which language, the shared anti-aliasing
// text, and the facts of the main menu's and the tool windows' tables.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/MessageTable.h"
#include "i18n/captions/AntiAliasingText.h"
#include "i18n/captions/CaptionTable.h"

namespace {

using reru::CaptionEntry;
using reru::CaptionProperty;
using reru::CaptionText;
using reru::FindCaptionTable;

// Finds the entry by walking the form's table in order and taking the first one whose component
// matches; the property isn't looked at, so for a component listed under two properties only the
// earlier entry can be reached. An empty component name asks for the window's own text. A missing
// form or component is recorded as a failure that doesn't stop the test, and the caller still gets
// a valid reference.
const CaptionEntry& Entry(const wchar_t* form, const wchar_t* component) {
  const reru::CaptionTable* table = FindCaptionTable(form);
  if (table != nullptr) {
    for (const CaptionEntry& entry : table->entries) {
      if (std::wstring(entry.component) == component) return entry;
    }
  }
  ADD_FAILURE() << "no entry " << component;
  // Static because a reference to it is returned and must outlive the call.
  static const CaptionEntry none{L"", CaptionProperty::Caption, L"", L"", L"", false, false};
  return none;
}

std::wstring Text(const wchar_t* form, const wchar_t* component, int language) {
  return CaptionText(Entry(form, component), language).value_or(L"<none>");
}

// Works on three entries built here, so it checks the selection rule apart from the real tables.
// Language 0 is Japanese, 1 English and 2 Chinese; a number outside that range gives no text.
TEST(CaptionText, GivesTheLanguagesTextAndJapaneseOnlyWhereTheEntrySetsIt) {
  // It carries a Japanese text but has the setsJapanese flag off. Language 0 must therefore give
  // nothing: the flag decides, not whether the text is there.
  const CaptionEntry plain{L"A", CaptionProperty::Caption, L"設計", L"Design", L"设计", false, false};
  const CaptionEntry tooltip{L"B", CaptionProperty::Hint, L"拡大", L"Zoom", L"放大", true, false};
  // Its own three texts are empty, so what languages 1 and 2 give can only come from the shared
  // anti-aliasing text. Language 0 still gives nothing, as setsJapanese is off.
  const CaptionEntry shared{L"C", CaptionProperty::Caption, L"", L"", L"", false, true};
  struct Case {
    const CaptionEntry* entry;
    int language;
    const wchar_t* expected;  // nullptr: nothing is set
  } cases[] = {
      {&plain, 0, nullptr},      {&plain, 1, L"Design"},   {&plain, 2, L"设计"},
      {&plain, 3, nullptr},      {&plain, -1, nullptr},    {&tooltip, 0, L"拡大"},
      {&tooltip, 1, L"Zoom"},    {&tooltip, 2, L"放大"},   {&tooltip, 7, nullptr},
      {&shared, 0, nullptr},     {&shared, 1, L"Anti-aliasing"}, {&shared, 2, L"消除锯齿"},
  };
  for (const Case& c : cases) {
    const auto text = CaptionText(*c.entry, c.language);
    // "Nothing set" has to be an empty optional and not an empty string, so that case is tested
    // with has_value() and not by comparing texts.
    if (c.expected == nullptr) {
      EXPECT_FALSE(text.has_value()) << c.entry->component << " " << c.language;
    } else {
      EXPECT_EQ(text.value_or(L"<none>"), c.expected) << c.entry->component << " " << c.language;
    }
  }
}

// Unlike CaptionText, which gives nothing for language 0 of a shared entry or for a number out of
// range, this function falls back to English for whatever isn't 2. The form without an argument
// follows the current language.
TEST(AntiAliasingText, IsChineseInLanguageTwoAndEnglishOtherwise) {
  for (int language : {-1, 0, 1, 3, 9}) EXPECT_EQ(reru::AntiAliasingText(language), L"Anti-aliasing");
  EXPECT_EQ(reru::AntiAliasingText(2), L"消除锯齿");
  // The current language outlives this test, so it is saved here and put back at the end. The
  // checks in between are EXPECT and not ASSERT, because an ASSERT that failed would return before
  // the language is restored.
  const int saved = reru::GetLanguage();
  reru::SetLanguage(2);
  EXPECT_EQ(reru::AntiAliasingText(), L"消除锯齿");
  reru::SetLanguage(1);
  EXPECT_EQ(reru::AntiAliasingText(), L"Anti-aliasing");
  reru::SetLanguage(saved);
}

TEST(CaptionTables, ListEachWindowOnceWithItsEntryCountAndCompleteUniqueEntries) {
  // The expected size of each of these eleven tables. The same numbers are added up again in the
  // dialog test's total, so adding or removing an entry means changing both places.
  const std::pair<const wchar_t*, std::size_t> counts[] = {
      {L"TMainForm", 193}, {L"TFormColor", 1},         {L"TFormPalette", 1}, {L"TFormToolbar", 1},
      {L"TFormNavi", 8},   {L"TFormControl", 58},      {L"TFormBrush", 35},  {L"TFormBrushControl", 1},
      {L"TFormLayer", 71}, {L"TFormObject", 32},       {L"TFormProject", 33}};
  ASSERT_FALSE(reru::CaptionTables().empty());
  // The order of the tables is checked in this one respect: the main window comes first.
  EXPECT_EQ(std::wstring(reru::CaptionTables().front().form), L"TMainForm");
  std::set<std::wstring> forms;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    EXPECT_TRUE(forms.insert(table.form).second) << "twice: " << table.form;
    std::set<std::wstring> components;
    for (const CaptionEntry& entry : table.entries) {
      // The key joins component and property, so one component may have both a caption and a hint;
      // only the same pair listed twice in one table is an error. The set is made anew for each
      // table, since component names recur between windows.
      const std::wstring key = std::wstring(entry.component) + L"/" +
                               std::to_wstring(static_cast<int>(entry.property));
      EXPECT_TRUE(components.insert(key).second) << "twice in " << table.form << ": " << entry.component;
      // Entries using the shared text are exempt because their own literals may be empty. The
      // others need both English and Chinese, or the control would be given an empty text.
      if (!entry.antiAliasing) {
        EXPECT_NE(std::wstring(entry.english), L"") << table.form << " " << entry.component;
        EXPECT_NE(std::wstring(entry.chinese), L"") << table.form << " " << entry.component;
      }
      if (entry.setsJapanese) {
        EXPECT_NE(std::wstring(entry.japanese), L"") << entry.component;
      }
    }
  }
  for (const auto& [form, count] : counts) {
    const reru::CaptionTable* table = FindCaptionTable(form);
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(table, nullptr) << form;
    EXPECT_EQ(table->entries.size(), count) << form;
  }
  // An unknown window gives a null pointer, not an empty table, so callers have to test the
  // result.
  EXPECT_EQ(FindCaptionTable(L"TFormNoSuchWindow"), nullptr);
}

TEST(CaptionTables, MenuBarReadsInEveryLanguageAndHelpIsNotTranslated) {
  // The three arrays run in parallel: index i names one menu in each of them, and the loop's bound
  // of 9 has to match their length.
  const wchar_t* bar[] = {L"FileItem", L"EditItem",  L"SelectItem", L"FilterItem", L"ViewItem",
                          L"SnapItem", L"ColorItem", L"ToolItem",   L"WindowItem"};
  const wchar_t* english[] = {L"&File", L"&Edit",  L"&Select", L"Fil&ter", L"&View",
                              L"S&nap", L"&Color", L"&Tool",   L"&Window"};
  const wchar_t* chinese[] = {L"文件(&F)", L"编辑(&E)", L"选择(&S)", L"滤镜(&L)", L"视图(&V)",
                              L"对齐(&N)", L"颜色(&C)", L"工具(&T)", L"窗口(&W)"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Text(L"TMainForm", bar[i], 1), english[i]);
    EXPECT_EQ(Text(L"TMainForm", bar[i], 2), chinese[i]);
    // The menu bar has no Japanese to set, so language 0 must leave the designed text alone.
    EXPECT_FALSE(CaptionText(Entry(L"TMainForm", bar[i]), 0).has_value());
  }
  for (const CaptionEntry& entry : FindCaptionTable(L"TMainForm")->entries) {
    const std::wstring name = entry.component;
    // None of these items may have an entry in the main window's table. rfind with position 0 can
    // match only at the start, so it works as a prefix test and rules out each name that begins
    // with "ReOpen".
    EXPECT_TRUE(name != L"HelpItem" && name != L"FilterColorGradmapItem" && name.rfind(L"ReOpen", 0) != 0 &&
                name != L"WindowNewViewItem" && name != L"SnapOffItem")
        << name;
  }
}

// Texts kept exactly as given, typing slips, blanks and English in Chinese included.
TEST(CaptionTables, KeepTheGivenTextsByteForByte) {
  struct Case {
    const wchar_t* form;
    const wchar_t* component;
    int language;
    const wchar_t* text;
  } cases[] = {
      {L"TFormPalette", L"", 1, L"Palatte"},
      {L"TFormPalette", L"", 2, L"调色板"},
      {L"TFormBrush", L"BrushSmallItem", 1, L"Samll Size"},
      {L"TFormBrush", L"BrushSmallItem", 2, L"减小直径"},
      {L"TFormBrush", L"BrushExportItem", 2, L"Export..."},
      {L"TFormLayer", L"EditMoveBottomLeftItem", 1, L"Aling Bottom Left"},
      {L"TFormLayer", L"EditMoveBottomRightItem", 2, L"Aling Bottom Right"},
      {L"TFormLayer", L"LayerAddMaskItem", 2, L"Add Mask Layer (8bpp)(&Q)"},
      {L"TFormLayer", L"LayerAddFileItem", 2, L"从文件添加(I)..."},
      {L"TFormLayer", L"SpeedButtonAdd32", 2, L"添加 32 bpp 图层"},
      {L"TFormControl", L"", 2, L"工具选项"},
      {L"TFormControl", L"CheckBoxBucketLeak", 2, L"Close the gap"},
      {L"TFormControl", L"RadioButtonVertexAdd", 2, L"(+)添加顶点"},
      {L"TFormObject", L"ObjectAdd3DItem", 2, L"3D 透视(&D)..."},
      {L"TFormObject", L"ObjectItem", 1, L"&Object"},
      {L"TFormProject", L"ManageExportDigit4Item", 2, L"&4 digit File Name (0000.xxx)"},
      {L"TFormProject", L"ManageFolderItem", 2, L"打开文件夹(&O)..."},
      {L"TFormNavi", L"", 2, L"导航器"},
      {L"TFormNavi", L"ToolButtonZoomDefault", 0, L"100%表示"},
      {L"TFormNavi", L"ToolButtonDefault", 1, L"Reset Rotation/Flip"},
      {L"TFormNavi", L"ToolButtonFlip", 2, L"水平翻转"},
      {L"TMainForm", L"FileTabletInitItem", 1, L"Initialize"},
      {L"TMainForm", L"FileTabletInitItem", 2, L"初始化数位板(&I) "},
      {L"TMainForm", L"FileTabletMouseItem", 2, L"使用鼠标坐标(解决绘画位置偏移)(&M)"},
      {L"TMainForm", L"FileRasterCMYKItem", 2, L"Export as PSD file in CMYK format(&P)..."},
      {L"TMainForm", L"FilterColorARGBItem", 2, L"Channel Operation..."},
      {L"TMainForm", L"HelpSaveTVPFastItem", 2, L"Save TVP &Fast (Beta)"},
      {L"TMainForm", L"SelectMeshItem", 2, L"网格变换(&H)"},
      {L"TMainForm", L"WindowBrushControlItem", 2, L"画笔控制(&V)"},
      {L"TMainForm", L"WindowTabItem", 1, L"Show/Hide Window"},
      {L"TMainForm", L"SnapShapeMmItem", 2, L"mm"},
  };
  // Whole strings are compared, so a corrected spelling or a trimmed blank in a table fails here;
  // "初始化数位板(&I) " must keep its trailing blank.
  for (const Case& c : cases) EXPECT_EQ(Text(c.form, c.component, c.language), c.text) << c.component;
}

TEST(CaptionTables, OnlyTheNavigatorSetsJapaneseAndTheSevenAntiAliasingBoxesShareTheirText) {
  int japanese = 0;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    for (const CaptionEntry& entry : table.entries) {
      if (!entry.setsJapanese) continue;
      ++japanese;
      EXPECT_EQ(std::wstring(table.form), L"TFormNavi");
      EXPECT_EQ(entry.property, CaptionProperty::Hint);
    }
  }
  // The loop above only checks entries that set Japanese and would pass if there were none; the
  // count closes that gap. The seven shared entries are counted below for the same reason.
  EXPECT_EQ(japanese, 7);
  int shared = 0;
  for (const CaptionEntry& entry : FindCaptionTable(L"TFormControl")->entries) {
    if (!entry.antiAliasing) continue;
    ++shared;
    EXPECT_EQ(CaptionText(entry, 1).value_or(L""), L"Anti-aliasing");
    EXPECT_EQ(CaptionText(entry, 2).value_or(L""), L"消除锯齿");
  }
  EXPECT_EQ(shared, 7);
}

// Chinese menu captions carry their access key as a bracketed suffix before a trailing "...";
// the entries under the Tool menu, the snap sub-menus and the colour entries carry none.
TEST(CaptionTables, ChineseMenuCaptionsPlaceTheAccessKeyAsASuffix) {
  for (const CaptionEntry& entry : FindCaptionTable(L"TMainForm")->entries) {
    std::wstring text = entry.chinese;
    const std::wstring name = entry.component;
    // The dots go first and the blanks after them, so a blank standing before the "..." is dropped
    // too. What is left should end in the bracketed key.
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, L"...") == 0) text.resize(text.size() - 3);
    while (!text.empty() && text.back() == L' ') text.pop_back();
    const std::size_t amp = text.find(L'&');
    // These two are left out of both rules. "Save TVP &Fast (Beta)", for one, has its key inside
    // an English text, so it is neither keyless nor suffixed.
    const bool untouchedEnglish = name == L"HelpMultiThreadItem" || name == L"HelpSaveTVPFastItem";
    // Items are sorted by name, mostly by prefix. ToolItem and ColorItem match a prefix but sit on
    // the menu bar and do carry a key, as in "颜色(&C)", so they are taken out again. A new main
    // menu item without a key has to be added here.
    const bool keyless = (name.rfind(L"Tool", 0) == 0 && name != L"ToolItem") ||
                         name.rfind(L"SnapBrush", 0) == 0 || name.rfind(L"SnapShape", 0) == 0 ||
                         (name.rfind(L"Color", 0) == 0 && name != L"ColorItem") ||
                         name == L"FileSerialItem" || name == L"FileShortcutItem" ||
                         name == L"FilterRetryItem" || name == L"FilterColorARGBItem" ||
                         name == L"ViewLeftItem" || name == L"ViewRightItem" || name == L"ViewPixelGridItem";
    if (untouchedEnglish) continue;
    if (keyless) {
      EXPECT_EQ(amp, std::wstring::npos) << name;
    } else {
      // Has to stop the test: with fewer than four characters the unsigned size() - 4 would wrap
      // round and substr would throw.
      ASSERT_GE(text.size(), 4u) << name;
      EXPECT_EQ(text.substr(text.size() - 4, 2), L"(&") << name;
      EXPECT_EQ(text.back(), L')') << name;
      // For "文件(&F)" the size is 6: the two characters from index 2 are "(&", the last is ")", and
      // the ampersand is at 6 - 3 = 3. find gives the first ampersand, so a second one earlier in
      // the text fails as well.
      EXPECT_EQ(amp, text.size() - 3) << name;
    }
  }
}

// The dialogs' tables: 67 windows, the three that have none, and the texts that stand out.
TEST(CaptionTables, DialogTablesKeepTheirDistinctTexts) {
  // The eleven windows whose sizes are listed in the earlier test, plus the 67 dialogs.
  EXPECT_EQ(reru::CaptionTables().size(), 11u + 67u);
  std::size_t entries = 0;
  for (const reru::CaptionTable& table : reru::CaptionTables()) entries += table.entries.size();
  // The first eleven terms repeat the sizes from the earlier test and come to 434; the dialogs
  // hold the other 549, which makes 983.
  EXPECT_EQ(entries, 193u + 1 + 1 + 1 + 8 + 58 + 35 + 1 + 71 + 32 + 33 + 549);
  for (const wchar_t* untranslated : {L"TFormNombreAdjust", L"TFormFilterChromaticAbe", L"TFormGradEdit"}) {
    EXPECT_EQ(FindCaptionTable(untranslated), nullptr) << untranslated;
  }
  struct Case {
    const wchar_t* form;
    const wchar_t* component;
    int language;
    // One entry can hold several texts with newlines between them, as for the list view's "Action"
    // and "Shortcut" or a combo box's choices. Their number and order are compared along with the
    // words.
    const wchar_t* text;
  } cases[] = {
      {L"TFormSelectBorder", L"CheckBoxRound", 2, L"Round Corner"},
      {L"TFormSelectBorder", L"BitBtnCancel", 2, L"取消"},
      {L"TFormSelectExtend", L"CheckBoxRound", 2, L"Round Corner"},
      {L"TFormSelectExtend", L"BitBtnCancel", 2, L"取消"},
      {L"TFormShortcut", L"", 2, L"快捷键设置"},
      {L"TFormShortcutInput", L"", 2, L"快捷键设置"},
      {L"TFormShortcutInput", L"", 1, L"Shortcut Key Settings"},
      {L"TFormShortcut", L"ListView", 1, L"Action\nShortcut"},
      {L"TFormShortcut", L"ListView", 2, L"动作\n快捷键"},
      {L"TFormColorManagement", L"", 2, L"Color Management Settings"},
      {L"TFormColorManagement", L"BitBtnCancel", 2, L"Cancel"},
      {L"TFormColorManagement", L"ButtonCMYK", 2, L"Import from File"},
      {L"TFormProgress", L"BitBtnCancel", 2, L"中断"},
      {L"TFormProgress", L"", 2, L"正在处理..."},
      {L"TFormTextureProperty", L"BitBtnOk", 1, L"Paste"},
      {L"TFormTextureProperty", L"BitBtnOk", 2, L"粘贴"},
      {L"TFormTextureProperty", L"ButtonReset", 2, L"全部重置"},
      {L"TFormLayerProperty", L"ComboBoxAA", 1, L"Each\nOn\nOff"},
      {L"TFormLayerProperty", L"ComboBoxAA", 2, L"分别设置\n强制打开\n强制关闭"},
      {L"TFormLayerProperty", L"LabelAA", 1, L"Anti-aliasing"},
      {L"TFormLayerProperty", L"LabelAA", 2, L"消除锯齿"},
      {L"TFormFilterConcent", L"CheckBoxAADraw", 2, L"消除锯齿"},
      {L"TFormFilterRyusen", L"CheckBoxAADraw", 1, L"Anti-aliasing"},
      {L"TFormFilterUni", L"CheckBoxAADraw", 2, L"消除锯齿"},
      {L"TFormObjectProperty", L"CheckBoxAA", 1, L"Anti-aliasing"},
      {L"TFormEnv", L"CheckBoxSkipGrid", 1, L"Hide Grid while using  Brush Snap"},
      {L"TFormEnv", L"LabelLeftRight", 1, L"Left/Light"},
      {L"TFormEnv", L"CheckBoxFontCaution", 2, L"Warning when using fonts that do not exist (TVP File)"},
      {L"TFormEnv", L"", 2, L"首选项"},
      {L"TFormFilterBalance", L"LabelMazenda", 1, L"Mazenda"},
      {L"TFormFilterChannel", L"ButtonB", 2, L"重置"},
      {L"TFormFilterNoise", L"ComboBox", 2, L"RGB\n灰度"},
      {L"TFormFilterRyusen", L"ComboBoxType", 2, L"默认设置\n网屏线设置"},
      {L"TFormFilterUnsharp", L"", 2, L"Unsharp Mask"},
      {L"TFormFilterUnsharp", L"LabelRadius", 2, L"强度"},
      {L"TFormFilterLens", L"LabelBright", 2, L"Brightness"},
      {L"TFormFilterWagara", L"ButtonSwap", 2, L"Color Exchange"},
      {L"TFormFilterWagara", L"BitBtnCancel", 2, L"取消"},
      {L"TFormBrushDesign", L"LabelStabi", 2, L"Correction (Each Brush)"},
      {L"TFormCanvasSize", L"CheckBoxCrop", 2, L"Delete Cropped Area"},
      {L"TFormDither", L"StatusBar", 1, L"Apply to Gradient,Pattern"},
      {L"TFormMove", L"", 1, L"Amount of Movement"},
      {L"TFormOffset", L"", 1, L"Amount of movement"},
      {L"TFormOffset", L"LabelY", 2, L"垂直方向"},
      {L"TFormObject3D", L"ObjectItem", 1, L"Object"},
      {L"TFormObject3D", L"SceneItem", 2, L"场景(&S)"},
      {L"TFormObject3D", L"ObjectRotXItem", 2, L"以 X 轴为中心旋转 90 度(&1)"},
      {L"TFormObject3D", L"ObjectPropItem", 2, L"属性(&O)..."},
      {L"TFormObjectText", L"CheckBoxColumn", 2, L"直排"},
      {L"TFormProjectDelete", L"LabelPage", 1, L"Page"},
      {L"TFormProjectInsert", L"LabelPage", 1, L"page"},
      {L"TFormNew", L"LabelBG", 2, L"背景颜色"},
      {L"TFormProjectWeb", L"", 2, L"输出项目为 Web 格式"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.form, c.component, c.language), c.text) << c.form << " " << c.component;
  // Every Cancel button reads "Cancel" in English; in Chinese "取消", but for the two windows
  // above. OK buttons are left alone but for the pattern paste dialog's.
  int cancels = 0;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    const std::wstring form = table.form;
    for (const CaptionEntry& entry : table.entries) {
      const std::wstring name = entry.component;
      if (name == L"BitBtnOk") {
        // An OK button may have an entry in this window alone; one in another table fails.
        EXPECT_EQ(form, L"TFormTextureProperty");
      }
      if (name != L"BitBtnCancel") continue;
      ++cancels;
      EXPECT_EQ(std::wstring(entry.english), L"Cancel") << form;
      // The two exceptions have their own Chinese texts, "Cancel" and "中断", which are checked in
      // the cases above.
      if (form != L"TFormColorManagement" && form != L"TFormProgress") {
        EXPECT_EQ(std::wstring(entry.chinese), L"取消") << form;
      }
    }
  }
  // A table that lost its Cancel entry would pass the loop unnoticed, so the total of 65 is
  // checked too.
  EXPECT_EQ(cancels, 67 - 2);
  // The windows whose title the translation leaves as designed.
  for (const wchar_t* form : {L"TFormSelectBorder", L"TFormSelectExtend", L"TFormCanvasReso", L"TFormCanvasSize",
                              L"TFormNewProject", L"TFormObject3D"}) {
    // The window's own title is the entry with an empty component name, so a first character of 0
    // would mean that the title is translated.
    for (const CaptionEntry& entry : FindCaptionTable(form)->entries) EXPECT_NE(*entry.component, 0) << form;
  }
}

// Eleven controls take the shared anti-aliasing text; every other entry holds literals.
TEST(CaptionTables, ElevenControlsShareTheAntiAliasingText) {
  // The form is part of the name because the same component name occurs in several windows:
  // CheckBoxAADraw alone appears in three of the four checked below.
  std::set<std::wstring> users;
  for (const reru::CaptionTable& table : reru::CaptionTables()) {
    for (const CaptionEntry& entry : table.entries) {
      if (entry.antiAliasing) users.insert(std::wstring(table.form) + L"." + entry.component);
    }
  }
  // Seven of these are the tool options window's, counted in an earlier test; the other four are
  // named below.
  EXPECT_EQ(users.size(), 11u);
  for (const wchar_t* user : {L"TFormLayerProperty.LabelAA", L"TFormFilterConcent.CheckBoxAADraw",
                              L"TFormFilterRyusen.CheckBoxAADraw", L"TFormFilterUni.CheckBoxAADraw"}) {
    EXPECT_TRUE(users.contains(user)) << user;
  }
}

}  // namespace
