// Adding and editing text objects. The text dialog arrives with its own work; until then these
// open what the host connects.

#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"

void TFormObject::AddTextAtViewCentre() {}
void TFormObject::AddTextAt(int, int) {}
void TFormObject::PushRecentFont(const std::wstring&) {}
void TFormObject::EditTextObject(reru::CMangaVector&, int, int index, bool) { ObjectPanelHost().EditObject(index); }
