/*
 * Moves a tool window's position, size and remembered visibility between its form and one section
 * of the settings. The readers apply a value when its key is found, so a form keeps what it had
 * for a missing one; the writers store the form's current numbers. With a null settings store
 * nothing is read or written.
 */
#include "panels/brush/WindowPlace.h"

#include <cstdint>

#include "foundation/ConfigFile.h"
#include "forms/Form.h"

bool ReadWindowPlace(const reru::CConfigFile* settings, const char* section, TForm& form,
                     bool& visibleSetting) {
  std::int32_t left = 0;
  if (settings == nullptr || !settings->GetNum(section, "Left", left)) return false;
  visibleSetting = true;
  form.SetLeft(left);
  std::int32_t top = 0;
  if (settings->GetNum(section, "Top", top)) form.SetTop(top);
  bool visible = true;
  if (settings->GetBool(section, "Visible", visible)) visibleSetting = visible;
  return true;
}

void WriteWindowPlace(reru::CConfigFile* settings, const char* section, const TForm& form,
                      bool visibleSetting) {
  if (settings == nullptr) return;
  settings->SetNum(section, "Left", form.Left());
  settings->SetNum(section, "Top", form.Top());
  settings->SetBool(section, "Visible", visibleSetting);
}

void ReadWindowSize(const reru::CConfigFile* settings, const char* section, TForm& form) {
  if (settings == nullptr) return;
  // One variable serves both keys because it is used right after its own successful read: a stored
  // height without a width changes the height alone.
  std::int32_t value = 0;
  if (settings->GetNum(section, "Width", value)) form.SetWidth(value);
  if (settings->GetNum(section, "Height", value)) form.SetHeight(value);
}

void WriteSizedWindowPlace(reru::CConfigFile* settings, const char* section, const TForm& form,
                           bool visibleSetting) {
  if (settings == nullptr) return;
  settings->SetNum(section, "Left", form.Left());
  settings->SetNum(section, "Top", form.Top());
  settings->SetNum(section, "Width", form.Width());
  settings->SetNum(section, "Height", form.Height());
  settings->SetBool(section, "Visible", visibleSetting);
}
