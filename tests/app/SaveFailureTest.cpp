// What a failed save says: which file, and why the system refused it, in each language, on every
// way a document is saved (File Save, Save As, the close question) and in every format; and that
// the failure loses nothing: the earlier file stays whole, the document open, named and modified.
// The system's refusals are made at the file layer, so that they hold where the tests run as root.

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "i18n/messages/SaveFailure.h"
#include "foundation/TextConvert.h"
#include "foundation/WriteError.h"
#include "forms/Dialogs.h"
#include "tests/app/ChildFixture.h"
#include "tests/foundation/ScopedLanguage.h"
#include "tests/foundation/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using reru::TWriteStep;
using Bytes = std::vector<char>;
using Texts = std::array<std::wstring, 3>;  // Japanese, English, Chinese

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A refusal of the system, at the step of a write where it comes, and the reason the user reads.
struct Refusal {
  const char* name;
  TWriteStep step;
  int code;
  Texts reason;
};

const Refusal kFullDisk = {"full disk", TWriteStep::kWrite, ENOSPC,
                           {L"ディスクの空き容量が不足しています", L"There is not enough free space on the disk",
                            L"磁盘空间不足"}};

const Texts kNoPermission = {L"このファイルまたはフォルダに書き込む権限がありません",
                             L"You do not have permission to write to this file or its folder",
                             L"没有写入此文件或其文件夹的权限"};

const Refusal kRefusals[] = {
    kFullDisk,
    {"protected folder", TWriteStep::kCreate, EACCES, kNoPermission},
    {"replace not allowed", TWriteStep::kReplace, EPERM, kNoPermission},
    {"read-only file", TWriteStep::kTarget, EACCES,
     {L"ファイルが読み取り専用になっています", L"The file is read-only", L"文件为只读"}},
    {"read-only disk", TWriteStep::kCreate, EROFS,
     {L"ディスクが書き込み禁止 (読み取り専用) になっています", L"The disk is write-protected (read-only)",
      L"磁盘禁止写入(只读)"}},
    {"missing folder", TWriteStep::kCreate, ENOENT,
     {L"保存先のフォルダが存在しません", L"The folder to save in does not exist", L"保存位置的文件夹不存在"}},
    {"disk error", TWriteStep::kWrite, EIO,
     {L"システムがエラーを報告しました (EIO: Input/output error)",
      L"The system reported an error (EIO: Input/output error)", L"系统报告了错误(EIO: Input/output error)"}},
};

class SaveFailure : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    form_->FSettingsFolder = dir_.W("settings/");
    fs::create_directories(dir_.P("settings"));
  }
  void TearDown() override {
    reru::InstallWriteFault({});
    SetFileDialogScript({});
    ChildFixture::TearDown();
  }
  // Every Save-As dialog from now on answers with this name in the test folder.
  void AnswerDialogs(const std::string& name) {
    const std::wstring path = dir_.W(name);
    SetFileDialogScript([path](TFileDialogRequest& request) {
      request.Files = {path};
      return true;
    });
  }
  // Every write of a file whose name begins with `name` (its parts and pack too) is refused.
  void Refuse(const std::string& name, const Refusal& r) {
    const std::string prefix = reru::WideToUtf8(dir_.W(name));
    reru::InstallWriteFault([prefix, r](const std::string& target, TWriteStep step) {
      return step == r.step && target.rfind(prefix, 0) == 0 ? r.code : 0;
    });
  }
  // A window whose one-layer document was saved as `name` and was drawn on since.
  TMDIChild* SavedAndChanged(const std::string& name) {
    TMDIChild* child = OpenDocument(120, 80);
    child->SetReady(true);
    reru::CMangaEngine& engine = *child->Document();
    engine.GetLayer(0)->GetTile32().Fill(0xFFFFFFFFu);
    AnswerDialogs(name);
    bool cancelled = false;
    EXPECT_TRUE(child->SaveAs(cancelled)) << name;
    for (int x = 10; x < 60; ++x) engine.GetLayer(0)->GetTile32().SetPixel(x, 30, 0xFF102030u);
    engine.GetLayer(0)->Update();
    engine.MarkModified();
    return child;
  }

  tvtest::TempFolder dir_;
};

TEST_F(SaveFailure, EveryWayOfSavingNamesTheFileAndTheSystemsReasonInEachLanguage) {
  TMDIChild* child = SavedAndChanged("page.tvp");
  reru::CMangaEngine& engine = *child->Document();
  const std::wstring path = dir_.W("page.tvp");
  const Bytes old = ReadBytes(dir_.P("page.tvp"));
  ASSERT_FALSE(old.empty());

  // The first line each way of saving has had, and the advice after it that stays.
  const Texts fileSaveHead = {L"ファイルの保存に失敗しました", L"Failed to save the file", L"未能保存文件"};
  const Texts fileSaveAdvice = {L"\n\n(別名で保存できる可能性があります)", L"", L"\n\n(可尝试用另存为)"};
  // Save As knew no reason and guessed at some; the reason takes the guesses' place.
  const Texts saveAsHead = {L"保存に失敗しました", L"Failed to save.", L"未能保存"};
  const Texts closeQuestion = {L"閉じる前に保存しますか？", L"Save before closing?", L"要在关闭之前保存吗?"};

  for (int language = 0; language < 3; ++language) {
    const tvtest::ScopedLanguage scoped(language);
    for (const Refusal& r : kRefusals) {
      const std::string at = std::string(r.name) + ", language " + std::to_string(language);
      Refuse("page.tvp", r);
      const std::wstring fileSave = fileSaveHead[language] + L"\n\n" + path + L"\n" + r.reason[language] +
                                    fileSaveAdvice[language];

      messages_.clear();
      form_->ActionFileSaveExecute(nullptr);
      EXPECT_EQ(messages_, std::vector<std::wstring>{fileSave}) << "File Save, " << at;

      messages_.clear();
      bool cancelled = true;
      EXPECT_FALSE(child->SaveAs(cancelled)) << at;
      EXPECT_FALSE(cancelled) << at;
      EXPECT_EQ(messages_, std::vector<std::wstring>{saveAsHead[language] + L"\n\n" + path + L"\n" +
                                                     r.reason[language]})
          << "Save As, " << at;

      // Yes to the close question: the save fails, says why, and the window stays.
      messages_.clear();
      child->SetAskOnClose(true);
      answer_ = plat::kMsgYes;
      child->Close();
      Pump();
      answer_ = plat::kMsgOk;
      ASSERT_EQ(form_->MDIChildCount(), 1) << at;
      ASSERT_EQ(messages_.size(), 2u) << at;
      EXPECT_EQ(messages_[0], closeQuestion[language] + L"\n\n" + path) << at;
      EXPECT_EQ(messages_[1], fileSave) << "close question, " << at;

      // Nothing of the work or of the earlier file is lost.
      EXPECT_EQ(ReadBytes(dir_.P("page.tvp")), old) << at;
      EXPECT_EQ(engine.GetName(), path) << at;
      EXPECT_TRUE(engine.IsModified()) << at;
      EXPECT_EQ(engine.GetLayer(0)->GetTile32().GetPixel(20, 30), 0xFF102030u) << at;
      std::vector<std::string> files;
      for (const auto& entry : fs::directory_iterator(dir_.P())) files.push_back(entry.path().filename().string());
      EXPECT_EQ(files.size(), 2u) << at << ": only the earlier file and the settings folder";
    }
  }

  // Once the system lets it, the same command saves.
  reru::InstallWriteFault({});
  messages_.clear();
  form_->ActionFileSaveExecute(nullptr);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(engine.IsModified());
  EXPECT_NE(ReadBytes(dir_.P("page.tvp")), old);
}

TEST_F(SaveFailure, EveryFormatCarriesTheReasonThroughItsWriter) {
  const tvtest::ScopedLanguage english(1);
  for (const char* ext : {"tvp", "tvr", "psd", "png", "bmp", "jpg", "tif"}) {
    const std::string name = std::string("doc.") + ext;
    TMDIChild* child = SavedAndChanged(name);
    const Bytes old = ReadBytes(dir_.P(name));
    ASSERT_FALSE(old.empty()) << name;
    Refuse(name, kFullDisk);
    messages_.clear();
    bool cancelled = true;
    EXPECT_FALSE(child->SaveAs(cancelled)) << name;
    EXPECT_FALSE(cancelled) << name;
    // The pack of a .tvr description is written first, and is the file refused.
    const std::string named = std::string(ext) == "tvr" ? "doc.tvrbin" : name;
    EXPECT_EQ(messages_, std::vector<std::wstring>{L"Failed to save.\n\n" + dir_.W(named) +
                                                   L"\nThere is not enough free space on the disk"})
        << name;
    EXPECT_EQ(ReadBytes(dir_.P(name)), old) << name;
    EXPECT_TRUE(child->Document()->IsModified()) << name;
    reru::InstallWriteFault({});
    TObject::Free(child);
    Pump();
  }
}

TEST_F(SaveFailure, ARefusedPackBesideItsDescriptionIsTheFileNamed) {
  const tvtest::ScopedLanguage english(1);
  TMDIChild* child = SavedAndChanged("doc.tvr");
  const Bytes xml = ReadBytes(dir_.P("doc.tvr"));
  const Bytes pack = ReadBytes(dir_.P("doc.tvrbin"));
  Refuse("doc.tvrbin", {"read-only pack", TWriteStep::kTarget, EACCES, {}});
  messages_.clear();
  form_->ActionFileSaveExecute(nullptr);
  EXPECT_EQ(messages_, std::vector<std::wstring>{L"Failed to save the file\n\n" + dir_.W("doc.tvrbin") +
                                                 L"\nThe file is read-only"});
  EXPECT_EQ(ReadBytes(dir_.P("doc.tvr")), xml);
  EXPECT_EQ(ReadBytes(dir_.P("doc.tvrbin")), pack);
  EXPECT_TRUE(child->Document()->IsModified());
}

TEST(SaveFailureText, GuessesGiveWayToAKnownReasonAndStayWithoutOne) {
  const reru::TWriteError full{ENOSPC, false, "/w/a.tvp"};
  const reru::TWriteError none{};
  struct Case {
    int language;
    std::wstring message;
    const reru::TWriteError* error;
    savefailure::TAdvice advice;
    std::wstring text;
  };
  const Case cases[] = {
      // The backup's guesses, Chinese: the lead-in to the list goes with the list.
      {2, L"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入", &full, savefailure::TAdvice::kOnlyWithoutReason,
       L"未能备份\n\n/w/a.tvp\n磁盘空间不足"},
      {2, L"未能备份，可能是\n\n- 磁盘空间不足\n- 磁盘禁止写入", &none, savefailure::TAdvice::kOnlyWithoutReason,
       L"未能备份，可能是\n\n/w/a.tvp\n\n- 磁盘空间不足\n- 磁盘禁止写入"},
      // Without a reason the file alone is added; advice stays where it is kept.
      {1, L"Failed to save the file", &none, savefailure::TAdvice::kKeep, L"Failed to save the file\n\n/w/a.tvp"},
      {0, L"失敗\n\n(別名)", &full, savefailure::TAdvice::kKeep, L"失敗\n\n/w/a.tvp\nディスクの空き容量が不足しています\n\n(別名)"},
  };
  for (const Case& c : cases) {
    const tvtest::ScopedLanguage scoped(c.language);
    EXPECT_EQ(savefailure::Text(c.message, L"/w/a.tvp", *c.error, c.advice), c.text) << reru::WideToUtf8(c.text);
  }
}

}  // namespace
