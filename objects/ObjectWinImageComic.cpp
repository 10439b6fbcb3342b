// Adding and editing image objects and comic guides. Each edit keeps the object's property block
// while its dialog is open: Cancel puts it back as it was, OK records the object as it was before
// the dialog (its previews undone first) and then writes the dialog's values.

#include <algorithm>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "fileformats/pictures/FileTypes.h"
#include "fileformats/pictures/ImageFile.h"
#include "i18n/messages/MessageTables.h"
#include "image/Image8.h"
#include "image/MaskBlt.h"
#include "image/RectGeometry.h"
#include "objects/ObjectComicWin.h"
#include "objects/ObjectImgWin.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"

namespace {

using P = reru::TMangaVectorProp;

// The panel's message: a picture that could not be read.
constexpr int kMsgOpenFailed = 5;
// Coverage painted in a colour onto the preview (normal onto alpha).
constexpr int kDrawCoverage = 39;

// The current vector layer of the active document with its index; null for any other layer.
reru::CMangaLayer* CurrentVectorLayer(reru::CMangaEngine& document, int& index) {
  // The index is written only when a layer is returned, so callers start it at -1 and must not use
  // it after a null result.
  reru::CMangaLayer* layer = document.GetCurrentLayer();
  if (layer == nullptr || !layer->IsVector()) return nullptr;
  index = document.GetLayers().ActiveIndex();
  return layer;
}

// ".png" of "/a/b/Picture.PNG"; empty without an extension.
std::wstring LowerExtension(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  const std::size_t dot = path.find_last_of(L'.');
  // A dot before the last slash belongs to a folder: for "/a.b/Picture" the dot is at 2 and the
  // slash at 4, so the result is empty.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring ext = path.substr(dot);
  for (wchar_t& c : ext) {
    // Only A to Z are lowered, whatever the locale; other letters stay as they are.
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return ext;
}

// "/a/b/Picture.PNG" gives "Picture.PNG"; a path without a slash comes back whole, and one ending
// in a slash gives an empty name.
std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L'/');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void Warn(const std::wstring& text) {
  // The title falls back to an empty string while there is no Application object.
  plat::MessageBox(text, Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                   plat::MsgButtons::Ok);
}

void RenewThumbnail(reru::CMangaVector& object) {
  object.ResetThumbnail();
  object.UpdateThumbnail();
}

// The canvas shows the object as it is again.
void LayoutAfterCancel() {
  ToolWindowHost().ClearAndRedraw();
  ObjectPanelHost().LayoutDocument();
}

// The image dialog's preview picture and status text for an image object.
void PrepareImagePreview(TFormObjectImg& dialog, const reru::CMangaVector& object) {
  // Both stay 0 for a depth other than 1, 8 or 32. The status text then shows 0 * 0, while the fit
  // below is given at least 1 for each side.
  int width = 0, height = 0;
  switch (object.GetImageBpp()) {
    case 32:
      width = object.GetImage32().Width();
      height = object.GetImage32().Height();
      break;
    case 8:
      width = object.GetImage8().Width();
      height = object.GetImage8().Height();
      break;
    case 1:
      width = object.GetImage1().Width();
      height = object.GetImage1().Height();
      break;
    default:
      break;
  }
  reru::NRECT fit;
  reru::FitAspect(TFormObjectImg::kPreviewWidth, TFormObjectImg::kPreviewHeight, std::max(width, 1),
                  std::max(height, 1), fit);
  // Clamped again after the fit, so that a very long, thin picture cannot leave the buffers below
  // without a row or column.
  const int w = std::max(fit.width, 1);
  const int h = std::max(fit.height, 1);
  reru::CImage32 colour(w, h);
  colour.Fill(0);
  reru::CImage8 coverage(w, h);
  coverage.Fill(0);
  // Both buffers are handed over cleared, but only one is used afterwards: the colour one for 32
  // bit objects, the coverage one for the rest.
  object.RenderImagePreview(colour, coverage);
  dialog.picture.Resize(w, h);
  if (object.GetImageBpp() == 32) {
    dialog.picture.Copy(colour);
  } else {
    // Objects of 1 and 8 bits carry coverage and no colours of their own, so they are painted in
    // the object's colour on opaque white.
    dialog.picture.Fill(0xFFFFFFFFu);
    reru::TDrawMode mode;
    mode.mode = kDrawCoverage;
    // The alpha byte is forced to full: 0x00FF0000 becomes 0xFFFF0000, so the strength of the
    // paint comes from the coverage alone.
    mode.color = object.GetColor() | 0xFF000000u;
    reru::BltMask8To32(mode, dialog.picture, 0, 0, coverage);
  }
  const int bpp = object.GetImageBpp();
  // Depths other than 1 and 8 are reported as 32. An 8 bit picture of 1200 by 800 reads "1200 *
  // 800 (8bpp)".
  dialog.StatusBar->SetSimpleText(std::to_wstring(width) + L" * " + std::to_wstring(height) + L" (" +
                                  std::to_wstring(bpp == 1 || bpp == 8 ? bpp : 32) + L"bpp)");
}

}  // namespace

// --- Adding -------------------------------------------------------------------------------------------

void TFormObject::AddImageObject() {
  if (ToolWindowHost().Document() == nullptr) return;
  TOpenDialog dialog(this);
  dialog.Filter = reru::BuildImportFilter();
  dialog.FilterIndex = 1;
  dialog.Options = ofFileMustExist;
  if (!dialog.Execute()) return;
  AddImageFile(dialog.FileName);
}

// The picture is decoded before the layer is looked at and before anything is inserted, so a file
// that cannot be read leaves the document untouched. Only that failure shows a message; a missing
// document, a locked layer or one that is not a vector layer just returns false.
bool TFormObject::AddImageFile(const std::wstring& path) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr) return false;
  reru::CImage32 picture;
  int fileDpi = 0;
  if (!reru::LoadImageFile(picture, path, LowerExtension(path), fileDpi)) {
    Warn(ObjectMessageText(kMsgOpenFailed) + L"\n\n" + path);
    return false;
  }
  int layerIndex = -1;
  reru::CMangaLayer* layer = CurrentVectorLayer(*document, layerIndex);
  if (layer == nullptr || layer->Locked()) return false;
  // Taken once, before the insertion, because the undo step must name the same place the object
  // went to. Asking again afterwards could give a different index.
  const int index = layer->VectorInsertIndex();
  reru::CMangaVector* object = document->InsertVector(layer, index);
  if (object == nullptr) return false;
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorAdd(layerIndex, index, "Vector (Add)");
  object->SetImage(P::kImage, picture);
  object->GetProp().name = FileNameOf(path);
  // Shown at 100 %: one picture pixel per canvas pixel.
  object->GetProp().dpi = host.DocumentDpi();
  document->SetModified();
  RefreshAfterAdd();
  return true;
}

// The dialog is checked before the layer, so nothing is inserted until the values have been
// accepted and an unlocked vector layer is at hand.
void TFormObject::AddComicObject() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObjectComic == nullptr) return;
  TFormObjectComic& dialog = *FormObjectComic;
  dialog.EditName->SetText(L"Custom");
  if (dialog.ShowModal() != mrOk) return;
  reru::TComicTemplate guide;
  // ReadGuide serves as the check here: a non-null result ends the command without a change. The
  // guide it fills is not used further; StoreProp writes the dialog's values into the new object.
  if (dialog.ReadGuide(guide) != nullptr) return;
  int layerIndex = -1;
  reru::CMangaLayer* layer = CurrentVectorLayer(*document, layerIndex);
  if (layer == nullptr || layer->Locked()) return;
  const int index = layer->VectorInsertIndex();
  reru::CMangaVector* object = document->InsertVector(layer, index);
  if (object == nullptr) return;
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorAdd(layerIndex, index, "Vector (Add Template)");
  object->SetComicTemplate(dialog.EditName->Text());
  dialog.StoreProp(object->GetProp());
  // A spread turns the thumbnail's page on its side.
  RenewThumbnail(*object);
  document->SetModified();
  RefreshAfterAdd();
}

// --- The property dialogs -------------------------------------------------------------------------

void TFormObject::EditImageObject(reru::CMangaVector& object, int layerIndex, int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObjectImg == nullptr) return;
  TFormObjectImg& dialog = *FormObjectImg;
  dialog.LoadObject(object);
  // This copy must be taken before the dialog opens, since both the Cancel and the OK path write
  // it back into the object.
  dialog.prop = object.GetProp();
  PrepareImagePreview(dialog, object);
  // The dialog holds the object only while it is open. The pointer is cleared straight after,
  // before either path goes on, so that it cannot outlive an object deleted later.
  dialog.target = &object;
  // The fields are checked only after OK. OK with a bad field takes the same path as Cancel: the
  // old properties return and no undo step is recorded.
  const bool ok = dialog.ShowModal() == mrOk && dialog.BadField() == nullptr;
  dialog.target = nullptr;
  // The previews wrote into the object; the step records it as it was before them.
  object.SetProp(dialog.prop);
  if (!ok) {
    LayoutAfterCancel();
    return;
  }
  // The step has to be pushed between putting back the old block and storing the new values;
  // pushed later, it would record the edited object.
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorEdit(object, layerIndex, index, "Vector Property");
  object.GetProp().name = dialog.EditName->Text();
  dialog.StoreProp(object.GetProp());
  RenewThumbnail(object);
  document->SetModified();
  RefreshAfterAdd();
}

// Works without a preview target: the dialog is loaded from the object, and its values reach the
// object through StoreProp after OK. A Cancel, or a guide that ReadGuide rejects, writes the saved
// block back and records nothing.
void TFormObject::EditComicObject(reru::CMangaVector& object, int layerIndex, int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObjectComic == nullptr) return;
  TFormObjectComic& dialog = *FormObjectComic;
  dialog.LoadProp(object);
  dialog.prop = object.GetProp();
  dialog.EditName->SetText(object.GetProp().name);
  reru::TComicTemplate guide;
  const bool ok = dialog.ShowModal() == mrOk && dialog.ReadGuide(guide) == nullptr;
  if (!ok) {
    object.SetProp(dialog.prop);
    LayoutAfterCancel();
    return;
  }
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorEdit(object, layerIndex, index, "Comic Template");
  object.GetProp().name = dialog.EditName->Text();
  dialog.StoreProp(object.GetProp());
  RenewThumbnail(object);
  document->SetModified();
  RefreshAfterAdd();
}
