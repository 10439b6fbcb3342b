#pragma once
// The Filter menu's dialogs by filter id (12 Gaussian blur, 13 motion blur, 14 radial blur,
// 15 lens blur, 24 unsharp mask, 5 HSV, 6 colour balance, 16 mosaic, 17 noise, 7 chromatic
// aberration, 4 channel operation, 18 concentration lines, 19 speed lines, 20 burst lines,
// 23 Japanese pattern; 1 levels, 2 tone curve, 3 channel amplification, 10 posterisation,
// 11 gradient map): the entry of each, and their creation at start-up.

#include <functional>
#include <string>

class TApplication;

// Runs the dialog's entry; false when no dialog of this folder has that id.
bool RunFilterDialog(int id);
using TFilterDialogCreator = void (*)(TApplication& application);
// The class name of each dialog with the function that creates it.
void ForEachFilterDialog(const std::function<void(const std::string& className, TFilterDialogCreator create)>& visit);
