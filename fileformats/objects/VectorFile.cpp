/*
 * Stores one vector layer as XML text and reads it back. Saving builds the whole document in
 * memory, prints it with four-space indents and hands the finished text to the file writer;
 * loading reads the whole file, parses it and passes its first "VL" to the object reader. Both
 * directions give the object code a null pack and an empty chunk prefix.
 */
#include "fileformats/objects/VectorFile.h"

#include <tinyxml.h>

#include "fileformats/native/TvrValues.h"
#include "fileformats/objects/VectorXml.h"
#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/XmlParse.h"

namespace reru {

bool WriteVectorFileXml(int canvasWidth, int canvasHeight, const CMangaLayer& layer, TiXmlDocument& doc,
                        std::uint8_t flag) {
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement root("VL");
  SetIntAttr(&root, "w", canvasWidth);
  SetIntAttr(&root, "h", canvasHeight);
  WriteVectorXml(layer, &root, flag, nullptr, "");
  // InsertEndChild stores a copy of the root, so it must come after the objects were written;
  // children added to the local element later would not reach the document.
  doc.InsertEndChild(root);
  return true;
}

bool SaveVectorFile(int canvasWidth, int canvasHeight, const CMangaLayer& layer, const std::wstring& path,
                    std::uint8_t flag) {
  TiXmlDocument doc;
  WriteVectorFileXml(canvasWidth, canvasHeight, layer, doc, flag);
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  const std::string text = printer.Str();
  return WriteFileSafely(path, text.data(), text.size());
}

bool ReadVectorFileXml(CMangaLayer& layer, const TiXmlDocument& doc, const CFontList* fonts, TProgressFunc progress) {
  const TiXmlElement* root = doc.FirstChildElement("VL");
  if (root == nullptr) return false;
  return ReadVectorXml(layer, root, nullptr, "", fonts, progress);
}

bool LoadVectorFile(CMangaLayer& layer, const std::wstring& path, const CFontList* fonts, TProgressFunc progress) {
  CFileRead file;
  if (!file.Read(path)) return false;
  const std::string text(reinterpret_cast<const char*>(file.m_buffer), static_cast<std::size_t>(file.m_size));
  TiXmlDocument doc;
  if (!ParseXmlText(doc, text, TIXML_DEFAULT_ENCODING) || doc.Error()) return false;
  return ReadVectorFileXml(layer, doc, fonts, progress);
}

}  // namespace reru
