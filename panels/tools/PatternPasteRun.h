#pragma once
// The brush palette's pattern paste: the selected pattern loaded as the paste source, the paste
// settings dialog opened over a live canvas preview, and OK filling the active layer (or its
// selection) as one "Fill (Texture)". It sits here rather than beside the brush palette because it
// drives the document window through this folder's host: the progress window, the debug log, the
// re-layout and the undo buttons.

#include <string>

// Pastes the pattern file at `path` onto the active document through the paste settings dialog.
// Nothing without the dialog or with an empty path; without a document the dialog opens with OK
// off and nothing is previewed or pasted. A pattern file that does not load is reported and the
// dialog stays closed (the source loaded before stays).
// The path is taken by value: callers pass an entry of the brush palette's pattern list, which may
// change while the dialog's event loop runs.
void PastePattern(std::wstring path);

// The canvas preview of the paste with the dialog's settings: fast (nearest pattern pixels) during
// drags. With `setOrigin` the pattern is anchored anew at the view's or the selection's centre.
// Nothing without a document window.
void PreviewPatternPaste(bool fast, bool setOrigin);
