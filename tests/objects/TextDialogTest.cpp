// The text dialog and the object panel's text paths: adding a text object with its preview and
// exact Cancel, editing one or several text objects, the text layer edit, the recent fonts, the
// size warning and the number boxes that do not parse.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "objects/ObjectTextWin.h"
#include "objects/RecentFonts.h"
#include "forms/Menus.h"
#include "tests/objects/TextDialogFixture.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/PointerMoves.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using op::TextDialog;

// Every pixel of an image, for comparing a whole picture.
std::vector<std::uint32_t> Pixels(const reru::CImageTile32& image) {
  // The result is a flat list, row by row, without the dimensions: a 2 by 3 and a 3 by 2 image of
  // one colour give the same list. Callers who care about the shape compare width and height as
  // well.
  std::vector<std::uint32_t> out;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.GetPixel(x, y));
  return out;
}

// What a text object shows and where.
struct TTextState {
  // A copy, like the pixels below, so a state taken before an edit is not touched by the edit.
  reru::CTextBalloon balloon;
  std::wstring name;
  std::uint32_t colour;
  bool antiAlias;
  int x, y, w, h, depth;
  std::vector<std::uint32_t> pixels;
  // Compares member by member, so a field added to this struct takes part in every
  // before-and-after check without further work.
  bool operator==(const TTextState&) const = default;
};

// The values are listed in the order the struct declares its members; a member moved there has to
// move here too.
TTextState StateOf(const reru::CMangaVector& o) {
  return {o.GetTextBalloon(), o.GetProp().name, o.GetColor(), o.GetAntiAlias(), o.GetX(), o.GetY(),
          o.GetRect().width, o.GetRect().height, o.GetImageBpp(), Pixels(o.GetImage32())};
}

// --- Recent fonts ------------------------------------------------------------------------------------

TEST(RecentFonts, PushMovesTheFaceToTheFront) {
  // Ten different faces fill all the slots, so any shift, loss or duplicate shows up in the
  // comparison.
  const TRecentFontSlots ten = {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I", L"J"};
  struct Case {
    const char* what;
    TRecentFontSlots before;
    std::wstring face;
    TRecentFontSlots after;
  };
  const Case cases[] = {
      {"slot 3 to the front, 0..2 down", ten, L"D", {L"D", L"A", L"B", L"C", L"E", L"F", L"G", L"H", L"I", L"J"}},
      {"slot 9 to the front", ten, L"J", {L"J", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"}},
      {"already first", ten, L"A", ten},
      {"new face drops slot 9", ten, L"N", {L"N", L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H", L"I"}},
      {"the last match counts",
       {L"A", L"X", L"B", L"X", L"C"},
       L"X",
       {L"X", L"A", L"X", L"B", L"C"}},
      {"into empty slots", {L"A"}, L"B", {L"B", L"A"}},
      {"an empty face changes nothing", ten, L"", ten},
  };
  // In the case with X twice, the match in slot 3 is the one moved: slots 0 to 2 shift down by one
  // and the X from slot 1 ends up in slot 2, still in the list. Searching from the front would
  // give X, A, B, X, C.
  for (const Case& c : cases) {
    TRecentFontSlots faces = c.before;
    reru::PushRecentFace(faces, c.face);
    EXPECT_EQ(faces, c.after) << c.what;
  }
  EXPECT_FALSE(reru::AnyRecentFace(TRecentFontSlots{}));
  TRecentFontSlots last{};
  // Filled in the last slot alone, so a search that stops early would miss it.
  last[9] = L"Z";
  EXPECT_TRUE(reru::AnyRecentFace(last));
}

// --- The dialog on its own -----------------------------------------------------------------------------

TEST_F(TextDialog, TheSizeBoxKeepsTheInputMethodAway) {
  EXPECT_FALSE(TakesInputMethod(dialog_->ComboBoxSize));
}

TEST_F(TextDialog, SizeWarningAbove512Pixels) {
  struct Case {
    int dpi;  // 0: no document
    const wchar_t* size;
    int unit;
    bool warned;
  };
  // Points become pixels as size * dpi / 72, and the warning needs more than 512. At 600 dpi 61.5
  // pt is 512.5 px and warns, while 61.4 pt is about 511.7 and does not. In pixels the size counts
  // as it stands. The two cases without a document fit 300 dpi, where 123 pt is 512.5 px. Text
  // that is no number gives no warning.
  const Case cases[] = {
      {600, L"62", 0, true},   {600, L"61", 0, false},  {600, L"513", 1, true}, {600, L"512", 1, false},
      {0, L"123", 0, true},    {0, L"122", 0, false},   {72, L"513", 0, true},  {600, L"abc", 0, false},
      {600, L"61.5", 0, true}, {600, L"61.4", 0, false}, {600, L"512.5", 1, true},
  };
  for (const Case& c : cases) {
    // Without this, a case with no document would still see the one opened for the case before it.
    host_->active = nullptr;
    if (c.dpi != 0) {
      op::Doc& d = Open(64, 64);
      d.engine.SetDpi(c.dpi);
    }
    dialog_->ComboBoxUnit->SetItemIndex(c.unit);
    dialog_->ComboBoxSize->SetText(c.size);
    dialog_->CheckSize();
    EXPECT_EQ(dialog_->StatusBar->SimpleText(), c.warned ? L"最大文字サイズ(512px) を越えています" : L"")
        << c.dpi << " dpi " << c.size << (c.unit ? " px" : " pt");
  }
}

TEST_F(TextDialog, VerticalWritingFollowsTheFace) {
  dialog_->FillFontList();
  ASSERT_EQ(dialog_->ComboBoxFont->Count(), 3);
  // Goes to the vertical face, at index 1, twice with a horizontal one after each, so the box is
  // seen being set and cleared again, not merely set once.
  const struct {
    int index;
    bool column;
  } cases[] = {{1, true}, {0, false}, {1, true}, {2, false}};
  for (const auto& c : cases) {
    dialog_->ComboBoxFont->SetItemIndex(c.index);
    // Called directly, as the handler a user's choice would reach; the index was set from code
    // just above.
    dialog_->FontChanged();
    EXPECT_EQ(dialog_->CheckBoxColumn->Checked(), c.column) << c.index;
    EXPECT_EQ(dialog_->lastFontIndex, c.index);
  }
  // Arrows: the lower one the next face, never past the last; the upper one never before the first.
  dialog_->ComboBoxFont->SetItemIndex(2);
  dialog_->UpDownFontClick(false);
  EXPECT_EQ(dialog_->ComboBoxFont->ItemIndex(), 2);
  // True stands for the upper arrow, which moves towards the start of the list. Landing on index 1
  // checks the vertical box as well, though FontChanged is not called here: the arrows carry out
  // the same follow-up as a choice in the list.
  dialog_->UpDownFontClick(true);
  EXPECT_EQ(dialog_->ComboBoxFont->ItemIndex(), 1);
  EXPECT_TRUE(dialog_->CheckBoxColumn->Checked());
  dialog_->ComboBoxFont->SetItemIndex(0);
  dialog_->UpDownFontClick(true);
  EXPECT_EQ(dialog_->ComboBoxFont->ItemIndex(), 0);
}

TEST_F(TextDialog, ArrowsStepTheNumbersAndLeaveTextThatIsNoNumber) {
  struct Case {
    TComboBox* combo;
    void (TFormObjectText::*click)(bool);
    const wchar_t* before;
    bool up;
    const wchar_t* after;
  };
  // Every step is 0.5. The size stops at 0.5, so 0.7 goes to 0.5 and not to 0.2, while the two
  // margins may pass below zero. The formats differ too: the size keeps its decimal, as in 11.0,
  // where a margin shows -1.
  const Case cases[] = {
      {dialog_->ComboBoxSize, &TFormObjectText::UpDownSizeClick, L"10", true, L"10.5"},
      {dialog_->ComboBoxSize, &TFormObjectText::UpDownSizeClick, L"10.5", true, L"11.0"},
      {dialog_->ComboBoxSize, &TFormObjectText::UpDownSizeClick, L"0.5", false, L"0.5"},
      {dialog_->ComboBoxSize, &TFormObjectText::UpDownSizeClick, L"0.7", false, L"0.5"},
      {dialog_->ComboBoxSize, &TFormObjectText::UpDownSizeClick, L"abc", true, L"abc"},
      {dialog_->ComboBoxCharMargin, &TFormObjectText::UpDownCMClick, L"0", false, L"-0.5"},
      {dialog_->ComboBoxCharMargin, &TFormObjectText::UpDownCMClick, L"-0.5", false, L"-1"},
      {dialog_->ComboBoxCharMargin, &TFormObjectText::UpDownCMClick, L"1.25", true, L"1.75"},
      {dialog_->ComboBoxLineMargin, &TFormObjectText::UpDownLMClick, L"x", true, L"x"},
      {dialog_->ComboBoxLineMargin, &TFormObjectText::UpDownLMClick, L"2", true, L"2.5"},
  };
  for (const Case& c : cases) {
    c.combo->SetText(c.before);
    (dialog_->*c.click)(c.up);
    EXPECT_EQ(c.combo->Text(), c.after) << c.combo->Name << " " << c.before;
  }
}

TEST_F(TextDialog, LoadAndStoreCarryEveryValueThroughTheControls) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* source = AddText(d, layer, {L"一行目", L"", L"three"}, 5, 6, L"@IPAGothic");
  reru::CTextBalloon& b = source->GetTextBalloon();
  b.SetBold(true);
  b.SetUnderline(true);
  b.SetColumn(true);
  b.SetUnit(reru::CTextBalloon::kUnitPixel);
  b.SetCharSize(33.25);
  b.SetCharMargin(-1.5);
  b.SetLineMargin(2.75);
  b.SetAlign(2);
  b.SetEdgeColor(0xFF123456u);
  b.SetEdgePixel(3);
  // 0.5 radians is about 28.65 degrees and the box takes whole degrees, cut and not rounded.
  // Storing therefore gives 28 degrees, about 0.4887 radians, and not the 0.5 that was loaded.
  b.SetRotation(0.5);  // 28.6 degrees: 28 in the box
  source->GetProp().color = 0xFF00FF00u;
  // The faces must be in the list before an object is loaded, because loading selects the object's
  // face among them.
  dialog_->FillFontList();
  dialog_->LoadFromObject(*source);
  EXPECT_EQ(dialog_->ComboBoxFont->Text(), L"@IPAGothic");
  EXPECT_EQ(dialog_->ComboBoxSize->Text(), L"33.25");
  EXPECT_EQ(dialog_->EditRot->Text(), L"28");
  EXPECT_EQ(dialog_->Memo->LineCount(), 3);
  // Filling the controls from an object must not count as a change by the user, or the timer would
  // start a preview nobody asked for.
  EXPECT_FALSE(dialog_->changePending);

  // Begins with another face and another text, so the values checked below can only have come
  // through the controls.
  reru::CMangaVector* target = AddText(d, layer, {L"old"}, 0, 0, L"IPAMincho");
  ASSERT_TRUE(dialog_->StoreToObject(*target, true));
  const reru::CTextBalloon& t = target->GetTextBalloon();
  EXPECT_EQ(t.GetFontName(), L"@IPAGothic");
  EXPECT_EQ(t.GetCharSet(), reru::CFontList::kShiftJisCharSet);
  EXPECT_TRUE(t.GetBold() && t.GetUnderline() && t.GetColumn() && !t.GetItalic() && !t.GetStrikeOut());
  EXPECT_EQ(t.GetUnit(), reru::CTextBalloon::kUnitPixel);
  EXPECT_DOUBLE_EQ(t.GetCharSize(), 33.25);
  EXPECT_DOUBLE_EQ(t.GetCharMargin(), -1.5);
  EXPECT_DOUBLE_EQ(t.GetLineMargin(), 2.75);
  EXPECT_EQ(t.GetAlign(), 2);
  EXPECT_EQ(t.GetEdgeColor(), 0xFF123456u);
  EXPECT_EQ(t.GetEdgePixel(), 3);
  EXPECT_NEAR(t.GetRotation(), 28 * 3.14159265358979 / 180, 1e-9);
  EXPECT_EQ(t.GetLines(), (std::vector<std::wstring>{L"一行目", L"", L"three"}));
  // The object's name follows the first line of its text when the lines are stored.
  EXPECT_EQ(target->GetProp().name, L"一行目");
  EXPECT_EQ(target->GetColor(), 0xFF00FF00u);
  EXPECT_TRUE(target->GetAntiAlias());

  // Without lines the text and name stay; with lines and an empty memo nothing is written.
  reru::CMangaVector* keep = AddText(d, layer, {L"mine"}, 0, 0, L"IPAMincho");
  // False stores the style without the lines, the way several objects can share one style and keep
  // their own texts. The bold taken from the controls shows that the rest was written.
  ASSERT_TRUE(dialog_->StoreToObject(*keep, false));
  EXPECT_EQ(keep->GetTextBalloon().GetLines(), std::vector<std::wstring>{L"mine"});
  EXPECT_EQ(keep->GetProp().name, L"mine");
  EXPECT_TRUE(keep->GetTextBalloon().GetBold());
  dialog_->Memo->ClearLines();
  // Now the control differs from the object. If the refused store wrote anything before it noticed
  // the empty memo, the object's bold would be lost.
  dialog_->CheckBoxBold->SetChecked(false);
  EXPECT_FALSE(dialog_->StoreToObject(*keep, true));
  EXPECT_TRUE(keep->GetTextBalloon().GetBold());
  // An unlisted face keeps the combo's selection, and storing writes that face.
  reru::CMangaVector* odd = AddText(d, layer, {L"odd"}, 0, 0, L"NoSuchFace");
  // Loading a face that is not in the list leaves the combo at the entry it had, here the one from
  // the first load.
  dialog_->LoadFromObject(*odd);
  EXPECT_EQ(dialog_->ComboBoxFont->Text(), L"@IPAGothic");
}

// A number box that does not parse: the store writes nothing at all, the preview skips, and OK
// stays open with that box focused, recording nothing.
TEST_F(TextDialog, ABoxThatIsNoNumberStopsEveryWrite) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddText(d, layer, {L"abc"}, 10, 10);
  dialog_->FillFontList();
  struct Case {
    const wchar_t* what;
    std::function<void(TFormObjectText&)> spoil;
    std::function<TControl*(TFormObjectText&)> field;
  };
  // Each case pairs a way to spoil one box with the control that must be reported for it. A size
  // of 0 is a number and is still refused; a decimal comma, the word nan and an empty width are
  // refused as well.
  const Case cases[] = {
      {L"size", [](TFormObjectText& f) { f.ComboBoxSize->SetText(L"abc"); },
       [](TFormObjectText& f) -> TControl* { return f.ComboBoxSize; }},
      {L"size 0", [](TFormObjectText& f) { f.ComboBoxSize->SetText(L"0"); },
       [](TFormObjectText& f) -> TControl* { return f.ComboBoxSize; }},
      {L"character spacing", [](TFormObjectText& f) { f.ComboBoxCharMargin->SetText(L"1,5"); },
       [](TFormObjectText& f) -> TControl* { return f.ComboBoxCharMargin; }},
      {L"line spacing", [](TFormObjectText& f) { f.ComboBoxLineMargin->SetText(L"nan"); },
       [](TFormObjectText& f) -> TControl* { return f.ComboBoxLineMargin; }},
      {L"rotation", [](TFormObjectText& f) { f.EditRot->SetText(L"ten"); },
       [](TFormObjectText& f) -> TControl* { return f.EditRot; }},
      {L"outline width", [](TFormObjectText& f) {
         // The outline is switched on first, so that its width is in use when the empty box is
         // tested.
         f.CheckBoxEdge->SetChecked(true);
         f.EditEdge->SetText(L"");
       },
       [](TFormObjectText& f) -> TControl* { return f.EditEdge; }},
  };
  for (const Case& c : cases) {
    // Puts the object's own values back into the boxes, so the box spoiled by the case before is
    // good again.
    dialog_->LoadFromObject(*object);
    // Every other box holds a change that a partial store would write.
    dialog_->CheckBoxBold->SetChecked(true);
    dialog_->ComboBoxSize->SetText(L"20");
    dialog_->ComboBoxCharMargin->SetText(L"1");
    dialog_->ComboBoxLineMargin->SetText(L"1");
    dialog_->EditRot->SetText(L"30");
    dialog_->Memo->ClearLines();
    dialog_->Memo->AddLine(L"changed");
    // Comes after the valid changes, since it has to overwrite one of them. Exactly one box is
    // then bad while the others hold values that differ from the object.
    c.spoil(*dialog_);
    const TTextState before = StateOf(*object);
    EXPECT_EQ(dialog_->BadNumberField(), c.field(*dialog_)) << c.what;
    EXPECT_FALSE(dialog_->StoreToObject(*object, true)) << c.what;
    EXPECT_FALSE(dialog_->StoreToObject(*object, false)) << c.what;
    dialog_->CheckBoxPreview->SetChecked(true);
    // The preview box is checked, so the object stays as it is because of the bad number and not
    // because previews are off.
    dialog_->Preview();
    EXPECT_TRUE(StateOf(*object) == before) << c.what;
  }
  // Through the property command: OK is refused, Cancel then records nothing.
  const int steps = d.Undo().GetCount();
  const TTextState before = StateOf(*object);
  refusedOk = false;
  // The answer presses OK. As that is refused, the dialog stays open without a result, and the
  // fixture notes this in refusedOk and cancels it; without that step the modal run would not end.
  Answer([](TFormObjectText& f) { f.ComboBoxSize->SetText(L"big"); }, mrOk);
  panel_->OpenProperty(0);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(refusedOk);
  EXPECT_EQ(d.Undo().GetCount(), steps);
  EXPECT_TRUE(StateOf(*object) == before);
}

TEST_F(TextDialog, SettingsKeepSizeLastFaceAndUnit) {
  // Sizes of a window take effect once it is on the screen.
  dialog_->Show();
  dialog_->SetClientSize(500, 420);
  Pump();
  // Saved along with the size and unit, then overwritten in the configuration below.
  dialog_->lastFontIndex = 2;
  dialog_->ComboBoxUnit->SetItemIndex(1);
  dialog_->SaveSettings();
  reru::CConfigFile& config = textHost_->config;
  std::int32_t value = 0;
  ASSERT_TRUE(config.GetNum("ObjectTextWindow", "ClientWidth", value));
  EXPECT_EQ(value, 500);
  ASSERT_TRUE(config.GetNum("ObjectTextWindow", "LastUnitIndex", value));
  EXPECT_EQ(value, 1);
  // A negative index names no face; the next dialog has to come up with 0 instead.
  config.SetNum("ObjectTextWindow", "LastFontIndex", -4);
  dialog_->Hide();
  TFormObjectText* next = NewForm<TFormObjectText>(FormsApp());
  // Shown before its size is checked, for the same reason as the first dialog.
  next->Show();
  Pump();
  EXPECT_EQ(next->ClientWidth(), 500);
  EXPECT_EQ(next->ClientHeight(), 420);
  EXPECT_EQ(next->lastFontIndex, 0);
  EXPECT_EQ(next->ComboBoxUnit->ItemIndex(), 1);
  next->Hide();
  TObject::Free(next);
  // Without "ClientWidth" nothing is read.
  textHost_->config = reru::CConfigFile();
  textHost_->config.SetNum("ObjectTextWindow", "LastUnitIndex", 1);
  next = NewForm<TFormObjectText>(FormsApp());
  EXPECT_EQ(next->ComboBoxUnit->ItemIndex(), 0);
  TObject::Free(next);
  // Two more dialogs were made and freed here, so the global is set back to the fixture's, which
  // is still alive.
  FormObjectText = dialog_;
}

TEST_F(TextDialog, RecentFontMenuShowsFilledSlotsAndSkipsTheCurrentFace) {
  // One slot of each sort: an installed face, an empty slot, a face that is not installed, and the
  // face the dialog has selected.
  RecentFonts().SetSlots({L"IPAMincho", L"", L"Gone Face", L"IPAGothic"});
  dialog_->FillFontList();
  dialog_->ComboBoxFont->SetItemIndex(0);  // IPAGothic
  EXPECT_TRUE(dialog_->HasRecentFonts());
  TPopupMenu* shownMenu = nullptr;
  SetPopupMenuScript([&](TPopupMenu* menu, int, int) {
    shownMenu = menu;
    // No entry is chosen, so the menu can be examined afterwards with the dialog unchanged.
    return nullptr;
  });
  dialog_->SpeedButtonClick(dialog_->SpeedButton);
  SetPopupMenuScript(nullptr);
  EXPECT_EQ(shownMenu, dialog_->PopupMenuRecent);
  // A slot shows when it holds a name, installed or not: 0, 2 and 3 here. The current face stays
  // visible and is disabled, as the checks on slots 0 and 3 show.
  const bool visible[] = {true, false, true, true, false, false, false, false, false, false};
  for (int i = 0; i < kRecentFontCount; ++i) {
    EXPECT_EQ(dialog_->recentItems[std::size_t(i)]->Visible(), visible[i]) << i;
  }
  EXPECT_TRUE(dialog_->recentItems[0]->Enabled());
  EXPECT_FALSE(dialog_->recentItems[3]->Enabled());
  EXPECT_EQ(dialog_->recentItems[0]->Caption(), L"IPAMincho");
  // A face missing from the list leaves the selection where it was.
  dialog_->SelectRecentFont(2);  // not installed
  EXPECT_EQ(dialog_->ComboBoxFont->Text(), L"IPAGothic");
  dialog_->SelectRecentFont(0);
  EXPECT_EQ(dialog_->ComboBoxFont->Text(), L"IPAMincho");
  // Choosing a recent face also moves the remembered index, so the menu and the font list agree on
  // the last choice.
  EXPECT_EQ(dialog_->lastFontIndex, 2);
  RecentFonts().SetSlots({});
  EXPECT_FALSE(dialog_->HasRecentFonts());
}

// --- Adding a text object ------------------------------------------------------------------------------

TEST_F(TextDialog, AddingAndCancellingLeavesTheLayerAsItWas) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 0, 0, 10, 10);
  AddRect(d, layer, 20, 20, 10, 10);
  AddRect(d, layer, 40, 40, 10, 10);
  reru::CMangaVectors& list = layer->GetVectors();
  // Object 0 is active and selected, 2 is selected, 1 is not. This uneven pattern would not come
  // back by accident if Cancel merely selected the active object or everything.
  list.SelectSingle(0);
  list.Flags().Set(2, true);
  const int steps = d.Undo().GetCount();
  int countInside = 0;
  std::wstring nameInside;
  int xInside = -1;
  std::vector<std::wstring> previewed;
  // The lambda may refer to locals here because it runs while AddTextAt is still waiting for the
  // dialog.
  Answer(
      [&](TFormObjectText& f) {
        // Taken inside the modal run, the one time when the temporary object exists.
        countInside = list.Count();
        nameInside = list.ActiveItem()->GetProp().name;
        xInside = list.ActiveItem()->GetX();
        f.Memo->AddLine(L"preview");
        f.CheckBoxPreview->SetChecked(true);
        f.Preview();
        previewed = list.ActiveItem()->GetTextBalloon().GetLines();
      },
      mrCancel);
  panel_->AddTextAt(123, 45);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(caption, L"Add Text Object");
  // While the dialog was open a preview object stood right above the active one.
  EXPECT_EQ(countInside, 4);
  EXPECT_EQ(nameInside, L"Editing...");
  EXPECT_EQ(xInside, 123);
  EXPECT_EQ(previewed, std::vector<std::wstring>{L"preview"});
  // Cancel: the same objects, the same active object and selection, no step.
  EXPECT_EQ(list.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.Get(i)->GetType(), reru::TMangaVectorProp::kRect);
  EXPECT_EQ(list.ActiveIndex(), 0);
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_FALSE(list.IsSelected(1));
  EXPECT_TRUE(list.IsSelected(2));
  EXPECT_EQ(d.Undo().GetCount(), steps);
}

TEST_F(TextDialog, AddingWithOkRecordsOneStepAndPushesTheFace) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 0, 0, 10, 10);
  // IPAMincho already stands in slot 1, so accepting it moves it to the front and pushes A down:
  // IPAMincho, A, B, with no face lost or listed twice.
  RecentFonts().SetSlots({L"A", L"IPAMincho", L"B"});
  // Set without an alpha part; the new object is expected to carry the same colour as fully
  // opaque, 0xFF336699.
  host_->control.SetForeColor(0x00336699u);
  Answer(
      [](TFormObjectText& f) {
        f.ComboBoxFont->SetItemIndex(2);  // IPAMincho
        f.FontChanged();
        f.Memo->AddLine(L"Hello");
        f.Memo->AddLine(L"World");
        f.ComboBoxSize->SetText(L"24");
      },
      mrOk);
  panel_->AddTextAt(50, 60);
  reru::CMangaVectors& list = layer->GetVectors();
  ASSERT_EQ(list.Count(), 2);
  reru::CMangaVector* text = list.Get(1);
  EXPECT_EQ(list.ActiveIndex(), 1);
  EXPECT_EQ(text->GetType(), reru::TMangaVectorProp::kText);
  EXPECT_EQ(text->GetProp().name, L"Hello");
  EXPECT_EQ(text->GetTextBalloon().GetLines(), (std::vector<std::wstring>{L"Hello", L"World"}));
  EXPECT_EQ(text->GetTextBalloon().GetFontName(), L"IPAMincho");
  EXPECT_DOUBLE_EQ(text->GetTextBalloon().GetCharSize(), 24);
  EXPECT_EQ(text->GetColor(), 0xFF336699u);
  EXPECT_EQ(text->GetX(), 50);
  EXPECT_EQ(text->GetY(), 60);
  // The text was really rendered at the new size; an object that still had a bare placeholder
  // image would be smaller.
  EXPECT_GT(text->GetRect().width, 10);
  EXPECT_EQ(d.Undo().GetCount(), 1);
  EXPECT_EQ(d.LastKind(), 81);
  EXPECT_EQ(d.LastLabel(), "Vector (Add Text)");
  EXPECT_EQ(RecentFonts().Slots()[0], L"IPAMincho");
  EXPECT_EQ(RecentFonts().Slots()[1], L"A");
  EXPECT_EQ(RecentFonts().Slots()[2], L"B");
  // The undo reports the same kind as the recorded step and takes away the text object, leaving
  // the rectangle.
  EXPECT_EQ(d.UndoOnce(), 81);
  EXPECT_EQ(list.Count(), 1);
}

// Every style box clicked with the pointer while a text is being added: the box stays checked
// through the preview, a timer tick and the pointer passing over the dialog, and the new object
// carries it.
TEST_F(TextDialog, StyleBoxesClickedWithThePointerStayCheckedAndReachTheObject) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  struct Box {
    const char* name;
    // A pointer to a member, so the table can name the boxes without a dialog; it is resolved
    // against the dialog that is open.
    TCheckBox* TFormObjectText::*box;
  };
  const Box boxes[] = {
      {"bold", &TFormObjectText::CheckBoxBold},     {"italic", &TFormObjectText::CheckBoxItalic},
      {"underline", &TFormObjectText::CheckBoxUnder}, {"strike-out", &TFormObjectText::CheckBoxStrike},
      {"column", &TFormObjectText::CheckBoxColumn}, {"anti-aliasing", &TFormObjectText::CheckBoxAA},
      {"outline", &TFormObjectText::CheckBoxEdge},
  };
  std::vector<std::string> lost;
  bool previewedColumn = false;
  Answer(
      [&](TFormObjectText& f) {
        f.Memo->AddLine(L"Text");
        for (const Box& b : boxes) {
          TCheckBox* box = f.*(b.box);
          // Each box has to start unchecked, as one click toggles it: a box already checked would
          // end up unchecked.
          EXPECT_FALSE(box->Checked()) << b.name;
          QWidget* w = box->ClientWidget();
          // Near the left edge, at half the height, in the coordinates of the widget that receives
          // the events.
          const QPoint on(6, w->height() / 2);
          HoverAt(box, on.x(), on.y());
          // A real press and release through Qt, not a call of SetChecked, so the box's own mouse
          // handling takes part.
          QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, on);
          HoverAt(box, on.x() + 20, on.y());
          HoverAt(f.Memo, 10, 10);
          // Calling the handler directly gives one tick after each click without waiting for the
          // clock; events still queued are then delivered before the box is read.
          f.TimerTimer(nullptr);
          QCoreApplication::processEvents();
          // Collected by name, so that one run reports every box that lost its mark.
          if (!box->Checked()) lost.push_back(b.name);
        }
        // The immediate preview drew the object standing.
        for (int i = 0; i < layer->GetVectors().Count(); ++i)
          previewedColumn = previewedColumn || layer->GetVectors().Get(i)->GetTextBalloon().GetColumn();
      },
      mrOk);
  panel_->AddTextAt(50, 60);
  EXPECT_TRUE(lost.empty()) << "unchecked again: " << ::testing::PrintToString(lost);
  EXPECT_TRUE(previewedColumn);
  ASSERT_EQ(layer->GetVectors().Count(), 1);
  const reru::CMangaVector& text = *layer->GetVectors().Get(0);
  const reru::CTextBalloon& b = text.GetTextBalloon();
  EXPECT_TRUE(b.GetBold() && b.GetItalic() && b.GetUnderline() && b.GetStrikeOut());
  EXPECT_TRUE(b.GetColumn());
  EXPECT_TRUE(text.GetAntiAlias());
  // The outline has no flag on the balloon to read here; a width above zero stands for it.
  EXPECT_GT(b.GetEdgePixel(), 0);
  // Seven clicks with their previews still add up to a single step.
  EXPECT_EQ(d.Undo().GetCount(), 1);
}

TEST_F(TextDialog, AddingNeedsAVectorLayerWithRoom) {
  op::Doc& d = Open();
  // Ends a dialog that should not have opened.
  for (int i = 0; i < 2; ++i) Answer(nullptr, mrCancel);
  panel_->AddTextAt(1, 1);  // a 32-bit layer
  reru::CMangaLayer* layer = VectorLayer(d);
  // 1024 objects fill the layer, the same limit the object record has for its count. The x
  // positions wrap at 50.
  for (int i = 0; i < 1024; ++i) AddRect(d, layer, i % 50, 0, 2, 2);
  panel_->AddTextAt(1, 1);  // full
  Pump();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(layer->GetVectors().Count(), 1024);
  // Filling the layer through the fixture records no step, so any step counted here would have
  // come from the refused attempts.
  EXPECT_EQ(d.Undo().GetCount(), 0);
}

TEST_F(TextDialog, TheViewCentreIsTruncatedAndKeptOnTheCanvas) {
  op::Doc& d = Open(300, 200);
  VectorLayer(d);
  // The view is larger than the canvas of 300 by 200, so its centre is not bound to lie on the
  // canvas by size alone.
  d.view.Resize(600, 400);
  int x = -1, y = -1;
  Answer([&](TFormObjectText&) {
    reru::CMangaVector* preview = d.engine.GetCurrentLayer()->GetVectors().ActiveItem();
    x = preview->GetX();
    y = preview->GetY();
  }, mrCancel);
  // 250.7 is cut to 250 and not rounded to 251.
  d.view.CenterOn(250.7, 150.2);
  panel_->AddTextAtViewCentre();
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, 150);
  Answer([&](TFormObjectText&) {
    reru::CMangaVector* preview = d.engine.GetCurrentLayer()->GetVectors().ActiveItem();
    x = preview->GetX();
    y = preview->GetY();
  }, mrCancel);
  // Both coordinates are off the canvas, one beyond the far edge and one negative. The exact place
  // is left open below; it has to be within 0 to 300 and 0 to 200.
  d.view.CenterOn(900, -80);
  panel_->AddTextAtViewCentre();
  EXPECT_TRUE(x >= 0 && x <= 300 && y >= 0 && y <= 200) << x << ", " << y;
}

// --- Editing text objects -------------------------------------------------------------------------------

TEST_F(TextDialog, EditingOneObjectOkIsOneFullCopyStep) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddText(d, layer, {L"before"}, 30, 40);
  const TTextState original = StateOf(*object);
  Answer(
      [](TFormObjectText& f) {
        f.CheckBoxBold->SetChecked(true);
        f.ComboBoxSize->SetText(L"30");
        f.Memo->ClearLines();
        f.Memo->AddLine(L"after");
        // The object is already changed when OK is pressed. The undo step therefore cannot copy it
        // at that moment; it needs the state kept from before the dialog.
        f.Preview();
      },
      mrOk);
  panel_->OpenProperty(0);
  EXPECT_EQ(caption, L"Edit Text Object");
  EXPECT_TRUE(dialog_->Memo->Visible());
  EXPECT_TRUE(object->GetTextBalloon().GetBold());
  EXPECT_DOUBLE_EQ(object->GetTextBalloon().GetCharSize(), 30);
  EXPECT_EQ(object->GetProp().name, L"after");
  EXPECT_EQ(object->GetX(), 30);
  EXPECT_EQ(d.Undo().GetCount(), 1);
  // A single edited object is recorded as kind 80; several at once give kind 20 under the same
  // label.
  EXPECT_EQ(d.LastKind(), 80);
  EXPECT_EQ(d.LastLabel(), "Vector Property");
  EXPECT_EQ(RecentFonts().Slots()[0], L"IPAGothic");
  // The step holds the state from before the preview.
  d.UndoOnce();
  // Fetched from the list again, as the pointer from before the undo may no longer be the object
  // in the layer.
  reru::CMangaVector* back = layer->GetVectors().Get(0);
  EXPECT_FALSE(back->GetTextBalloon().GetBold());
  EXPECT_EQ(back->GetTextBalloon().GetLines(), std::vector<std::wstring>{L"before"});
  EXPECT_TRUE(StateOf(*back) == original);
}

TEST_F(TextDialog, EditingOneObjectCancelPutsImageAndPlaceBack) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddText(d, layer, {L"keep me"}, 70, 80);
  const TTextState original = StateOf(*object);
  // Starts equal to the original, so the inequality below fails if the preview did not run or
  // changed nothing.
  TTextState previewed = original;
  Answer(
      [&](TFormObjectText& f) {
        f.ComboBoxSize->SetText(L"40");
        f.EditRot->SetText(L"45");
        f.CheckBoxEdge->SetChecked(true);
        f.Memo->AddLine(L"and more");
        // Size, rotation, outline and text all change the rendered image and its extent, so
        // putting back the balloon alone would not restore the state compared below.
        f.Preview();
        previewed = StateOf(*object);
      },
      mrCancel);
  panel_->OpenProperty(0);
  EXPECT_FALSE(previewed == original);
  EXPECT_TRUE(StateOf(*object) == original);
  EXPECT_EQ(d.Undo().GetCount(), 0);
  // A cancelled edit does not add its face to the recent ones.
  EXPECT_EQ(RecentFonts().Slots()[0], L"");
}

// The property command may open an object that is not the active one; the previews and the OK go
// to that object alone.
TEST_F(TextDialog, ThePreviewGoesToTheEditedObjectNotTheActiveOne) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* edited = AddText(d, layer, {L"edited"}, 0, 0);
  reru::CMangaVector* active = AddText(d, layer, {L"active"}, 0, 100);
  // The object added last is the active one. Were it not, opening index 0 would prove nothing
  // about which object the preview goes to.
  ASSERT_EQ(layer->GetVectors().ActiveItem(), active);
  const TTextState untouched = StateOf(*active);
  std::vector<std::wstring> previewed;
  Answer(
      [&](TFormObjectText& f) {
        f.Memo->ClearLines();
        f.Memo->AddLine(L"changed");
        f.Preview();
        previewed = edited->GetTextBalloon().GetLines();
      },
      mrOk);
  panel_->OpenProperty(0);
  EXPECT_EQ(previewed, std::vector<std::wstring>{L"changed"});
  EXPECT_EQ(edited->GetTextBalloon().GetLines(), std::vector<std::wstring>{L"changed"});
  EXPECT_TRUE(StateOf(*active) == untouched);
}

TEST_F(TextDialog, ThreeSelectedObjectsShareTheStyleAndKeepTheirTexts) {
  op::Doc& d = Open(400, 300);
  reru::CMangaLayer* layer = VectorLayer(d);
  AddText(d, layer, {L"one"}, 0, 0);
  AddText(d, layer, {L"two", L"lines"}, 0, 50);
  AddText(d, layer, {L"three"}, 0, 100);
  // All three must be selected: the property command is given one index and extends the edit to
  // the selection.
  SelectAll(layer);
  std::vector<TTextState> before;
  for (int i = 0; i < 3; ++i) before.push_back(StateOf(*layer->GetVectors().Get(i)));
  bool memoShown = true, previewEnabled = true;
  Answer(
      [&](TFormObjectText& f) {
        memoShown = f.Memo->Visible();
        previewEnabled = f.CheckBoxPreview->Enabled();
        // OK is allowed although the memo is hidden, since the objects keep their own lines and
        // none are needed from the dialog.
        EXPECT_TRUE(f.CanAccept());
        f.CheckBoxItalic->SetChecked(true);
        f.ComboBoxSize->SetText(L"20");
      },
      mrOk);
  panel_->OpenProperty(layer->GetVectors().ActiveIndex());
  EXPECT_EQ(caption, L"Edit Text Objects");
  EXPECT_FALSE(memoShown);
  EXPECT_FALSE(previewEnabled);
  const std::vector<std::vector<std::wstring>> texts = {{L"one"}, {L"two", L"lines"}, {L"three"}};
  for (int i = 0; i < 3; ++i) {
    const reru::CMangaVector* o = layer->GetVectors().Get(i);
    EXPECT_TRUE(o->GetTextBalloon().GetItalic()) << i;
    EXPECT_DOUBLE_EQ(o->GetTextBalloon().GetCharSize(), 20) << i;
    EXPECT_EQ(o->GetTextBalloon().GetLines(), texts[std::size_t(i)]) << i;
    // The name must not change either; it still matches each object's own first line.
    EXPECT_EQ(o->GetProp().name, texts[std::size_t(i)][0]) << i;
  }
  EXPECT_EQ(d.Undo().GetCount(), 1);
  EXPECT_EQ(d.LastKind(), 20);
  EXPECT_EQ(d.LastLabel(), "Vector Property");
  d.UndoOnce();
  // The layer is fetched again after the undo, and its objects through it, instead of using the
  // pointers from before.
  reru::CMangaLayer* restored = d.engine.GetCurrentLayer();
  ASSERT_EQ(restored->GetVectors().Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(StateOf(*restored->GetVectors().Get(i)) == before[std::size_t(i)]) << i;
}

TEST_F(TextDialog, AMissingFaceAsksBeforeTheDialogOpens) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddText(d, layer, {L"x"}, 0, 0, L"Gone Face");
  const TTextState before = StateOf(*object);
  // Cancel comes first, while shown is still 0. OK then opens the dialog once, which makes it 1,
  // so the count need not be reset between the rounds.
  for (const int answer : {plat::kMsgCancel, plat::kMsgOk}) {
    boxes.clear();
    plat::InstallMessageBox([this, answer](const plat::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return answer;
    });
    // Ends the dialog if it opens. After a Cancel in the message box it stays queued until Pump
    // runs it, where it finds no modal dialog and does nothing.
    Answer(nullptr, mrCancel);
    panel_->OpenProperty(0);
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    // The missing face is named below the message, after an empty line.
    EXPECT_EQ(boxes[0], reru::GetMessageText(32) + L"\n\n" + L"Gone Face");
    EXPECT_EQ(shown, answer == plat::kMsgOk ? 1 : 0);
    EXPECT_TRUE(StateOf(*object) == before);
  }
  EXPECT_EQ(d.Undo().GetCount(), 0);
}

TEST_F(TextDialog, AnObjectWithoutAFaceOpensWithoutAQuestion) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  AddText(d, layer, {L"x"}, 0, 0, L"");
  boxes.clear();
  plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
    boxes.push_back(r.text);
    // Cancel would keep the dialog shut, so a question asked here would show twice: in the
    // recorded boxes and in shown staying 0.
    return plat::kMsgCancel;
  });
  Answer(nullptr, mrCancel);
  panel_->OpenProperty(0);
  Pump();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(shown, 1);
}

// --- Text layers ------------------------------------------------------------------------------------------

TEST_F(TextDialog, TextLayerEditOkRecordsEditTextAndCancelRestores) {
  op::Doc& d = Open(300, 200);
  int index = 0;
  reru::CMangaLayer* layer = d.engine.AddTextLayer(index, false);
  d.engine.SetCurrentLayer(index);
  reru::CTextBalloon& b = layer->GetTextBalloon();
  b.SetFont(L"IPAGothic", 128);
  b.SetCharSize(12);
  b.SetLines({L"layer text"});
  layer->SetName(L"layer text");
  layer->RenderText();
  // A copy is needed, because b refers to the layer's own balloon and changes with each preview.
  const reru::CTextBalloon original = b;
  // The rendered layer is kept as well: Cancel has to restore the picture, not just the values it
  // was drawn from.
  const std::vector<std::uint32_t> pixels = Pixels(layer->GetTile32());

  Answer(
      [](TFormObjectText& f) {
        f.ComboBoxSize->SetText(L"36");
        f.Memo->ClearLines();
        f.Memo->AddLine(L"previewed");
        f.Preview();
      },
      mrCancel);
  // An earlier opener's caption does not stay.
  dialog_->SetOpenerCaption(L"Add Text Object");
  dialog_->EditLayer(index);
  EXPECT_EQ(caption, L"Text Object");
  EXPECT_TRUE(layer->GetTextBalloon() == original);
  EXPECT_EQ(Pixels(layer->GetTile32()), pixels);
  EXPECT_EQ(layer->GetName(), L"layer text");
  EXPECT_EQ(d.Undo().GetCount(), 0);

  Answer(
      [](TFormObjectText& f) {
        f.CheckBoxBold->SetChecked(true);
        f.Memo->ClearLines();
        f.Memo->AddLine(L"new first");
        // The first of the two lines also becomes the layer's name, as it does for a text object.
        f.Memo->AddLine(L"second");
      },
      mrOk);
  dialog_->EditLayer(index);
  EXPECT_EQ(layer->GetTextBalloon().GetLines(), (std::vector<std::wstring>{L"new first", L"second"}));
  EXPECT_TRUE(layer->GetTextBalloon().GetBold());
  EXPECT_EQ(layer->GetName(), L"new first");
  // OK renders the layer anew without a preview having been asked for in this answer.
  EXPECT_NE(Pixels(layer->GetTile32()), pixels);
  EXPECT_EQ(d.Undo().GetCount(), 1);
  EXPECT_EQ(d.LastKind(), 20);
  EXPECT_EQ(d.LastLabel(), "Edit Text");
  d.UndoOnce();
  // Looked up again by index, since the undo may have put another layer object in that place.
  reru::CMangaLayer* back = d.engine.GetLayer(index);
  EXPECT_TRUE(back->GetTextBalloon() == original);
  EXPECT_EQ(back->GetName(), L"layer text");
}

// The timer: OK follows the memo, the outline panel follows its box, and typed changes preview
// only once 500 ms have passed since the last change or key stroke.
TEST_F(TextDialog, TheTimerEnablesOkAndPreviewsHalfASecondAfterTheLastChange) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  reru::CMangaVector* object = AddText(d, layer, {L"tick"}, 0, 0);
  dialog_->FillFontList();
  dialog_->LoadFromObject(*object);
  dialog_->Show();
  // Two empty lines are still no text: OK needs a line with something in it, not merely a line
  // count above zero.
  dialog_->Memo->ClearLines();
  dialog_->Memo->AddLine(L"");
  dialog_->Memo->AddLine(L"");
  // Called by hand, so each check follows exactly one tick.
  dialog_->TimerTimer(dialog_->Timer);
  EXPECT_FALSE(dialog_->BitBtnOk->Enabled());
  dialog_->Memo->AddLine(L"x");
  dialog_->CheckBoxEdge->SetChecked(true);
  dialog_->TimerTimer(dialog_->Timer);
  EXPECT_TRUE(dialog_->BitBtnOk->Enabled());
  EXPECT_TRUE(dialog_->PanelEdge->Visible());

  const std::vector<std::wstring> before = object->GetTextBalloon().GetLines();
  dialog_->ComboBoxSize->SetText(L"14");
  // Setting the text from code is followed by the notice that a typed change would give, which
  // starts the waiting time.
  dialog_->MarkChanged();
  dialog_->TimerTimer(dialog_->Timer);
  // Too early: the change stays pending and the object untouched.
  EXPECT_EQ(object->GetTextBalloon().GetLines(), before);
  EXPECT_TRUE(dialog_->changePending);
  // Moves the time of the last change back by 501 ms, just past the limit, in place of waiting.
  dialog_->changeTime -= 501;
  dialog_->TimerTimer(dialog_->Timer);
  EXPECT_FALSE(dialog_->changePending);
  // The preview writes all the lines, the empty ones included, so the text keeps its line
  // positions.
  EXPECT_EQ(object->GetTextBalloon().GetLines(), (std::vector<std::wstring>{L"", L"", L"x"}));
  EXPECT_DOUBLE_EQ(object->GetTextBalloon().GetCharSize(), 14);
  // Unchecked, the preview box keeps every change off the object.
  dialog_->CheckBoxPreview->SetChecked(false);
  dialog_->ComboBoxSize->SetText(L"16");
  dialog_->MarkChanged();
  dialog_->changeTime -= 501;
  dialog_->TimerTimer(dialog_->Timer);
  // Still the 14 from the earlier preview, although the waiting time for the 16 has passed.
  EXPECT_DOUBLE_EQ(object->GetTextBalloon().GetCharSize(), 14);
  dialog_->Hide();
}

}  // namespace
