// Model import of the 3D object editor: a model file becomes a mesh object 30 cm high (or 30 cm
// along its largest side when it is flat in y), standing on the ground, in the default colour. A
// model past what the editor can draw at every redraw is refused with a message giving the bounds.

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <filesystem>

#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/WaitCursor.h"
#include "i18n/messages/MessageTables.h"
#include "objects/Object3DWin.h"
#include "objects/scene3d/ModelReaders.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"

namespace {

// The size a model is shown at: 30 cm high with the other sides in proportion; a model flat in y
// takes 30 cm along its largest side instead. False when the model has no extent at all.
bool ImportSize(const reru::TVector3& lo, const reru::TVector3& hi, double size[3]) {
  const double extent[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
  for (double e : extent)
    if (!std::isfinite(e)) return false;
  const double lead = extent[1] > 0 ? extent[1] : std::max(extent[0], extent[2]);
  if (!(lead > 0)) return false;
  for (int i = 0; i < 3; ++i) size[i] = 30 * extent[i] / lead;
  return true;
}

// What the refusal of a model past the import's bounds says: the bounds themselves.
std::wstring TooLargeText() {
  std::wstring text = Object3DMessageText(23);
  reru::SetMessageArg(0, std::to_wstring(reru::kMaxModelFaces));
  reru::SetMessageArg(1, std::to_wstring(reru::kMaxModelVertices));
  reru::SetMessageArg(2, std::to_wstring(reru::kMaxModelText >> 20));
  reru::ReplaceMessageArgs(text);
  return text;
}

}  // namespace

bool TFormObject3D::ImportModel(const std::wstring& path) {
  reru::CWaitCursorScope wait;
  const std::filesystem::path file(path);
  std::wstring ext = file.extension().wstring();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](wchar_t c) { return wchar_t(std::towlower(c)); });
  reru::CVertices3D vertices;
  reru::CMesh3D faces;
  bool ok = false;
  bool tooLarge = false;
  if (ext == L".obj")
    ok = reru::ReadObjFile(path, vertices, faces, &tooLarge);
  else if (ext == L".mqo")
    ok = reru::ReadMqoFile(path, vertices, faces, &tooLarge);
  double size[3] = {0, 0, 0};
  if (ok) {
    reru::TVector3 lo, hi;
    vertices.GetBounds(lo, hi);
    ok = vertices.Count() > 0 && faces.Count() > 0 && ImportSize(lo, hi, size);
  }
  reru::CObject3D* model = ok ? objects.Add() : nullptr;  // null as well when the list is full
  if (model != nullptr) {
    model->SetModel(vertices, faces, 10, 30, 10);
    model->SetColor(defaultColor);
    model->SetModelSize(size[0], size[1], size[2]);
    model->PutOnGround(0);
    model->SetName(file.filename().wstring());
  } else if (tooLarge) {
    reru::MsgBox(this, TooLargeText(), 2, 0);
  } else if (!ok) {
    reru::MsgBox(this, Object3DMessageText(3), 2, 0);
  }
  UpdatePanels();
  Relayout();
  return model != nullptr;
}

void TFormObject3D::ObjectAddFileItemClick(TObject*) {
  TOpenDialog dialog(this);
  dialog.Filter = L"3D-Model (*.obj;*.mqo)|*.obj;*.mqo|obj (*.obj)|*.obj|mqo (*.mqo)|*.mqo";
  dialog.InitialDir = reru::FileDialogFolder();
  if (!dialog.Execute()) return;
  ImportModel(dialog.FileName);
}
