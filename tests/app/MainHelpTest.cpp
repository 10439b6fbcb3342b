// The Help menu's handlers: the interface language, the status texts, the developer menu, the
// voice notices in the debug log and the About boxes.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/About3.h"
#include "app/ShellHooks.h"
#include "app/about.h"
#include "app/main.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "i18n/messages/MessageTables.h"
#include "platform/OpenUrl.h"
#include "platform/qt/QtTranslations.h"
#include "tests/app/MainFormFixture.h"

namespace {

// Keeps the lines in arrival order, so a test can compare the whole log and also prove that
// nothing was written.
class RecordingLog : public IDebugLog {
 public:
  std::vector<std::wstring> lines;
  void Line(const std::wstring& text) override { lines.push_back(text); }
};

class MainHelpTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    auto log = std::make_unique<RecordingLog>();
    // The raw pointer is taken before the move, because the hook owns the log afterwards. It is
    // good only as long as the hook keeps this log.
    log_ = log.get();
    ShellHooks().debugLog = std::move(log);
    // The language is global state, not part of the form, so a test that changes it would
    // otherwise affect the tests after it.
    language_ = reru::GetLanguage();
  }
  void TearDown() override {
    reru::SetLanguage(language_);
    MainFormFixture::TearDown();
  }
  RecordingLog* log_ = nullptr;
  int language_ = 0;
};

TEST(SelectLanguage, TheSettingOrTheUsersLocaleChoosesTheInterfaceLanguage) {
  struct Case {
    // 0 leaves the choice to the locale, while 1 to 3 name a language one below the setting: 3
    // gives language 2 whatever the locale says.
    int langIndex;
    // Chinese needs one of four territories: zh_HK gives 2, but zh_MO and a bare zh fall to
    // English. An encoding after the territory does no harm, as zh_TW.UTF-8 shows.
    const char* locale;
    int language;  // 0 Japanese, 1 English, 2 Chinese
  } cases[] = {
      {0, "ja_JP", 0},  {0, "zh_TW", 2},   {0, "zh_CN", 2},   {0, "zh_HK", 2},
      {0, "zh_SG", 2},  {0, "zh_MO", 1},   {0, "ko_KR", 1},   {0, "en_US", 1},
      {0, "de_DE", 1},  {0, "C", 1},       {0, "", 1},        {0, "zh", 1},
      {0, "zh_TW.UTF-8", 2},               {0, "ja", 0},
      // The setting wins over the locale; a value a damaged file holds is Japanese.
      {1, "en_US", 0},  {2, "ja_JP", 1},   {3, "en_US", 2},   {4, "zh_TW", 0},
      {-1, "en_US", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TMainForm::LanguageFor(c.langIndex, c.locale), c.language)
        << c.langIndex << " " << c.locale;
  }
}

TEST_F(MainHelpTest, ChoosingAnotherLanguageTellsTheUserAndClosesWhileTheCheckedOneDoesNothing) {
  reru::SetLanguage(1);
  form_->Show();
  // The setting counts one above the language, so 2 is English and matches the language set above.
  // The English item is therefore the checked one, and its click must leave the form open without
  // a message.
  form_->FConfig.LangIndex = 2;
  form_->HelpLangEnglishItemClick(form_);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(form_->Visible());
  // A different choice stores 3, shows one message and closes the form. The running language is
  // left alone, which is why the message still comes in English.
  form_->HelpLangChineseItemClick(form_);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            L"In order to update the language setting, the program will be closed.  Please "
            L"restart the program after closing.");
  EXPECT_EQ(form_->FConfig.LangIndex, 3);
  EXPECT_FALSE(form_->Visible());
  // The language of this run stays as it was.
  EXPECT_EQ(reru::GetLanguage(), 1);
}

TEST_F(MainHelpTest, TheHelpMenuChecksTheLanguageAndOffersItOnlyWithoutADocument) {
  form_->Show();
  form_->FConfig.LangIndex = 3;
  TMenuItem* help = form_->FindMenuItem(L"HelpItem");
  ASSERT_NE(help, nullptr);
  // The item states are read after the menu's own handler has run, and it has to run again below
  // once a document window exists.
  form_->HelpItemClick(help);
  const wchar_t* const items[] = {L"HelpLangAutoItem", L"HelpLangJapaneseItem",
                                  L"HelpLangEnglishItem", L"HelpLangChineseItem"};
  for (int i = 0; i < 4; ++i) {
    TMenuItem* item = form_->FindMenuItem(items[i]);
    ASSERT_NE(item, nullptr) << i;
    // The names are listed in the order of the setting, with the automatic choice at 0, so the
    // index of the checked item equals LangIndex.
    EXPECT_EQ(item->Checked(), i == 3) << i;
    EXPECT_TRUE(item->Enabled()) << i;
  }
  form_->NewDocumentWindow(L"Untitled");
  Pump();
  form_->HelpItemClick(help);
  EXPECT_FALSE(form_->FindMenuItem(L"HelpLangChineseItem")->Enabled());
}

TEST_F(MainHelpTest, VoiceNoticesWriteToTheLogOnlyWhileVsIsOn) {
  form_->VoiceNotice(2);
  EXPECT_TRUE(log_->lines.empty());
  form_->HelpDevVSItemClick(form_);
  EXPECT_TRUE(form_->FConfig.VoiceNotices);
  // Switching on leaves exactly one line. The comparison covers the whole log, so a second line
  // for the notice sent beforehand would fail here.
  EXPECT_EQ(log_->lines, (std::vector<std::wstring>{L"V_LOGIN (-1)"}));
  // Mouse movements and stroke ends give no line.
  form_->VoiceNotice(1);
  form_->VoiceNotice(3);
  EXPECT_EQ(log_->lines.size(), 1u);
  form_->HelpDevVSItemClick(form_);
  EXPECT_FALSE(form_->FConfig.VoiceNotices);
  form_->VoiceNotice(2);
  // The count is taken after both the switch-off and another notice 2, so it shows that neither of
  // them writes a line.
  EXPECT_EQ(log_->lines.size(), 1u);
}

TEST_F(MainHelpTest, ViewModesSetTheDisplaySwitches) {
  reru::CMangaSystem& system = *ShellHooks().system;
  struct Step {
    // Pointers to the click handlers let one table drive the menu commands in a fixed order.
    void (TMainForm::*click)(TObject*);
    bool scrollCache, margin, tileCache;
  } steps[] = {
      {&TMainForm::HelpDevView2Click, false, false, false},
      {&TMainForm::HelpDevView0Click, true, true, false},
      {&TMainForm::HelpDevView1Click, true, false, false},
      // Mode 3 keeps the first two as mode 1 left them.
      {&TMainForm::HelpDevView3Click, true, false, true},
      {&TMainForm::HelpDevView1Click, true, false, false},
  };
  // The steps build on each other, since form and system are shared between them. Mode 3 gives
  // true, false, true only because mode 1 ran just before it, and the last row shows that mode 1
  // switches the tile cache off again.
  for (const Step& s : steps) {
    (form_->*s.click)(form_);
    EXPECT_EQ(system.ScrollCache(), s.scrollCache);
    EXPECT_EQ(system.LargeRenderBuffer(), s.margin);
    EXPECT_EQ(system.TileCache(), s.tileCache);
  }
  EXPECT_EQ(form_->FDevViewMode, 1);
}

TEST_F(MainHelpTest, StatusTextsAreSetOnlyWhenTheyChange) {
  form_->Show();
  Pump();
  QWidget* bar = form_->StatusBar->Widget();
  form_->SetStatusText(L"one");
  form_->SetStatusText2(L"two");
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"one");
  EXPECT_EQ(form_->StatusBar->Panel(1).Text, L"two");
  // Delivers the repaints the two new texts asked for before the counter is installed; otherwise
  // they would be counted against the repeated texts below.
  Pump();
  // A paint request shows as a pending update of the bar; the same text asks for none.
  int paints = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest) ++*n;
      // Returning false lets the event go on to the bar, so counting does not change how it
      // paints.
      return false;
    }
  } counter(&paints);
  bar->installEventFilter(&counter);
  form_->SetStatusText(L"one");
  form_->SetStatusText2(L"two");
  Pump();
  EXPECT_EQ(paints, 0);
  form_->ClearStatusText();
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, L"");
  EXPECT_EQ(form_->StatusBar->Panel(1).Text, L"");
  bar->removeEventFilter(&counter);
}

// A template because the two boxes are separate types that merely share member names. A renamed
// member in either one stops the test from compiling.
template <class Box>
void ExpectAboutLayout(Box& box, int width, int height, int pictureWidth, int pictureHeight) {
  EXPECT_EQ(box.ClientWidth(), width);
  EXPECT_EQ(box.ClientHeight(), height);
  EXPECT_TRUE(box.Image1->HasPicture());
  EXPECT_EQ(box.Image1->Width(), pictureWidth);
  EXPECT_EQ(box.Image1->Height(), pictureHeight);
  EXPECT_EQ(box.StatusBar->SimpleText(), L"ver. 1.8.61");
  EXPECT_EQ(box.BitBtn1->ModalResult, mrOk);
  // Only the presence of an address is checked here; its exact text is compared where the click
  // hands it to the opener.
  EXPECT_FALSE(box.LabelURL->Caption().empty());
}

TEST_F(MainHelpTest, TheAboutBoxesShowOurPictureTheAddressAndTheVersion) {
  auto* about = NewForm<TAboutBox>(form_);
  auto* wide = NewForm<TAboutBox3>(form_);
  about->Show();
  wide->Show();
  Pump();
  ExpectAboutLayout(*about, 309, 268, 300, 200);
  ExpectAboutLayout(*wide, 558, 369, 550, 309);
  // The link opens its own caption; a failed launch is not reported.
  std::vector<std::string> opened;
  // Replaces the real launch with a recorder that reports failure, so the test opens no browser
  // and can check that a failed launch shows no message.
  plat::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return false;
  });
  about->LabelURLClick(about->LabelURL);
  wide->LabelURLClick(wide->LabelURL);
  // The recorder refers to a local vector, so it must be taken out before this test returns.
  plat::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://tovrin.example/", "https://tovrin.example/"}));
  EXPECT_TRUE(messages_.empty());
  // The wide box takes the main window's caption when shown.
  TMainForm* main = nullptr;
  App()->CreateForm(main);
  // The caption is checked only if the new form really became the application's main form, since
  // another form may already hold that place.
  if (App()->MainForm() == main) {
    main->SetCaption(L"tovrin+ test");
    // The box was first shown before this caption existed, so its show handler is run again to
    // pick the caption up.
    wide->FormShow(wide);
    EXPECT_EQ(wide->Caption(), L"tovrin+ test");
  }
  TObject::Free(about);
  TObject::Free(wide);
  TObject::Free(main);
}

TEST_F(MainHelpTest, TheVersionCommandShowsTheAboutBoxModally) {
  bool shown = false;
  // Must be queued before the command, which does not return until the box is closed. The timer
  // fires inside the box's own event loop, and closing the box there lets the test go on.
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == "About") {
        shown = true;
        w->close();
      }
    }
  });
  form_->ActionHelpVersionExecute(form_);
  // This also proves the box is modal: a command that returned at once would get here before the
  // 50 ms had passed, with the flag still false.
  EXPECT_TRUE(shown);
}

// What the toolkit's own dialogs say: the file dialog's labels and its Open and Save buttons, a
// folder picker's label and a question's buttons.
struct ToolkitTexts {
  // The expected texts below fill these fields by position, so a field added or moved here means
  // changing those rows too.
  QString lookIn, fileName, fileType, open, save, cancel, folder, yes, no, questionCancel;
};

// Builds new dialogs on each call, so the texts come from the translations installed at that
// moment and not from widgets made under an earlier language.
ToolkitTexts ToolkitTextsNow() {
  ToolkitTexts texts;
  QFileDialog files;
  // A native dialog has no Qt child widgets to look up, so Qt's own dialog is forced.
  files.setOption(QFileDialog::DontUseNativeDialog);
  auto label = [](const QFileDialog& dialog, const char* name) {
    const auto* l = dialog.findChild<QLabel*>(name);
    // A label that is not found gives an empty text, which then fails the comparison instead of
    // crashing the test.
    return l != nullptr ? l->text() : QString();
  };
  texts.lookIn = label(files, "lookInLabel");
  texts.fileName = label(files, "fileNameLabel");
  texts.fileType = label(files, "fileTypeLabel");
  if (auto* box = files.findChild<QDialogButtonBox*>("buttonBox")) {
    // The accept mode decides whether the box holds an Open or a Save button, so each is read
    // right after its mode is set.
    files.setAcceptMode(QFileDialog::AcceptOpen);
    if (QAbstractButton* b = box->button(QDialogButtonBox::Open)) texts.open = b->text();
    if (QAbstractButton* b = box->button(QDialogButtonBox::Cancel)) texts.cancel = b->text();
    files.setAcceptMode(QFileDialog::AcceptSave);
    if (QAbstractButton* b = box->button(QDialogButtonBox::Save)) texts.save = b->text();
  }
  QFileDialog folders;
  folders.setOption(QFileDialog::DontUseNativeDialog);
  // In directory mode the file name label carries the folder wording, so the same label name is
  // read again from this second dialog.
  folders.setFileMode(QFileDialog::Directory);
  texts.folder = label(folders, "fileNameLabel");
  QMessageBox question;
  question.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  texts.yes = question.button(QMessageBox::Yes)->text();
  texts.no = question.button(QMessageBox::No)->text();
  texts.questionCancel = question.button(QMessageBox::Cancel)->text();
  return texts;
}

// The language chosen at start-up reaches the toolkit's dialogs, whatever the desktop's language:
// Japanese and Chinese bring the toolkit's translations, and choosing English afterwards gives
// back its own texts unchanged.
TEST_F(MainHelpTest, TheToolkitsOwnDialogsSpeakTheChosenInterfaceLanguage) {
  const QString folder = QString::fromStdString(plat::ToolkitTranslationsFolder());
  // The set-up installs the toolkit's translations: a missing one fails rather than skips, as a
  // skip would pass.
  for (const char* file : {"qtbase_ja.qm", "qtbase_zh_CN.qm"}) {
    ASSERT_TRUE(QFile::exists(folder + "/" + file))
        << "The toolkit's translation " << (folder + "/" + file).toStdString()
        << " is missing: install Debian's qt6-translations-l10n (tools/setup-debian.sh does)";
  }
  struct Guard {
    // A destructor also runs when an assertion leaves the test early, so the translations loaded
    // here do not reach later tests.
    ~Guard() { plat::LoadToolkitTranslations(""); }
  } englishAfterwards;
  form_->FConfig.LangIndex = 2;
  // Reads the setting, so LangIndex has to be assigned first, here and in the loop.
  form_->SelectLanguage();
  const ToolkitTexts english = ToolkitTextsNow();
  // These two literals pin the baseline to real English. Without them the last row would only
  // compare the toolkit with its own earlier answer.
  EXPECT_EQ(english.lookIn, "Look in:");
  EXPECT_EQ(english.yes, "&Yes");

  struct Case {
    int langIndex;
    ToolkitTexts texts;
  } cases[] = {
      {1, {"アドレス:", "ファイル名(&N):", "ファイルの種類:", "開く(&O)", "保存(&S)", "キャンセル",
           "ディレクトリ:", "はい(&Y)", "いいえ(&N)", "キャンセル"}},
      {3, {"查找范围：", "文件名称(&N)：", "文件类型：", "打开(&O)", "保存(&S)", "取消", "目录：",
           "是(&Y)", "否(&N)", "取消"}},
      // Back to English: nothing of the earlier language stays.
      {2, english},
  };
  // The order matters: English comes last, after both translations have been loaded, to show that
  // they are removed again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.langIndex);
    form_->FConfig.LangIndex = c.langIndex;
    form_->SelectLanguage();
    const ToolkitTexts now = ToolkitTextsNow();
    // Pairs the fields by hand, so a field added to ToolkitTexts stays unchecked until it is
    // listed here.
    const std::pair<QString, QString> pairs[] = {
        {now.lookIn, c.texts.lookIn}, {now.fileName, c.texts.fileName}, {now.fileType, c.texts.fileType},
        {now.open, c.texts.open},     {now.save, c.texts.save},         {now.cancel, c.texts.cancel},
        {now.folder, c.texts.folder}, {now.yes, c.texts.yes},           {now.no, c.texts.no},
        {now.questionCancel, c.texts.questionCancel},
    };
    // Compared as std::string so that a failure prints readable text.
    for (const auto& [seen, expected] : pairs) EXPECT_EQ(seen.toStdString(), expected.toStdString());
  }
}

}  // namespace
