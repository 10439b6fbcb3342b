#pragma once
// Whether the keyboard of a form's window is with a control that takes typed text. A form that
// reads keys for commands of its own (KeyPreview: tool keys, zoom keys) leaves them to such a
// control, so that "120" typed into a number box is a number and not three commands.

class TForm;

// True while the focus of the form's window is on an edit, a combo box's edit, a spin box or a
// memo that is not read-only.
bool TextEntryHasFocus(const TForm& form);
