// "shortcut.xml": the bound commands as "Action" elements under a "Shortcut" root.

#include <tinyxml.h>

#include <filesystem>
#include <system_error>

#include "foundation/ConfigFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlParse.h"
#include "i18n/shortcuts/TovrinShortcut.h"

namespace {

// The file of 141 commands is a few kilobytes; anything far larger is not a shortcut file and is
// not read at all.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

bool FlagOf(const TiXmlElement* action, const char* name) {
  // Exactly "true": "True", "1" or a missing attribute read as false.
  return reru::XmlGetAttr(action, name) == "true";
}

}  // namespace

bool CTovrinShortcut::SaveShortcuts(const std::wstring& path) const {
  TiXmlDocument doc;
  doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement root("Shortcut");
  for (const CShortcutPattern& c : commands) {
    if (c.key.empty()) continue;
    TiXmlElement action("Action");
    // Ids and key names are ASCII, so UTF-8 gives the same bytes as any 8-bit code page.
    reru::XmlSetAttrW(&action, "id", c.id);
    reru::XmlSetAttrW(&action, "key", c.key);
    reru::XmlSetAttrW(&action, "ctrl", BoolText(c.ctrl));
    reru::XmlSetAttrW(&action, "shift", BoolText(c.shift));
    reru::XmlSetAttrW(&action, "alt", BoolText(c.alt));
    root.InsertEndChild(action);
  }
  doc.InsertEndChild(root);
  return reru::SaveXmlDocument(doc, path);
}

void CTovrinShortcut::LoadShortcuts(const std::wstring& path) {
  if (!reru::FileExists(path)) return;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(reru::WideToUtf8(path), error);
  if (error || size > kMaxFileBytes) return;
  reru::CFileRead file;
  if (!file.Read(path)) return;
  const std::string text(reinterpret_cast<const char*>(file.m_buffer),
                         static_cast<std::size_t>(file.m_size));
  // The shared parser bounds the nesting (the parser's recursion) and reads bytes that are no
  // UTF-8 as U+FFFD; a file it reads only in part changes nothing.
  TiXmlDocument doc;
  if (!reru::ParseXmlText(doc, text, TIXML_DEFAULT_ENCODING) || doc.Error()) return;
  const TiXmlElement* root = doc.FirstChildElement("Shortcut");
  if (root == nullptr) return;

  // From here a command without an element in the file is unbound.
  ClearAllBindings();
  for (const TiXmlElement* action = root->FirstChildElement("Action"); action != nullptr;
       action = action->NextSiblingElement("Action")) {
    SetBinding(CShortcutPattern(reru::XmlGetAttrW(action, "id"), FlagOf(action, "ctrl"),
                                FlagOf(action, "shift"), FlagOf(action, "alt"),
                                reru::XmlGetAttrW(action, "key")));
  }
}
