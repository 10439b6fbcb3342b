#pragma once
// Measuring captions against their controls, for forms whose texts change with the interface
// language: the design gives fixed places, the translated texts and the installed fonts decide
// how much of them a caption takes.

#include "forms/Types.h"

class TComboBox;
class TControl;
class TForm;

// The width the control needs to show its caption whole: the text in the control's own font, and
// for a check box or radio button the room the style gives its indicator before the text. 0 for
// a control without a caption.
int CaptionWidth(const TControl& control);

// The width a drop-down list needs for its closed box to show each of its items whole: the widest
// item in the box's font, and around it the frame and arrow button the style draws. The list that
// drops down widens itself; the closed box keeps the width it is given.
int ComboBoxItemsWidth(const TComboBox& box);

// The text as it fits in `width` pixels of the control's font: whole when it fits, otherwise with
// its middle replaced by "…", so that both the start and the end of a name or path stay readable.
UnicodeString FitTextMiddle(const TControl& control, const UnicodeString& text, int width);

// The width a window needs for its title bar to show the caption whole. The desktop draws the
// bar in a face of its own, which a program cannot ask for; the measure takes the application's
// face in bold, as title bars commonly draw it and no smaller than their usual faces, and room
// beside the text for the window's icon and three buttons, each as wide as the style's title bar
// is high. 0 for a window without a caption.
int TitleBarWidth(const TForm& form);
