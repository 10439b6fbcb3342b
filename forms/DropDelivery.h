#pragma once
// Keeps a drop from another program from being lost when the window system's drag messages
// reach the program in a batch (a long command handled no events for a while). The toolkit then
// merges the queued pointer positions and may send the drop to a window whose drag-enter it has
// already taken back with a leave; such a window ignores the drop without a word, while the
// program that started the drag was told it was taken. The window is given the enter and the
// move it missed, at the drop's place, just before the drop reaches it, so the control under
// the pointer decides as it does for any drop. The application object installs one for its
// lifetime.

class QObject;

namespace forms_qt {

// Starts watching the running application's drag and drop events. Deleting the returned object
// stops it.
QObject* InstallDropDelivery();

}  // namespace forms_qt
