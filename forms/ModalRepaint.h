#pragma once
// What a modal form leaves behind when it closes: the time and its window, so that a long
// operation starting right after it can let the windows it covered paint themselves first
// (TForm::RepaintUnderClosedModal).

class QWindow;

void NoteModalClosed(QWindow* window);
