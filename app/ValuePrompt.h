#pragma once
// A plain modal prompt of a few values (edits, check boxes and lists with a label each, OK and
// Cancel) that stands in for a command's own dialog until that dialog exists.

#include <limits>
#include <string>
#include <vector>

struct TPromptField {
  enum Kind { Edit, Check, Choice };
  Kind kind = Edit;
  std::wstring label;
  std::wstring text;                // Edit: in and out
  bool checked = false;             // Check: in and out
  std::vector<std::wstring> items;  // Choice
  int index = 0;                    // Choice: in and out
  bool enabled = true;
  // Edit: a number box, whose OK refuses a text that is no number of its kind.
  enum Number { kText, kWholeNumber, kDecimalNumber };
  Number number = kText;
  // A number box's range: OK refuses a number beyond it.
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

// The three kinds of field, each with its label.
TPromptField PromptEdit(const std::wstring& label, const std::wstring& text);
// An edit that takes a whole number, or any decimal number.
TPromptField PromptWhole(const std::wstring& label, const std::wstring& text);
TPromptField PromptDecimal(const std::wstring& label, const std::wstring& text);
// A number box that takes the numbers from min to max only.
TPromptField PromptInRange(TPromptField field, double min, double max);
TPromptField PromptCheck(const std::wstring& label, bool checked, bool enabled = true);
TPromptField PromptChoice(const std::wstring& label, std::vector<std::wstring> items, int index);

// True when the prompt was closed with OK; the fields then hold what the user left in them.
bool ShowValuePrompt(const std::wstring& caption, std::vector<TPromptField>& fields);

// The Japanese or the English text, by the interface language (Chinese reads English).
std::wstring PromptText(const wchar_t* japanese, const wchar_t* english);
