#pragma once
// The place of a tool window in its settings section, as every tool window keeps it: "Left" and
// "Top" (num) and "Visible" (bool, the window's remembered visibility).

namespace reru {
class CConfigFile;
}
class TForm;

// Applies "Left", then "Top" when present, and reads "Visible" into visibleSetting (true when it
// is missing) — all only when "Left" exists. False, changing nothing, when it does not (or there
// is no settings store): the window then takes its default place. Showing is the caller's.
bool ReadWindowPlace(const reru::CConfigFile* settings, const char* section, TForm& form,
                     bool& visibleSetting);
// Writes "Left" and "Top" (the window's position) and "Visible".
void WriteWindowPlace(reru::CConfigFile* settings, const char* section, const TForm& form,
                      bool visibleSetting);
// A sizeable window's "Width" and "Height": applied when present, written after its place as
// "Left", "Top", "Width", "Height", "Visible".
void ReadWindowSize(const reru::CConfigFile* settings, const char* section, TForm& form);
void WriteSizedWindowPlace(reru::CConfigFile* settings, const char* section, const TForm& form,
                           bool visibleSetting);
