// Shape, polygon, 3D and duplicate commands; the shape and 3D property dialogs' paths.
// The dialogs arrive with their own work; until then these open what the host connects.

#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"

void TFormObject::AddShapeObject(int) {}
void TFormObject::AddPolygonObject() {}
void TFormObject::Add3DObject() {}
void TFormObject::DuplicateObject() {}
void TFormObject::Edit3DObject(reru::CMangaVector&, int, int index) { ObjectPanelHost().EditObject(index); }
void TFormObject::EditShapeObject(reru::CMangaVector&, int, int index) { ObjectPanelHost().EditObject(index); }
