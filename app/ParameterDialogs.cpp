/*
 * Puts the program's parameter windows behind the command, menu, save and frame hooks. Each of the
 * four classes owns the service object that was installed before it and forwards to it whatever it
 * has no window for. Where there is a window, the request is loaded into a global form, the form
 * is shown, and results are taken over only when the user accepts. The form pointers are tested at
 * each call, so the wrappers may be installed before the forms are created.
 * InstallParameterDialogs does the wiring, registers the form creators and supplies the profile
 * lists for the new image dialog.
 */
#include "app/ParameterDialogs.h"

#include <memory>
#include <utility>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/MenuHooks.h"
#include "app/SaveHooks.h"
#include "app/ShellHooks.h"
#include "document/MangaEngine.h"
#include "foundation/TextConvert.h"
#include "panels/brush/BgColorWin.h"
#include "panels/brush/ColorManagementWin.h"
#include "panels/brush/NameWin.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/CanvasSizeWin.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/EnvWin.h"
#include "panels/tools/ExportWin.h"
#include "panels/tools/MoveWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "panels/tools/RotWin.h"
#include "panels/tools/SelectBorderWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/SelectModeWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ZoomWin.h"
#include "project/NewWin.h"
#include "forms/Application.h"

namespace {

// The engine of the active document when it is the one a request names; the canvas dialog
// renders it, which the request's read-only view does not allow.
reru::CMangaEngine* ActiveEngine(const reru::CMangaEngine* named) {
  reru::CMangaEngine* active = ToolWindowHost().Document();
  // The pointers are compared, not the contents: a request that names a document other than the
  // active one gives null, and CanvasSize then forwards it.
  return active != nullptr && active == named ? active : nullptr;
}

class TParameterCommandDialogs : public ICommandDialogs {
 public:
  explicit TParameterCommandDialogs(std::unique_ptr<ICommandDialogs> next) : next_(std::move(next)) {}

  bool ImageSize(TImageSizeRequest& r) override {
    TFormCanvasReso* form = FormCanvasReso;
    // Without a document there is nothing to prepare the form with, so that case is forwarded just
    // like a missing form.
    if (form == nullptr || r.document == nullptr) return Next().ImageSize(r);
    form->PrepareDocument(*r.document, r.caption, r.width, r.height, r.dpiText);
    form->EditDpi->SetEnabled(r.dpiEnabled);
    // Leaving here on cancel keeps the result sizes and dpiText as the caller filled them.
    if (form->ShowModal() != mrOk) return false;
    r.resultWidth = form->ResultWidth();
    r.resultHeight = form->ResultHeight();
    r.dpiText = std::to_wstring(form->Resolution());
    return true;
  }

  // Lends the active engine to the form for the length of the dialog. It is handed over before the
  // thumbnail is prepared and drawn, and taken back whether the user accepts or cancels, so the
  // form keeps no pointer to a document that may be closed later.
  bool CanvasSize(TCanvasSizeRequest& r) override {
    TFormCanvasSize* form = FormCanvasSize;
    reru::CMangaEngine* engine = ActiveEngine(r.document);
    if (form == nullptr || engine == nullptr) return Next().CanvasSize(r);
    form->engine = engine;
    // An empty caption leaves the title the form already has.
    if (!r.caption.empty()) form->SetCaption(r.caption);
    // A dpi of zero or less counts as not given, and the form's own value steps in: with the form
    // at 350, a request of 0 opens at 350 while a request of 600 stays 600.
    const int dpi = r.dpi > 0 ? r.dpi : form->Dpi();
    form->sizeEdit.Set(CUnitSizeEdit::kPixel, CUnitSizeEdit::kPixel, r.width, r.height, dpi);
    form->PrepareThumbnail();
    form->Draw();
    const bool ok = form->ShowModal() == mrOk;
    // No early return on cancel here, because the engine pointer still has to be cleared below.
    if (ok) {
      r.resultWidth = form->ResultWidth();
      r.resultHeight = form->ResultHeight();
      r.anchor = form->anchor;
      r.crop = form->CheckBoxCrop->Checked();
    }
    form->engine = nullptr;
    return ok;
  }

  bool RotateAngle(TRotateRequest& r) override {
    TFormRot* form = FormRot;
    if (form == nullptr) return Next().RotateAngle(r);
    form->Prepare(r.preview);
    // Text and number travel as a pair in both directions, so the caller gets back what stands in
    // the edit field as well as the angle itself.
    form->EditDeg->SetText(r.angleText);
    form->angle = r.angle;
    if (form->ShowModal() != mrOk) return false;
    r.angle = form->angle;
    r.angleText = form->EditDeg->Text();
    r.highQuality = form->CheckBoxAA->Checked();
    return true;
  }

  // The pixel count and the round flag are not passed in; the form opens with the values it
  // already holds, and both fields are written only after OK.
  bool SelectExtend(TSelectExtendRequest& r) override {
    TFormSelectExtend* form = FormSelectExtend;
    if (form == nullptr) return Next().SelectExtend(r);
    if (!r.caption.empty()) form->SetCaption(r.caption);
    form->CheckBoxRound->SetEnabled(r.roundEnabled);
    form->UpdateMm();
    if (form->ShowModal() != mrOk) return false;
    r.pixels = form->Pixels();
    // The box may still be ticked while it is disabled, so the tick counts only if rounding was
    // offered: roundEnabled false with a ticked box gives false.
    r.round = r.roundEnabled && form->CheckBoxRound->Checked();
    return true;
  }

  bool SelectBorder(TSelectBorderRequest& r) override {
    TFormSelectBorder* form = FormSelectBorder;
    if (form == nullptr) return Next().SelectBorder(r);
    if (!r.caption.empty()) form->SetCaption(r.caption);
    form->UpdateMm();
    if (form->ShowModal() != mrOk) return false;
    // A negative index means nothing is selected and is reported as 2; an index of 0 or more
    // passes unchanged.
    r.position = form->ComboBox->ItemIndex() < 0 ? 2 : form->ComboBox->ItemIndex();
    r.pixels = form->Pixels();
    r.round = form->CheckBoxRound->Checked();
    return true;
  }

  bool RasterizeOptions(TRasterizeRequest& r) override {
    TFormRasterizeOption* form = FormRasterizeOption;
    if (form == nullptr) return Next().RasterizeOptions(r);
    // Comes before the request's values are written, so that those have the last word on what the
    // dialog shows.
    form->BeginUse(TRasterizeUse::kDocument);
    form->ComboBoxBpp->SetEnabled(r.bppEnabled);
    form->LabelDepth->SetEnabled(r.bppEnabled);
    form->ComboBoxBpp->SetItemIndex(r.bppIndex);
    form->CheckBoxColor->SetEnabled(r.colorEnabled);
    form->CheckBoxColor->SetChecked(r.color);
    form->CheckBoxHalftone->SetEnabled(r.halftoneEnabled);
    form->CheckBoxHalftone->SetChecked(r.halftone);
    const bool ok = form->ShowModal() == mrOk;
    // The sizes are remembered whichever way the dialog closed.
    form->SaveSizes();
    if (!ok) return false;
    // Unlike the sizes, the choices are kept only after OK.
    form->KeepChoices();
    r.bppIndex = form->ComboBoxBpp->ItemIndex() < 0 ? 0 : form->ComboBoxBpp->ItemIndex();
    // The caller's enable flags limit the answer. With colorEnabled false and color true on entry,
    // the dialog shows a ticked but disabled box, and color still comes back false; halftone
    // follows the same rule.
    r.color = r.colorEnabled && form->CheckBoxColor->Checked();
    r.halftone = r.halftoneEnabled && form->CheckBoxHalftone->Checked();
    r.resize = form->CheckBoxResize->Checked();
    // Width and height go back as typed; nothing here parses them or checks their range, so that
    // is left to the caller.
    r.widthText = form->EditWidth->Text();
    r.heightText = form->EditHeight->Text();
    return true;
  }

  bool Environment(TEnvironmentRequest& r) override {
    TFormEnv* form = FormEnv;
    if (form == nullptr) return Next().Environment(r);
    LoadEnvironment(*form, r);
    if (form->ShowModal() != mrOk) return false;
    StoreEnvironment(*form, r);
    return true;
  }

  // No window here serves these four requests. They are still overridden, because without that the
  // base class would answer and the wrapped object would be skipped.
  bool PreparePrint(TPrintRequest& r) override { return Next().PreparePrint(r); }
  bool PrintOptions(TPrintRequest& r) override { return Next().PrintOptions(r); }
  bool Shortcuts(CTovrinShortcut& table) override { return Next().Shortcuts(table); }
  bool NewProject(TNewProjectRequest& r) override { return Next().NewProject(r); }

 private:
  // Gives the wrapped object or, if there was none, the plain base object held by value, so
  // forwarding never meets a null pointer.
  ICommandDialogs& Next() { return next_ ? *next_ : fallback_; }

  // Counterpart of StoreEnvironment, field by field. A new setting needs a line in both: without
  // the one here the dialog shows whatever the control held before, and without the other the
  // user's change is lost.
  static void LoadEnvironment(TFormEnv& f, const TEnvironmentRequest& r) {
    f.CheckBoxThumb->SetChecked(r.thumbSave);
    f.CheckBoxThumbFolder->SetChecked(r.thumbFolder);
    f.EditFolderThumb->SetText(r.thumbFolderName);
    f.ComboBoxLong->SetText(r.thumbWidthText);
    f.CheckBoxText->SetChecked(r.textSave);
    f.CheckBoxBackup->SetChecked(r.autoBackup);
    f.EditFolderBackup->SetText(r.autoBackupFolderName);
    f.CheckBoxAutoSave->SetChecked(r.autoSave);
    f.CheckBoxFontCaution->SetChecked(r.fontCaution);
    f.ComboBoxTail->SetItemIndex(r.tailMode);
    f.CheckBoxLock->SetChecked(r.fileLock);
    f.EditLockUser->SetText(r.fileLockUser);
    // A braced list in a range-for needs a single element type, so the three controls are cast to
    // their common base.
    for (TControl* c : {static_cast<TControl*>(f.CheckBoxLock), static_cast<TControl*>(f.EditLockUser),
                        static_cast<TControl*>(f.LabelLockUser)})
      c->SetEnabled(r.lockEnabled);
    f.CheckBoxNavi->SetChecked(r.naviHQ);
    f.CheckBoxFullPath->SetChecked(r.displayFullPath);
    f.UpDownFrameMarginX->SetPosition(r.frameMarginX);
    f.UpDownFrameMarginY->SetPosition(r.frameMarginY);
    f.ComboBoxFrameMarginUnit->SetItemIndex(r.frameMarginUnit);
    f.CheckBoxSkipGrid->SetChecked(r.skipGrid);
    f.ComboBoxRotDeg->SetItemIndex(r.rotDegIndex);
    f.ComboBoxDragType->SetItemIndex(r.dragZoomType);
    f.ComboBoxDragDir->SetItemIndex(r.dragZoomDir);
    f.CheckBoxRightSpoit->SetChecked(r.rightSpoit);
    // The request's arrays set the count, so the form must have at least as many palette and layer
    // edits as there are names.
    for (std::size_t i = 0; i < r.paletteNames.size(); ++i) f.EditPalette[i]->SetText(r.paletteNames[i]);
    for (std::size_t i = 0; i < r.layerNames.size(); ++i) f.EditLayer[i]->SetText(r.layerNames[i]);
    // Runs last, so that it sees the values of this request in the controls and not those of an
    // earlier dialog.
    f.UpdateConsistency();
  }

  // Turns "nothing selected" into the first entry: -1 gives 0, while 3 stays 3.
  static int Index(const TComboBox* c) { return c->ItemIndex() < 0 ? 0 : c->ItemIndex(); }

  static void StoreEnvironment(const TFormEnv& f, TEnvironmentRequest& r) {
    r.thumbSave = f.CheckBoxThumb->Checked();
    r.thumbFolder = f.CheckBoxThumbFolder->Checked();
    r.thumbFolderName = f.EditFolderThumb->Text();
    r.thumbWidthText = f.ComboBoxLong->Text();
    r.textSave = f.CheckBoxText->Checked();
    r.autoBackup = f.CheckBoxBackup->Checked();
    r.autoBackupFolderName = f.EditFolderBackup->Text();
    r.autoSave = f.CheckBoxAutoSave->Checked();
    r.fontCaution = f.CheckBoxFontCaution->Checked();
    r.tailMode = Index(f.ComboBoxTail);
    // When locking is not offered, the request keeps the lock flag and user it came in with.
    if (r.lockEnabled) {
      r.fileLock = f.CheckBoxLock->Checked();
      r.fileLockUser = f.EditLockUser->Text();
    }
    r.naviHQ = f.CheckBoxNavi->Checked();
    r.displayFullPath = f.CheckBoxFullPath->Checked();
    r.frameMarginX = f.FrameMarginX();
    r.frameMarginY = f.FrameMarginY();
    r.frameMarginUnit = Index(f.ComboBoxFrameMarginUnit);
    r.skipGrid = f.CheckBoxSkipGrid->Checked();
    r.rotDegIndex = Index(f.ComboBoxRotDeg);
    r.dragZoomType = Index(f.ComboBoxDragType);
    r.dragZoomDir = Index(f.ComboBoxDragDir);
    r.rightSpoit = f.CheckBoxRightSpoit->Checked();
    for (std::size_t i = 0; i < r.paletteNames.size(); ++i) r.paletteNames[i] = f.EditPalette[i]->Text();
    for (std::size_t i = 0; i < r.layerNames.size(); ++i) r.layerNames[i] = f.EditLayer[i]->Text();
  }

  // Owned, so the wrapped object lives exactly as long as this wrapper unless it is moved out.
  std::unique_ptr<ICommandDialogs> next_;
  ICommandDialogs fallback_;
};

class TParameterMenuDialogs : public IMenuDialogs {
 public:
  explicit TParameterMenuDialogs(std::unique_ptr<IMenuDialogs> next) : next_(std::move(next)) {}

  bool SelectMode(TSelectModeRequest& r) override {
    TFormSelectMode* form = FormSelectMode;
    if (form == nullptr) return Next().SelectMode(r);
    form->SetState(r.maskColor, r.maskAlpha, r.quickColor, r.quickAlpha);
    if (form->ShowModal() != mrOk) return false;
    r.maskColor = form->emphasisColor;
    r.maskAlpha = form->EmphasisAlpha();
    r.quickColor = form->quickMaskColor;
    r.quickAlpha = form->QuickMaskAlpha();
    return true;
  }

  // Has no window here and goes straight to the wrapped object.
  bool TabSettings(std::array<bool, kToolWindowCount>& hides) override { return Next().TabSettings(hides); }

  // The form starts from the document's present colour. Nothing is copied back here after OK; any
  // other way of closing calls RestoreInitial before false is returned.
  bool BackgroundColor(reru::CMangaEngine& document) override {
    TFormBgColor* form = FormBgColor;
    if (form == nullptr) return Next().BackgroundColor(document);
    form->Prepare(document.BgColor());
    if (form->ShowModal() == mrOk) return true;
    form->RestoreInitial();
    return false;
  }

  bool ColorManagement(reru::CMangaEngineCMS& settings) override {
    TFormColorManagement* form = FormColorManagement;
    if (form == nullptr) return Next().ColorManagement(settings);
    form->LoadFromCMS(settings);
    return form->ShowModal() == mrOk;
  }

 private:
  IMenuDialogs& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<IMenuDialogs> next_;
  IMenuDialogs fallback_;
};

class TParameterSaveServices : public ISaveServices {
 public:
  explicit TParameterSaveServices(std::unique_ptr<ISaveServices> next) : next_(std::move(next)) {}

  bool ExportOptions(TExportDialogState& state) override {
    TFormExport* form = FormExport;
    if (form == nullptr) return Next().ExportOptions(state);
    form->CheckBoxAlpha->SetEnabled(state.alphaEnabled);
    form->CheckBoxAlpha->SetChecked(state.alphaChecked);
    form->TrackBarJpeg->SetEnabled(state.jpegEnabled);
    form->LabelJpeg->SetEnabled(state.jpegEnabled);
    form->LabelJpegValue->SetEnabled(state.jpegEnabled);
    if (state.jpegEnabled) form->TrackBarJpeg->SetPosition(state.jpegQuality);
    // The change handler is called directly, so that what depends on the track bar is brought up
    // to date even when the position was not set above.
    form->TrackBarJpegChange(form);
    form->outputWidth = state.width;
    form->outputHeight = state.height;
    if (form->ShowModal() != mrOk) return false;
    // As with the other dialogs, a ticked box that is disabled counts as false.
    state.alphaChecked = state.alphaEnabled && form->CheckBoxAlpha->Checked();
    state.jpegQuality = form->TrackBarJpeg->Position();
    return true;
  }

  bool PsdOptions(TPsdOptionsState& state) override {
    TFormPSDOption* form = FormPSDOption;
    if (form == nullptr) return Next().PsdOptions(state);
    form->BeginUse(TPSDOptionUse::kDocumentSave);
    form->CheckBoxColor->SetEnabled(state.colorEnabled);
    form->CheckBoxCombine->SetEnabled(state.combineEnabled);
    form->SetRangeEnabled(false);
    form->SetUnkept(state.unkept);
    // Has to come before the block below: run afterwards, it could switch the three merged
    // controls on again.
    form->UpdateControls();
    // Without layers to merge the merged options do not apply.
    if (!state.combineEnabled) {
      form->LabelDepth->SetEnabled(false);
      form->ComboBoxBpp->SetEnabled(false);
      form->CheckBoxIgnoreText->SetEnabled(false);
    }
    if (form->ShowModal() != mrOk) return false;
    form->KeepChoices();
    state.compress = form->CheckBoxCompress->Checked();
    state.combine = form->CheckBoxCombine->Checked();
    state.bppIndex = form->ComboBoxBpp->ItemIndex() < 0 ? 0 : form->ComboBoxBpp->ItemIndex();
    state.color = form->CheckBoxColor->Checked();
    // The request has no flag for halftone, so the control's own enabled state decides whether its
    // tick counts. Ignoring text depends on merging in the same way: with combine false, a ticked
    // box still gives false.
    state.halftone = form->CheckBoxHalftone->Enabled() && form->CheckBoxHalftone->Checked();
    state.ignoreText = state.combine && form->CheckBoxIgnoreText->Checked();
    return true;
  }

  void AutoSaveSaved(TMDIChild& child) override { Next().AutoSaveSaved(child); }
  void ProjectPageSaved(const std::wstring& path) override { Next().ProjectPageSaved(path); }
  // The qualified call keeps this object as the one whose virtual methods are used. Going through
  // Next() would run the save on the wrapped object, and its request for options would miss the
  // form shown above. In return, a SavePsd override in the wrapped object is not reached.
  bool SavePsd(TMDIChild& child, const std::wstring& path, bool& cancelled) override {
    // The writer asks its options through this object's PsdOptions.
    return ISaveServices::SavePsd(child, path, cancelled);
  }

 private:
  ISaveServices& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<ISaveServices> next_;
  ISaveServices fallback_;
};

// Only the name request has a window here; the others are passed on so that the wrapped object's
// answers stay in force.
class TParameterFrameServices : public IFrameServices {
 public:
  explicit TParameterFrameServices(std::unique_ptr<IFrameServices> next) : next_(std::move(next)) {}

  void TranslateForms() override { Next().TranslateForms(); }
  void RecoverAutoSave() override { Next().RecoverAutoSave(); }
  void CheckAutoSave() override { Next().CheckAutoSave(); }
  bool AskName(std::wstring& name) override {
    if (FormName == nullptr) return Next().AskName(name);
    // The form's own AskName reports whether a name was given, so its result is returned without a
    // check for mrOk.
    return FormName->AskName(L"", name);
  }
  void OpenWithDialog(const std::wstring& folder) override { Next().OpenWithDialog(folder); }

 private:
  IFrameServices& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<IFrameServices> next_;
  IFrameServices fallback_;
};

// The new image dialog offers the profiles the colour-management window lists (the system's
// colour folder and the settings folder's "icc_profile"), in its order; before that window exists
// it offers the installed ones.
TNewFormProfiles ColourManagementProfiles() {
  // Tested at each call, so the answer changes from the installed profiles to the window's lists
  // as soon as that window exists.
  if (FormColorManagement == nullptr) return InstalledProfiles();
  const reru::CColorProfiles& lists = FormColorManagement->profiles;
  TNewFormProfiles profiles;
  profiles.rgbPaths = lists.rgbPaths;
  profiles.cmykPaths = lists.cmykPaths;
  // The window's names are UTF-8 and the dialog takes wide text. They are converted in order and
  // none is skipped, so a name keeps the same position it had beside its path.
  for (const std::string& name : lists.rgbNames) profiles.rgbNames.push_back(reru::Utf8ToWide(name));
  for (const std::string& name : lists.cmykNames) profiles.cmykNames.push_back(reru::Utf8ToWide(name));
  return profiles;
}

// Only records how each form is made; a form comes into being when its creator is run with the
// application. The string is the key a form is asked for by, and the lambda fills the global
// pointer that the methods above test. The dither, move, zoom and offset forms are registered here
// although no wrapper above uses them.
void RegisterForms() {
  SetFormCreator("TFormExport", [](TApplication& a) { a.CreateForm(FormExport); });
  SetFormCreator("TFormRasterizeOption", [](TApplication& a) { a.CreateForm(FormRasterizeOption); });
  SetFormCreator("TFormSelectMode", [](TApplication& a) { a.CreateForm(FormSelectMode); });
  SetFormCreator("TFormDither", [](TApplication& a) { a.CreateForm(FormDither); });
  SetFormCreator("TFormSelectExtend", [](TApplication& a) { a.CreateForm(FormSelectExtend); });
  SetFormCreator("TFormRot", [](TApplication& a) { a.CreateForm(FormRot); });
  SetFormCreator("TFormPSDOption", [](TApplication& a) { a.CreateForm(FormPSDOption); });
  SetFormCreator("TFormMove", [](TApplication& a) { a.CreateForm(FormMove); });
  SetFormCreator("TFormZoom", [](TApplication& a) { a.CreateForm(FormZoom); });
  SetFormCreator("TFormSelectBorder", [](TApplication& a) { a.CreateForm(FormSelectBorder); });
  SetFormCreator("TFormEnv", [](TApplication& a) { a.CreateForm(FormEnv); });
  SetFormCreator("TFormCanvasReso", [](TApplication& a) { a.CreateForm(FormCanvasReso); });
  SetFormCreator("TFormCanvasSize", [](TApplication& a) { a.CreateForm(FormCanvasSize); });
  SetFormCreator("TFormBgColor", [](TApplication& a) { a.CreateForm(FormBgColor); });
  SetFormCreator("TFormName", [](TApplication& a) { a.CreateForm(FormName); });
  SetFormCreator("TFormColorManagement", [](TApplication& a) { a.CreateForm(FormColorManagement); });
  SetFormCreator("TFormOffset", [](TApplication& a) { a.CreateForm(FormOffset); });
}

}  // namespace

// Meant to run once: a second call would wrap the first set of wrappers in another.
void InstallParameterDialogs() {
  // The inner call installs null to get the present owner out, and the outer call then installs
  // the wrapper that holds it. If A was installed, the wrapper owns A and forwards to it; if null
  // came back, the wrapper's fallback_ answers.
  InstallCommandDialogs(std::make_unique<TParameterCommandDialogs>(InstallCommandDialogs(nullptr)));
  InstallMenuDialogs(std::make_unique<TParameterMenuDialogs>(InstallMenuDialogs(nullptr)));
  TShellHooks& hooks = ShellHooks();
  // The old object is moved into the wrapper before the assignment happens, so the assignment
  // finds an empty pointer and destroys nothing. The same holds for the frame services.
  hooks.save = std::make_unique<TParameterSaveServices>(std::move(hooks.save));
  hooks.frame = std::make_unique<TParameterFrameServices>(std::move(hooks.frame));
  RegisterForms();
  // The function itself is handed over, not its result, so the lists are built when they are asked
  // for and not at installation.
  SetNewFormProfileSource(ColourManagementProfiles);
}
