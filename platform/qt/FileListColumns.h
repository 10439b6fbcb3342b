#pragma once
// The toolkit's file dialogs with their file list's Size, Type and Date Modified columns whole.

class QFileDialog;

namespace plat {

// As the dialog first shows, widens those columns to their headings and usual texts in the
// interface language and the desktop's locale, and grows the dialog (within the screen) until the
// list shows them all; on a small screen the name column narrows instead. A dialog the desktop
// draws itself is left alone.
void KeepFileListColumnsWhole(QFileDialog& dialog);

}  // namespace plat
