/*
 * Converts a palette page between a list of swatches and XML with a Palette root and one Color
 * element per swatch, in list order. Saving builds the document in memory, prints it to a string
 * and passes that to WriteFileSafely. Loading parses the whole file first and then rebuilds the
 * caller's list.
 */
#include "brush/PaletteFiles.h"

#include <charconv>

#include <tinyxml.h>

#include "foundation/FileHelpers.h"
#include "foundation/FileRead.h"
#include "foundation/NumberText.h"
#include "foundation/TextConvert.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlParse.h"

namespace reru {

namespace {

// Empty reads as 0; otherwise a whole number is needed.
bool ReadComponent(const std::string& text, uint32_t& out)
{
    if (text.empty()) {
        out = 0;
        return true;
    }
    int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars takes a minus sign but no plus, so a plus is stepped over; a lone plus leaves no
    // digits and fails.
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, end, value);
    if (r.ec != std::errc() || r.ptr != end)
        return false;
    // Keeps the low byte, so 300 becomes 44 and -1 becomes 255, and the shifts in LoadPalettePage
    // cannot spill into a neighbouring channel.
    out = uint32_t(value) & 0xFFu;
    return true;
}

} // namespace

bool SavePalettePage(const std::wstring& path, const std::vector<CMangaPalette>& entries)
{
    TiXmlDocument doc;
    // LinkEndChild gives the node to its parent, which deletes it, so no node made here is freed
    // by hand.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("Palette");
    doc.LinkEndChild(root);
    for (const CMangaPalette& entry : entries) {
        TiXmlElement* e = new TiXmlElement("Color");
        e->SetAttribute("r", IntToStr(int32_t((entry.colour >> 16) & 0xFF)));
        e->SetAttribute("g", IntToStr(int32_t((entry.colour >> 8) & 0xFF)));
        e->SetAttribute("b", IntToStr(int32_t(entry.colour & 0xFF)));
        XmlSetAttrW(e, "name", entry.name);
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const std::string text = printer.Str();
    return WriteFileSafely(path, text.data(), text.size());
}

bool LoadPalettePage(const std::wstring& path, std::vector<CMangaPalette>& entries)
{
    if (!FileExists(path))
        return false;
    CFileRead file;
    if (!file.Read(path))
        return false;
    TiXmlDocument doc;
    const std::string text(reinterpret_cast<const char*>(file.m_buffer), size_t(file.m_size));
    if (!ParseXmlText(doc, text, TIXML_ENCODING_UTF8) || doc.Error())
        return false;
    const TiXmlElement* root = doc.FirstChildElement("Palette");
    if (!root)
        return true;
    // Cleared only once the root is found, so the exits above leave the list alone; a Palette
    // without swatches yields an empty list.
    entries.clear();
    for (const TiXmlElement* e = root->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
        uint32_t r = 0, g = 0, b = 0;
        if (!ReadComponent(XmlGetAttr(e, "r"), r) || !ReadComponent(XmlGetAttr(e, "g"), g) ||
            !ReadComponent(XmlGetAttr(e, "b"), b))
            continue;
        CMangaPalette entry;
        entry.colour = 0xFF000000u | r << 16 | g << 8 | b;
        entry.name = Utf8ToWide(XmlGetAttr(e, "name"));
        entries.push_back(entry);
    }
    return true;
}

} // namespace reru
