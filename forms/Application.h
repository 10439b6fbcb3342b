#pragma once
// TApplication: the application object with its main form and message loop. One exists at a
// time and is reached through the global `Application`.

#include "forms/Form.h"

class TScreen;

class TApplication : public TComponent {
 public:
  // Creates the toolkit's application object unless one exists already (tests make their own).
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void Initialize() {}
  UnicodeString Title() const { return title_; }
  void SetTitle(const UnicodeString& title);

  // Creates a form owned by the application; the first one becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (mainForm_ == nullptr) mainForm_ = reference;
    reference->AfterConstruction();
  }
  TForm* MainForm() const { return mainForm_; }
  bool ShowMainForm = true;

  // Shows the main form and runs the message loop until Terminate (closing the main form
  // terminates). Returns at once when Terminate came first.
  void Run();
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Brings the main form to the front, restoring it when it is minimised.
  void BringToFront();

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;

  // Called by forms.
  void FormDestroying(TForm* form);
  void MainWindowStateChanged(bool wasMinimized, bool isMinimized);

 private:
  struct Impl;
  Impl* impl_;
  UnicodeString title_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

extern TApplication* Application;
