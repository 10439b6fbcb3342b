#include "app/main.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstring>

#include "app/TestLog.h"
#include "app/childwin.h"
#include "platform/MessageBox.h"
#include "app/EntryPoint.h"

TMainForm* MainForm = nullptr;

namespace {

// The main window's message texts used here, until the translated tables arrive.
const wchar_t* const kFileDoesNotExist = L"File does not exist";
const wchar_t* const kFailedToRead = L"Failed to read the file";

std::string Utf8(const UnicodeString& s) { return QString::fromStdWString(s).toStdString(); }

int Message(const UnicodeString& text, plat::MsgIcon icon, plat::MsgButtons buttons) {
  return plat::MessageBox(text, Application != nullptr ? Application->Title() : L"", icon,
                          buttons);
}

}  // namespace

TMainForm::TMainForm(TComponent* Owner) : TForm(Owner, fsMDIForm) {
  MainForm = this;
  Name = L"MainForm";
  // The bitness tells which build is running; this one has 64-bit pointers.
  SetCaption(std::wstring(L"tovrin+") + (sizeof(void*) == 8 ? L" (64bit)" : L" (32bit)"));
  SetBounds(0, 0, 1024, 720);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->AddPanel(250);
  StatusBar->AddPanel(200);

  MainMenu = new TMainMenu(this);
  FileMenu = new TMenuItem(this);
  FileMenu->SetCaption(L"&File");
  FileNewItem = new TMenuItem(this);
  FileNewItem->SetCaption(L"&New");
  FileNewItem->SetShortCut(ShortCut('N', TShiftState(ssCtrl)));
  FileNewItem->OnClick = [this](TObject*) { NewDocumentWindow(L""); };
  FileExitItem = new TMenuItem(this);
  FileExitItem->SetCaption(L"E&xit");
  FileExitItem->OnClick = [this](TObject*) { Close(); };
  FileMenu->Add(FileNewItem);
  FileMenu->Add(FileExitItem);
  WindowMenu = new TMenuItem(this);
  WindowMenu->SetCaption(L"&Window");
  WindowCascadeItem = new TMenuItem(this);
  WindowCascadeItem->SetCaption(L"&Cascade");
  WindowCascadeItem->OnClick = [this](TObject*) { Cascade(); };
  WindowTileItem = new TMenuItem(this);
  WindowTileItem->SetCaption(L"&Tile");
  WindowTileItem->OnClick = [this](TObject*) { Tile(); };
  WindowMenu->Add(WindowCascadeItem);
  WindowMenu->Add(WindowTileItem);
  MainMenu->Items()->Add(FileMenu);
  MainMenu->Items()->Add(WindowMenu);
  SetMenu(MainMenu);

  SetAcceptFiles(true);
  OnDropFiles = [this](TObject* s, const std::vector<UnicodeString>& f, TPoint p) {
    DropFiles(s, f, p);
  };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
  // A document window still maximised would come back maximised at the next start.
  if (TMDIChild* child = ActiveChild(); child != nullptr && child->WindowState() == wsMaximized) {
    child->SetWindowState(wsNormal);
  }
}

bool TMainForm::HandOverFits(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (tag != kHandOverTag) return false;
  // The path must leave room for the terminating zero; longer or torn messages are refused
  // whole rather than cut into a different path.
  if (body.size() % 2 != 0 || body.size() > (kReceiveBufferUnits - 1) * 2) {
    TestLog("refused " + std::to_string(body.size()) + " bytes");
    return false;
  }
  return true;
}

bool TMainForm::HandOver(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (!HandOverFits(tag, body)) return false;
  // The running instance comes to the front whether or not there is anything to open.
  if (Application != nullptr) Application->BringToFront();
  // The open runs once the sender has its answer: it may ask the user, and the second start
  // must not wait on that.
  if (!body.empty()) {
    QTimer::singleShot(0, Window(), [this, tag, body] { CopyDataOpen(tag, body); });
  }
  return true;
}

bool TMainForm::CopyDataOpen(std::uint32_t tag, const std::vector<std::uint8_t>& body) {
  if (!HandOverFits(tag, body)) return false;
  std::array<char16_t, kReceiveBufferUnits> buffer{};
  for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
    buffer[i / 2] = static_cast<char16_t>(body[i] | (body[i + 1] << 8));
  }
  const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
  const QString text = QString::fromUtf16(buffer.data(), end - buffer.begin());
  const UnicodeString path = text.toStdWString();
  TestLog("handover " + Utf8(path));
  OpenFile(path, true);
  return true;
}

void TMainForm::DropFiles(TObject*, const std::vector<UnicodeString>& Files, TPoint) {
  for (const UnicodeString& file : Files) OpenFile(file, true);
}

bool TMainForm::OpenFile(const UnicodeString& path, bool /*addToRecent*/) {
  // Folders pass this test too, as a directory search on the name would.
  if (!QFileInfo::exists(QString::fromStdWString(path))) {
    Message(path + L"\n\n" + kFileDoesNotExist, plat::MsgIcon::Warning, plat::MsgButtons::Ok);
    return false;
  }
  // No picture or document reader is part of the program yet, so nothing can be read.
  Message(std::wstring(kFailedToRead) + L"\n\n" + path, plat::MsgIcon::Warning,
          plat::MsgButtons::Ok);
  return false;
}

TMDIChild* TMainForm::NewDocumentWindow(const UnicodeString& caption) {
  auto* child = NewForm<TMDIChild>(Application != nullptr ? static_cast<TComponent*>(Application)
                                                           : static_cast<TComponent*>(this));
  child->SetCaption(caption);
  PlaceNewDocumentWindow(child);
  return child;
}

void TMainForm::PlaceNewDocumentWindow(TMDIChild* child) {
  // New windows cascade in three steps from the top left and then start over, so each one
  // begins inside the visible workspace; one larger than the workspace is cut to fit.
  const int n = MDIChildCount();
  const int offset = MDICascadeStep() * ((std::max(n, 1) - 1) % 3);
  const TRect area = MDIClientArea();
  int width = child->Width();
  int height = child->Height();
  if (area.Width() > 0 && area.Height() > 0) {
    width = std::max(std::min(width, area.Width() - offset), std::min(width, 200));
    height = std::max(std::min(height, area.Height() - offset), std::min(height, 200));
  }
  child->SetBounds(offset, offset, width, height);
}

TMDIChild* TMainForm::ActiveChild() const { return dynamic_cast<TMDIChild*>(ActiveMDIChild()); }
