#pragma once
// The forms the program creates at start-up, in their fixed order: the main window first, then
// every tool window and dialog, and TFormLast, whose creation finishes start-up. Each later
// window registers how it is created (InstallFormCreators); a window not yet built is skipped.

#include <functional>
#include <span>
#include <string>

class TApplication;

// The class names in creation order ("TMainForm" … "TFormLast").
std::span<const char* const> FormCreationOrder();

using TFormCreator = std::function<void(TApplication& application)>;
// Sets the creator of a form of the list; false for a name the list does not hold.
bool SetFormCreator(const std::string& className, TFormCreator creator);
bool HasFormCreator(const std::string& className);
// Registers the creators of every form the program has (TFormLast among them).
void InstallFormCreators();
// Runs the creators after the main window's, in list order; returns how many ran.
int CreateRegisteredForms(TApplication& application);
// Forgets every creator (tests).
void ClearFormCreators();
