/*
 * Keeps a list of size presets with the latest added in front and stores it as XML. Add moves or
 * inserts at the front, and Save writes in list order, so the order survives a round trip. Load
 * appends to what the list already holds, without looking for duplicates or applying the limit.
 * Units are codes in memory and words in the file, so UnitName and UnitCode must change together.
 */
#include "foundation/MangaStyles.h"

#include "foundation/ConfigFile.h"
#include "foundation/NumberText.h"
#include "foundation/StrToNum.h"
#include "foundation/XmlHelpers.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <cmath>

namespace reru {

namespace {

const char* UnitName(std::int32_t unit)
{
    switch (unit) {
    case 1:
        return "cm";
    case 2:
        return "inch";
    default:
        // Any other code is written as "pixel" and so comes back as 0.
        return "pixel";
    }
}

std::int32_t UnitCode(const std::string& name)
{
    if (name == "cm") {
        return 1;
    }
    if (name == "inch") {
        return 2;
    }
    return 0;
}

} // namespace

bool CMangaStyles::IsSame(const TMangaStyle& a, const TMangaStyle& b)
{
    // Widths of 21.0 and 21.005 count as the same, while units and dpi must match exactly. Nothing
    // is converted: 2.54 cm and 1 inch are two presets.
    return std::fabs(a.width - b.width) < 0.01 && std::fabs(a.height - b.height) < 0.01 &&
           a.widthUnit == b.widthUnit && a.heightUnit == b.heightUnit && a.dpi == b.dpi;
}

bool CMangaStyles::Add(const TMangaStyle& style)
{
    for (std::size_t i = 0; i < m_styles.size(); ++i) {
        if (IsSame(m_styles[i], style)) {
            // The new values replace the stored ones, even where they differ within the tolerance.
            // The erase shifts the later elements, which does no harm because the loop is left
            // right after it.
            m_styles.erase(m_styles.begin() + static_cast<std::ptrdiff_t>(i));
            m_styles.insert(m_styles.begin(), style);
            return false;
        }
    }
    // A list loaded longer than the limit keeps its length here; only a
    // list below the limit grows.
    if (m_styles.size() < static_cast<std::size_t>(kMaxStyles)) {
        m_styles.insert(m_styles.begin(), style);
    } else {
        // This needs a kMaxStyles above 0; with 0, an empty list would come here and pop_back
        // would have nothing to remove.
        m_styles.pop_back();
        m_styles.insert(m_styles.begin(), style);
    }
    return true;
}

void CMangaStyles::Delete(int index)
{
    if (index < 0 || index >= Count()) {
        return;
    }
    m_styles.erase(m_styles.begin() + index);
}

bool CMangaStyles::Load(const std::wstring& path)
{
    TiXmlDocument doc;
    if (!LoadXmlDocument(doc, path) || doc.Error()) {
        return false;
    }
    const TiXmlElement* root = doc.FirstChildElement("Styles");
    if (!root) {
        return false;
    }
    bool result = true;
    // One walk over the presets: looking each up by its index would take time that grows with
    // the square of their number, and a damaged file can hold any number.
    for (const TiXmlElement* e = root->FirstChildElement("Style"); e; e = e->NextSiblingElement("Style")) {
        TMangaStyle style;
        try {
            // All three numbers are parsed before the preset joins the list, so one that throws
            // leaves nothing half-read behind.
            style.dpi = StrToNumDef(XmlGetAttr(e, "dpi"), 600);
            style.width = StrToRealDef(XmlGetAttr(e, "width"), 512.0);
            style.height = StrToRealDef(XmlGetAttr(e, "height"), 512.0);
        } catch (const boost::bad_lexical_cast&) {
            // One damaged preset must not cost the others.
            result = false;
            continue;
        }
        style.widthUnit = UnitCode(XmlGetAttr(e, "widthUnit"));
        style.heightUnit = UnitCode(XmlGetAttr(e, "heightUnit"));
        // Presets are added even when another one was damaged, so a false result can still come
        // with a longer list.
        m_styles.push_back(style);
    }
    return result;
}

bool CMangaStyles::Save(const std::wstring& path) const
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Styles");
    for (const TMangaStyle& s : m_styles) {
        TiXmlElement e("Style");
        e.SetAttribute("width", RealToStr(s.width));
        e.SetAttribute("height", RealToStr(s.height));
        e.SetAttribute("widthUnit", UnitName(s.widthUnit));
        e.SetAttribute("heightUnit", UnitName(s.heightUnit));
        e.SetAttribute("dpi", IntToStr(s.dpi));
        // TinyXML inserts a copy, so the attributes must be set before this call; the same holds
        // for root below.
        root.InsertEndChild(e);
    }
    doc.InsertEndChild(root);
    return SaveXmlDocument(doc, path);
}

} // namespace reru
