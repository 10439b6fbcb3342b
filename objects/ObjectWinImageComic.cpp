// Adding and editing image objects and comic guides. The dialogs arrive with their own work;
// until then these open what the host connects.

#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"

void TFormObject::AddImageObject() {}
bool TFormObject::AddImageFile(const std::wstring&) { return false; }
void TFormObject::AddComicObject() {}
void TFormObject::EditImageObject(reru::CMangaVector&, int, int index) { ObjectPanelHost().EditObject(index); }
void TFormObject::EditComicObject(reru::CMangaVector&, int, int index) { ObjectPanelHost().EditObject(index); }
