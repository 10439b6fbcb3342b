// The parameter dialogs behind the frame's commands, on a real document window: the commands
// open the real dialogs, a timer plays the user inside them, and the document shows the answer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/ParameterDialogs.h"
#include "app/ToolWindowHooks.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "image/Dither.h"
#include "panels/brush/BgColorWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorManagementWin.h"
#include "panels/brush/NameWin.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/CanvasSizeWin.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/SelectModeWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "project/NewWin.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/app/ChildFixture.h"
#include "tests/forms/DesktopMessages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

// Each test queues a callback with a zero-delay timer and then runs a command. The command blocks
// in the dialog's modal loop, so the callback runs there, fills in the form and closes it, and the
// checks on the document follow once the command has returned. The callback must therefore be
// queued before the command is called, and it must end the dialog or the command never returns.
class ParameterDialogs : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallChildControllerFactory(nullptr);
    // The tests compare English texts such as "Change Image Size", so the language is set before
    // the forms are built. It lives outside the fixture, which is why TearDown sets it back to 0.
    reru::SetLanguage(1);
    InstallToolWindowHooks();
    InstallParameterDialogs();
    // The commands open these same instances, so a callback can reach the open dialog through the
    // fixture's pointers.
    canvasSize_ = NewForm<TFormCanvasSize>(App());
    canvasReso_ = NewForm<TFormCanvasReso>(App());
    bgColor_ = NewForm<TFormBgColor>(App());
    selectMode_ = NewForm<TFormSelectMode>(App());
    name_ = NewForm<TFormName>(App());
    dither_ = NewForm<TFormDither>(App());
  }
  void TearDown() override {
    // canvasReso_ can be null here, because the prompt test frees that form itself.
    for (TForm* f : std::initializer_list<TForm*>{canvasSize_, canvasReso_, bgColor_, selectMode_, name_, dither_})
      TObject::Free(f);
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }
  // Runs `play` inside the next modal dialog's loop.
  static void WhileOpen(std::function<void()> play) { QTimer::singleShot(0, std::move(play)); }

  // The fixture owns the six forms from SetUp to TearDown. A test that frees one early must also
  // null its pointer, or TearDown would free it a second time.
  TFormCanvasSize* canvasSize_ = nullptr;
  TFormCanvasReso* canvasReso_ = nullptr;
  TFormBgColor* bgColor_ = nullptr;
  TFormSelectMode* selectMode_ = nullptr;
  TFormName* name_ = nullptr;
  TFormDither* dither_ = nullptr;
};

// The new image dialog offers the profiles of the colour-management window, in its order, and a
// choice there takes that window's file.
TEST_F(ParameterDialogs, TheNewImageDialogOffersTheColourManagementWindowsProfiles) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder. The
  // folder is emptied first in case an earlier process with the same id left files behind.
  const fs::path folder = fs::temp_directory_path() / ("tv-newprofiles-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The stream closes when the lambda returns, so each profile is completely on disk before the
  // folder is scanned.
  const auto write = [&folder](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  write("b-print.icc", dt::CmykProfile());
  write("c-screen.icc", dt::SrgbProfile());
  auto* cms = NewForm<TFormColorManagement>(App());
  // Drops whatever the window already lists, so that the counts below come from the two files
  // written here alone.
  cms->profiles = {};
  cms->ScanFolder(folder.wstring() + L"/");
  // These have to be ASSERTs, since entry 0 of both lists is read further down.
  ASSERT_EQ(cms->profiles.rgbPaths.size(), 1u);
  ASSERT_EQ(cms->profiles.cmykPaths.size(), 1u);
  auto* dialog = NewForm<TFormNew>(App());
  dialog->Show();
  // Two entries come before the scanned ones, so one scanned profile makes three and sits at index
  // 2.
  ASSERT_EQ(dialog->ComboBoxProfileRGB->Count(), 3);
  EXPECT_EQ(dialog->ComboBoxProfileRGB->Item(2), reru::Utf8ToWide(cms->profiles.rgbNames[0]));
  ASSERT_EQ(dialog->ComboBoxProfileCMYK->Count(), 3);
  EXPECT_EQ(dialog->ComboBoxProfileCMYK->Item(2), reru::Utf8ToWide(cms->profiles.cmykNames[0]));
  dialog->ComboBoxProfileRGB->SetItemIndex(2);
  // The select handler is called by hand after the index is set. The list shows names, while the
  // dialog keeps the path that belongs to the chosen one.
  dialog->ComboBoxProfileRGBSelect(dialog->ComboBoxProfileRGB);
  EXPECT_EQ(dialog->rgbProfile, cms->profiles.rgbPaths[0]);
  TObject::Free(dialog);
  TObject::Free(cms);
  fs::remove_all(folder);
}

TEST_F(ParameterDialogs, CanvasSizeTakesTheAnchorAndUnitsChosenInTheDialog) {
  TMDIChild* child = OpenDocument(200, 100);
  reru::CMangaEngine& doc = *child->Document();
  // A marker in the old top-left corner shows where the picture lands on the enlarged canvas.
  doc.GetCurrentLayer()->GetTile32().SetPixel(0, 0, 0xFFFF0000u);
  bool shown = false;
  WhileOpen([this, &shown] {
    shown = canvasSize_->Visible();
    EXPECT_EQ(canvasSize_->EditWidth->Text(), L"200");
    // Bottom-right anchor, the width in centimetres: 2.54 cm at 600 dpi are 600 pixels.
    canvasSize_->PaintBoxMouseDown(canvasSize_, mbLeft, TShiftState(), 55, 55);
    canvasSize_->ComboBoxX->SetItemIndex(1);
    canvasSize_->ComboBoxXChange(canvasSize_);
    canvasSize_->EditWidth->SetText(L"2.54");
    std::uint16_t key = 0;
    // The key-up handler is called directly, with key code 0, so that the dialog takes in the text
    // just set.
    canvasSize_->EditWidthKeyUp(canvasSize_, key, TShiftState());
    // Only the horizontal unit was changed, so this 300 still means pixels.
    canvasSize_->EditHeight->SetText(L"300");
    canvasSize_->EditHeightKeyUp(canvasSize_, key, TShiftState());
    Pump(50);
    // Saves a picture of the dialog when TV_SCREENSHOT names a file. No check depends on it.
    if (const char* path = std::getenv("TV_SCREENSHOT")) {
      QScreen* screen = QGuiApplication::primaryScreen();
      QPixmap shot = screen != nullptr ? screen->grabWindow(0) : QPixmap();
      // Where the screen grab gives nothing, or only grey, the window is rendered into the picture
      // instead.
      if (shot.isNull() || shot.toImage().allGray()) shot = canvasSize_->Widget()->window()->grab();
      shot.save(QString::fromUtf8(path));
    }
    canvasSize_->BitBtnOk->Click();
  });
  form_->ChangeCanvasSize();
  EXPECT_TRUE(shown);
  EXPECT_EQ(doc.GetWidth(), 600);
  EXPECT_EQ(doc.GetHeight(), 300);
  // The old picture's corner sits at the bottom right of the new canvas, (400, 200).
  const reru::CMangaLayer* layer = doc.GetCurrentLayer();
  // Tile coordinates are relative to the layer, so its offset is subtracted from the canvas
  // position. That position is the growth on each axis: 600 - 200 = 400 and 300 - 100 = 200.
  const int ox = layer->OffsetX(), oy = layer->OffsetY();
  EXPECT_EQ(layer->GetTile32().GetPixel(400 - ox, 200 - oy), 0xFFFF0000u);
  // The form outlives the command and still holds the anchor and unit chosen in it.
  EXPECT_EQ(canvasSize_->anchor, 8);
  EXPECT_EQ(canvasSize_->ComboBoxX->ItemIndex(), 1);
}

TEST_F(ParameterDialogs, ImageSizeTakesTheTypedResolutionOr600) {
  TMDIChild* child = OpenDocument(200, 100);
  reru::CMangaEngine& doc = *child->Document();
  WhileOpen([this] {
    EXPECT_EQ(canvasReso_->Caption(), L"Change Image Size");
    EXPECT_TRUE(canvasReso_->EditDpi->Enabled());
    // A negative resolution is not taken, and the document ends up with 600.
    canvasReso_->EditDpi->SetText(L"-3");
    // Only the width is typed. The height of 50 follows from the page's 200 to 100 proportions.
    canvasReso_->EditWidth->SetText(L"100");
    std::uint16_t key = 0;
    canvasReso_->EditWidthKeyUp(canvasReso_, key, TShiftState());
    canvasReso_->BitBtnOk->Click();
  });
  // The callback is queued but has not run yet, so the dialog still opens on 300 dpi. Starting
  // from 300 also shows that the final 600 is not just the old value left alone.
  doc.SetDpi(300);
  form_->ChangeImageSize();
  EXPECT_EQ(doc.GetWidth(), 100);
  EXPECT_EQ(doc.GetHeight(), 50);
  EXPECT_EQ(doc.GetDpi(), 600);
}

TEST_F(ParameterDialogs, BackgroundColourFollowsEachReleaseAndCancelRestoresIt) {
  TMDIChild* child = OpenDocument(64, 64);
  reru::CMangaEngine& doc = *child->Document();
  doc.BgColor() = 0xFFFFFFFFu;
  std::uint32_t seen = 0;
  WhileOpen([this, &doc, &seen] {
    const reru::NRECT square = bgColor_->picker.SquareRect();
    // The form's mouse handlers take form coordinates, so the paint box's position is added to
    // that of the square inside it. Going back 2 from the far edges keeps the point inside the
    // square.
    const int x = bgColor_->PaintBoxGrad->Left() + square.x + square.width - 2;
    const int y = bgColor_->PaintBoxGrad->Top() + square.y + square.height - 2;
    bgColor_->FormMouseDown(bgColor_, mbLeft, TShiftState() << ssLeft, x, y);
    bgColor_->FormMouseUp(bgColor_, mbLeft, TShiftState(), x, y);
    // Read while the dialog is still open, which shows that the release alone already changed the
    // document.
    seen = doc.BgColor();
    bgColor_->BitBtnCancel->Click();
  });
  form_->BackgroundColorCommand();
  EXPECT_NE(seen, 0xFFFFFFFFu);
  EXPECT_EQ(doc.BgColor(), 0xFFFFFFFFu);

  WhileOpen([this] {
    // The same point as in the first round, so OK must leave exactly the colour that was seen
    // there before Cancel.
    const reru::NRECT square = bgColor_->picker.SquareRect();
    const int x = bgColor_->PaintBoxGrad->Left() + square.x + square.width - 2;
    const int y = bgColor_->PaintBoxGrad->Top() + square.y + square.height - 2;
    bgColor_->FormMouseDown(bgColor_, mbLeft, TShiftState() << ssLeft, x, y);
    bgColor_->FormMouseUp(bgColor_, mbLeft, TShiftState(), x, y);
    bgColor_->BitBtnOk->Click();
  });
  form_->BackgroundColorCommand();
  EXPECT_EQ(doc.BgColor(), seen);
}

TEST_F(ParameterDialogs, DisplayOpacitiesAreStoredWithin16And240) {
  reru::CMangaSystem& system = *ShellHooks().system;
  WhileOpen([this] {
    // The first bar to its right end (255), the second to its left end (0).
    const int y1 = selectMode_->PaintBoxAlpha->Top() + 5;
    const int y2 = selectMode_->PaintBoxAlpha2->Top() + 5;
    // The drag ends 40 pixels beyond the bar, where the value has to stop at 255. The press itself
    // lies inside the bar, and the moves may then leave it.
    const int right = selectMode_->PaintBoxAlpha->Left() + selectMode_->PaintBoxAlpha->Width() + 40;
    const int left = selectMode_->PaintBoxAlpha2->Left();
    selectMode_->FormMouseDown(selectMode_, mbLeft, TShiftState() << ssLeft, selectMode_->PaintBoxAlpha->Left() + 5, y1);
    selectMode_->FormMouseMove(selectMode_, TShiftState() << ssLeft, right, y1);
    selectMode_->FormMouseUp(selectMode_, mbLeft, TShiftState(), right, y1);
    selectMode_->FormMouseDown(selectMode_, mbLeft, TShiftState() << ssLeft, left, y2);
    selectMode_->FormMouseMove(selectMode_, TShiftState() << ssLeft, left - 40, y2);
    selectMode_->FormMouseUp(selectMode_, mbLeft, TShiftState(), left - 40, y2);
    // The dialog works with the full range from 0 to 255. The limits show only in the stored
    // values, where 255 becomes 240 and 0 becomes 16.
    EXPECT_DOUBLE_EQ(selectMode_->EmphasisAlpha(), 255);
    EXPECT_DOUBLE_EQ(selectMode_->QuickMaskAlpha(), 0);
    selectMode_->BitBtnOk->Click();
  });
  form_->ActionSelectSettingsExecute(form_);
  EXPECT_EQ(system.GetSelectColorAlpha(), 240);
  EXPECT_EQ(system.GetQuickMaskAlpha(), 16);
}

TEST_F(ParameterDialogs, TheFrameAsksNamesThroughTheNameDialog) {
  std::wstring name = L"Preset 1";
  WhileOpen([this] {
    EXPECT_EQ(name_->EditName->Text(), L"Preset 1");
    name_->EditName->SetText(L"Inking");
    name_->BitBtnOk->Click();
  });
  // The name goes in as the box's first text and comes back changed only on OK. Cancel returns
  // false and leaves the string as it was.
  EXPECT_TRUE(ShellHooks().frame->AskName(name));
  EXPECT_EQ(name, L"Inking");
  WhileOpen([this] { name_->BitBtnCancel->Click(); });
  EXPECT_FALSE(ShellHooks().frame->AskName(name));
  EXPECT_EQ(name, L"Inking");
}

TEST_F(ParameterDialogs, ADocumentSwitchFitsTheHalftoneScreenToItsResolution) {
  TMDIChild* child = OpenDocument(64, 64);
  // The resolution is set after the document was opened, so the halftone screen gets 350 from the
  // call below.
  child->Document()->SetDpi(350);
  reru::CDither& dither = ShellHooks().system->GetDither();
  ShellHooks().toolWindows->ShowDitherSettings(*child);
  EXPECT_EQ(dither.Resolution(), 350);
}

// A size no image can have, typed key by key into the image size and canvas size dialogs of the
// commands: OK (Enter) is refused with the range message File > New gives, the dialog stays with the
// box that holds the size keeping the keyboard and its text selected, also once the desktop has
// activated the dialog again after the message, and the page is left as it was.
TEST_F(ParameterDialogs, TheSizeDialogsRefuseASizeNoImageCanHaveAndThePageStays) {
  const struct {
    const char* what;
    bool canvas;  // the canvas size dialog, else the image size dialog
    bool height;  // typed into the height box, else the width box
    const wchar_t* typed;
    const wchar_t* size;  // the size the message names
  } cases[] = {
      // The image size keeps the proportions of the 400 x 300 page.
      {"image size, a negative width", false, false, L"-5", L"-5 * -4"},
      {"image size, a width of 0", false, false, L"0", L"0 * 0"},
      {"image size, a width too large", false, false, L"40000", L"40000 * 30000"},
      {"image size, a full-width minus", false, false, L"－５", L"-5 * -4"},
      {"image size, the minus sign", false, false, L"\u22125", L"-5 * -4"},
      {"image size, a negative height", false, true, L"-3", L"-4 * -3"},
      {"canvas size, a negative width", true, false, L"-5", L"-5 * 300"},
      {"canvas size, a height of 0", true, true, L"0", L"400 * 0"},
      {"canvas size, a height too large", true, true, L"32761", L"400 * 32761"},
      {"canvas size, a full-width minus", true, true, L"－５", L"400 * -5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMDIChild* child = OpenDocument(400, 300);
    // The commands work on the active child, so the new document has to be that one.
    ASSERT_EQ(form_->ActiveChild(), child);
    reru::CMangaEngine& doc = *child->Document();
    // The marker is the page's last pixel, which a smaller or rescaled page would lose or move.
    doc.GetCurrentLayer()->GetTile32().SetPixel(399, 299, 0xFF0000FFu);
    TForm* dialog = c.canvas ? static_cast<TForm*>(canvasSize_) : canvasReso_;
    TEdit* box = c.canvas ? (c.height ? canvasSize_->EditHeight : canvasSize_->EditWidth)
                          : (c.height ? canvasReso_->EditHeight : canvasReso_->EditWidth);
    // The forms are shared by all cases, so both boxes are set each time instead of relying on
    // what the last case left.
    canvasReso_->CheckBoxAspect->SetChecked(true);
    canvasSize_->CheckBoxAspect->SetChecked(false);

    // The message takes the keyboard away from the dialog; once it has gone, the desktop
    // activates the dialog again, whose OnActivate gives the keyboard to the width box.
    forms_test::DesktopMessages desktop(*dialog);
    forms_test::TypedAtOk seen;
    forms_test::TypeAndPressEnterOnceShown(*dialog, *box, QString::fromStdWString(c.typed), desktop, seen);
    if (c.canvas)
      form_->ChangeCanvasSize();
    else
      form_->ChangeImageSize();

    forms_test::ExpectRefusedKeepingTheBox(seen, forms_test::ImageSizeRefusal(c.size), QString::fromStdWString(c.typed));
    EXPECT_EQ(doc.GetWidth(), 400);
    EXPECT_EQ(doc.GetHeight(), 300);
    EXPECT_EQ(doc.GetCurrentLayer()->GetTile32().GetPixel(399, 299), 0xFF0000FFu);
  }
}

// The sizes at the ends of the range are taken as they were before: the page takes them.
TEST_F(ParameterDialogs, TheSizeDialogsTakeTheEndsOfTheRange) {
  const struct {
    bool canvas;
    const wchar_t* width;
    const wchar_t* height;
    int resultWidth;
    int resultHeight;
  } cases[] = {
      {true, L"1", L"32760", 1, 32760},
      {true, L"１", L"１", 1, 1},
      // 0.6 pixels round to 1.
      {false, L"0.6", L"1", 1, 1},
  };
  for (const auto& c : cases) {
    TMDIChild* child = OpenDocument(400, 300);
    ASSERT_EQ(form_->ActiveChild(), child);
    reru::CMangaEngine& doc = *child->Document();
    // With the proportions kept, typing one side would change the other, and the pairs in the
    // table could not be entered as they stand.
    canvasReso_->CheckBoxAspect->SetChecked(false);
    canvasSize_->CheckBoxAspect->SetChecked(false);
    TForm* dialog = c.canvas ? static_cast<TForm*>(canvasSize_) : canvasReso_;
    TEdit* width = c.canvas ? canvasSize_->EditWidth : canvasReso_->EditWidth;
    TEdit* height = c.canvas ? canvasSize_->EditHeight : canvasReso_->EditHeight;
    // Cleared for each case, so that the check for no message covers this case alone.
    messages_.clear();
    // Capturing the locals by reference works because the callback runs inside the command below,
    // while they are still alive.
    QTimer::singleShot(0, [&] {
      QWidget* window = dialog->Window();
      forms_test::ActivateWindow(window);
      for (TEdit* box : {width, height}) {
        box->SetFocus();
        // Selecting everything makes the typed text replace the size already in the box.
        box->SelectAll();
        forms_test::TypeKeys(window, QString::fromStdWString(box == width ? c.width : c.height));
      }
      forms_test::PressKey(window, Qt::Key_Return);
      // A refused Enter leaves the result at mrNone and the dialog open. Cancelling it then lets
      // the command return, so the case fails in the checks below instead of hanging.
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    if (c.canvas)
      form_->ChangeCanvasSize();
    else
      form_->ChangeImageSize();
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : reru::WideToUtf8(messages_[0]));
    EXPECT_EQ(doc.GetWidth(), c.resultWidth) << reru::WideToUtf8(c.width);
    EXPECT_EQ(doc.GetHeight(), c.resultHeight) << reru::WideToUtf8(c.height);
  }
}

// Without its dialog the command asks in a plain prompt, which refuses the same sizes.
TEST_F(ParameterDialogs, ThePromptInPlaceOfTheDialogRefusesASizeNoImageCanHave) {
  TObject::Free(canvasReso_);
  // Keeps TearDown from freeing the form again.
  canvasReso_ = nullptr;
  TMDIChild* child = OpenDocument(400, 300);
  reru::CMangaEngine& doc = *child->Document();
  bool prompted = false;
  std::vector<std::wstring> refused;
  QTimer::singleShot(0, [&] {
    // No form pointer leads to the prompt, so it is found as the active modal widget and
    // recognised by its three line edits.
    QWidget* prompt = QApplication::activeModalWidget();
    const QList<QLineEdit*> boxes = prompt != nullptr ? prompt->findChildren<QLineEdit*>() : QList<QLineEdit*>();
    prompted = boxes.size() == 3;
    if (!prompted) return;
    boxes[0]->setFocus();
    boxes[0]->selectAll();
    forms_test::TypeKeys(prompt, QStringLiteral("-5"));
    forms_test::PressKey(prompt, Qt::Key_Return);
    // Copied before Escape, so the list holds just what Enter brought up. The refusal leaves the
    // prompt open, and Escape is what ends it.
    refused = messages_;
    forms_test::PressKey(prompt, Qt::Key_Escape);
  });
  form_->ChangeImageSize();
  EXPECT_TRUE(prompted);
  // The prompt names the box and the allowed range, and the first of its boxes is the width.
  EXPECT_EQ(refused, std::vector<std::wstring>{L"Please type a number from 1 to 32760 into \"Width (pixel)\""});
  EXPECT_EQ(doc.GetWidth(), 400);
  EXPECT_EQ(doc.GetHeight(), 300);
}

}  // namespace
