#pragma once
// TMainForm: the multiple-document frame of the program.

#include <cstdint>
#include <vector>

#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "platform/forms/Application.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menus.h"

class TMDIChild;

class TMainForm : public TForm, public reru::TFormMessages<MainMessageText> {
 public:
  explicit TMainForm(TComponent* Owner);
  ~TMainForm() override;

  TStatusBar* StatusBar;
  TMainMenu* MainMenu;
  TMenuItem* FileMenu;
  TMenuItem* FileNewItem;
  TMenuItem* FileExitItem;
  TMenuItem* WindowMenu;
  TMenuItem* WindowCascadeItem;
  TMenuItem* WindowTileItem;

  // The longest handed-over path, in UTF-16 units: the receive buffer holds 260 with the
  // terminating zero.
  static constexpr std::size_t kReceiveBufferUnits = 260;

  // A message from a second start: an empty body only brings this window to the front; a
  // path is opened first. Returns whether the message was accepted.
  bool HandOver(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Opens the path a second start handed over. Ignores other tags; refuses a body that does
  // not fit the receive buffer with its terminator, or that is not whole UTF-16 units.
  bool CopyDataOpen(std::uint32_t tag, const std::vector<std::uint8_t>& body);
  // Files dropped on the frame, opened one after another in the order given.
  void DropFiles(TObject* Sender, const std::vector<UnicodeString>& Files, TPoint At);
  // Opens a file by path; reports every failure in a message box and returns whether a
  // document was opened.
  bool OpenFile(const UnicodeString& path, bool addToRecent);

  // A new, empty document window, which becomes the active one.
  TMDIChild* NewDocumentWindow(const UnicodeString& caption);
  TMDIChild* ActiveChild() const;

 private:
  void FormClose(TObject* Sender, TCloseAction& Action);
};

extern TMainForm* MainForm;
