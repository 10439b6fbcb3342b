/*
 * Converts between a project's XML text, the plain record TMangaProjectFile and the live project
 * model. Reading goes in two stages: ParseProjectText fills a record from the text, then CommitTo
 * moves that record into the model, so text that is refused never reaches the model through here.
 * The record passed in also supplies the value of each setting the text leaves out, and
 * TakeSettings can fill it from a model beforehand. Writing goes straight from the model to an XML
 * document in BuildProjectXml.
 */
#include "project/engine/ProjectFile.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>

#include "foundation/NumberText.h"
#include "foundation/StrToNum.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlParse.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectLimits.h"

namespace reru {

namespace {

// Strict whole number within [low, high]; false (value untouched) for anything else.
bool ReadInt(const std::string& text, int low, int high, int& value)
{
    int read = 0;
    try {
        read = StrToNum(text);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    if (read < low || read > high)
        return false;
    value = read;
    return true;
}

// Strict finite number within (low, high] when lowOpen, else [low, high].
bool ReadReal(const std::string& text, double low, double high, bool lowOpen, double& value)
{
    double read = 0;
    try {
        read = StrToReal(text);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
    // The finite test has to be there because NaN compares false with both bounds and would pass
    // them. With lowOpen the lower bound itself is refused: a paper width of 0 fails, while one of
    // exactly kMaxProjectPaperSize is taken.
    if (!std::isfinite(read) || read > high || read < low || (lowOpen && read == low))
        return false;
    value = read;
    return true;
}

// A resolution written as a number of any form, truncated toward zero.
bool ReadDpi(const std::string& text, int& value)
{
    double read = 0;
    // The bound is one above the maximum so that a fraction over it can still truncate into range:
    // kMaxProjectDpi + 0.5 becomes kMaxProjectDpi. Exactly kMaxProjectDpi + 1 passes here too and
    // is refused after the truncation. The lower bound applies before truncating, so
    // kMinProjectDpi - 0.5 fails.
    if (!ReadReal(text, kMinProjectDpi, double(kMaxProjectDpi) + 1.0, false, read))
        return false;
    const int dpi = static_cast<int>(read);
    if (dpi > kMaxProjectDpi)
        return false;
    value = dpi;
    return true;
}

// Anything but the exact lower-case word counts as false, so a flag has no failing form and cannot
// stop the reading of the attributes after it.
bool ReadBool(const std::string& text) { return text == "true"; }

// The project attributes in the order they are written; reading stops at the first one that is
// present and does not convert.
void ReadProjectAttributes(const TiXmlElement* root, TMangaProjectFile& f)
{
    CMangaNombreInfo& n = f.nombreInfo;
    const auto attr = [root](const char* name) { return XmlGetAttr(root, name); };
    std::string t;
    // An absent or empty attribute is skipped and its field keeps the value it came with. A bad
    // one ends the reading but is not reported: with dpi="abc", the width and height read before
    // it stay, and type and the page number settings after it keep their earlier values.
    if (!(t = attr("begin")).empty() && !ReadInt(t, kMinProjectBegin, kMaxProjectBegin, f.begin))
        return;
    if (!(t = attr("dir")).empty() && !ReadInt(t, 0, 1, f.dir))
        return;
    if (!(t = attr("nombre")).empty())
        f.nombre = ReadBool(t);
    if (!(t = attr("width")).empty() && !ReadReal(t, 0.0, kMaxProjectPaperSize, true, f.width))
        return;
    if (!(t = attr("height")).empty() && !ReadReal(t, 0.0, kMaxProjectPaperSize, true, f.height))
        return;
    if (!(t = attr("unitx")).empty() && !ReadInt(t, 0, 2, f.unitx))
        return;
    if (!(t = attr("unity")).empty() && !ReadInt(t, 0, 2, f.unity))
        return;
    if (!(t = attr("dpi")).empty() && !ReadDpi(t, f.dpi))
        return;
    // Any whole number: values other than 0 to 3 mean no preset.
    if (!(t = attr("type")).empty() && !ReadInt(t, -2147483647 - 1, 2147483647, f.type))
        return;
    const std::wstring font = XmlGetAttrW(root, "nombreFont");
    if (!font.empty())
        n.nombreFont = font;
    if (!(t = attr("nombrePos")).empty() && !ReadInt(t, 0, 3, n.nombrePos))
        return;
    if (!(t = attr("nombreSize")).empty() && !ReadReal(t, 0.0, kMaxNombreSize, true, n.nombreSize))
        return;
    if (!(t = attr("nombreAdjustX")).empty() && !ReadInt(t, -kMaxNombreAdjust, kMaxNombreAdjust, n.nombreAdjustX))
        return;
    if (!(t = attr("nombreAdjustY")).empty() && !ReadInt(t, -kMaxNombreAdjust, kMaxNombreAdjust, n.nombreAdjustY))
        return;
    if (!(t = attr("nombreEdgeEnabled")).empty())
        n.nombreEdgeEnabled = ReadBool(t);
    if (!(t = attr("nombreEdgePixel")).empty() && !ReadInt(t, 0, kMaxNombreEdgePixel, n.nombreEdgePixel))
        return;
}

// A bad number ends the reading of this page's attributes only; the page itself is still kept.
// Both flags are read ahead of the numbers, so a bad number cannot lose them.
void ReadPageAttributes(const TiXmlElement* e, CMangaPage& page)
{
    page.filename = NormalisePageName(XmlGetAttrW(e, "filename"));
    std::string t;
    if (!(t = XmlGetAttr(e, "spread")).empty())
        page.spread = ReadBool(t);
    if (!(t = XmlGetAttr(e, "nombreDisabled")).empty())
        page.nombreDisabled = ReadBool(t);
    if (!(t = XmlGetAttr(e, "nombrePos")).empty() && !ReadInt(t, -1, 3, page.nombrePos))
        return;
    if (!(t = XmlGetAttr(e, "nombreAdjustX")).empty() &&
        !ReadInt(t, -kMaxNombreAdjust, kMaxNombreAdjust, page.nombreAdjustX))
        return;
    // The result can be ignored because nothing follows that a failure would have to skip.
    if (!(t = XmlGetAttr(e, "nombreAdjustY")).empty())
        ReadInt(t, -kMaxNombreAdjust, kMaxNombreAdjust, page.nombreAdjustY);
}

// When both pages of a row carry the spread flag, the second loses it; a flag on a page without
// a partner stays as the file has it.
void ClearDoubleSpreads(int begin, std::vector<std::unique_ptr<CMangaPage>>& pages)
{
    // With an odd first number the rows are {0}, {1, 2}, ...; with an even one {0, 1}, ...
    const std::size_t firstOfPair = (begin & 1) != 0 ? 1 : 0;
    // With begin 1 and four pages, only indices 1 and 2 are compared; 0 and 3 have no partner.
    // Writing the test as i + 1 < size keeps it right for an empty list, where size - 1 would wrap
    // round.
    for (std::size_t i = firstOfPair; i + 1 < pages.size(); i += 2) {
        if (pages[i]->spread && pages[i + 1]->spread)
            pages[i + 1]->spread = false;
    }
}

// An upper bound on the elements and attributes, found without parsing. Closing tags and signs
// inside text count as well: <Page spread="true"></Page> gives 3.
std::size_t CountMarkup(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '<') +
                                    std::count(text.begin(), text.end(), '='));
}

} // namespace

void TMangaProjectFile::TakeSettings(const CMangaProjectView& model)
{
    begin = model.GetBegin();
    dir = model.GetDir();
    nombre = model.GetNombre();
    width = model.GetWidth();
    height = model.GetHeight();
    unitx = model.GetUnitX();
    unity = model.GetUnitY();
    dpi = model.GetDpi();
    type = model.GetType();
    nombreInfo = model.nombreInfo;
    // Only settings are taken over; the pages come from the text that is parsed afterwards.
    pages.clear();
}

// Uses up the record: its pages move to the model, so a second commit would give a project without
// pages.
void TMangaProjectFile::CommitTo(CMangaProjectView& model, const std::wstring& path)
{
    model.SetBegin(begin);
    model.SetDir(dir);
    model.SetNombre(nombre);
    model.SetWidth(width);
    model.SetHeight(height);
    model.SetUnitX(unitx);
    model.SetUnitY(unity);
    model.SetDpi(dpi);
    model.SetType(type);
    model.nombreInfo = nombreInfo;
    model.pages_ = std::move(pages);
    // A moved-from vector may hold anything valid, so it is emptied explicitly.
    pages.clear();
    model.SetPath(path);
    // Comes after the new pages are in place, since the index depends on whether there are any.
    model.SetCurrentIndex(model.IsEmpty() ? -1 : 0);
}

// `file` is both input and output: its settings are the defaults, and it is replaced only on
// success. On false it is unchanged.
bool ParseProjectText(const std::string& text, TMangaProjectFile& file)
{
    // Both limits are checked before the parser builds its tree, whose memory grows with the
    // markup.
    if (text.size() > kMaxProjectFileBytes || CountMarkup(text) > kMaxProjectMarkup)
        return false;
    TiXmlDocument doc;
    if (!ParseXmlText(doc, text, TIXML_ENCODING_UTF8) || doc.Error())
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr || root->ValueStr() != "Project")
        return false;
    if (XmlChildCount(root, "Page") > kMaxProjectPages)
        return false;

    // Copied field by field because the pages are held by unique_ptr, which rules out copying the
    // whole record. A setting added to the record has to be added here too, or its default is
    // lost.
    TMangaProjectFile read;
    read.begin = file.begin;
    read.dir = file.dir;
    read.nombre = file.nombre;
    read.width = file.width;
    read.height = file.height;
    read.unitx = file.unitx;
    read.unity = file.unity;
    read.dpi = file.dpi;
    read.type = file.type;
    read.nombreInfo = file.nombreInfo;
    ReadProjectAttributes(root, read);
    for (const TiXmlElement* e = root->FirstChildElement("Page"); e != nullptr;
         e = e->NextSiblingElement("Page")) {
        auto page = std::make_unique<CMangaPage>();
        ReadPageAttributes(e, *page);
        read.pages.push_back(std::move(page));
    }
    // Needs the final first number, which decides how pages pair up, so it runs after the
    // attributes and all pages are read.
    ClearDoubleSpreads(read.begin, read.pages);
    file = std::move(read);
    return true;
}

// Names and value forms have to match what ReadProjectAttributes and ReadPageAttributes accept.
void BuildProjectXml(const CMangaProjectView& model, TiXmlDocument& doc)
{
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Project");
    const CMangaNombreInfo& n = model.nombreInfo;
    root.SetAttribute("begin", IntToStr(model.GetBegin()));
    root.SetAttribute("dir", IntToStr(model.GetDir()));
    root.SetAttribute("nombre", BoolToStr(model.GetNombre()));
    root.SetAttribute("width", RealToStr(model.GetWidth()));
    root.SetAttribute("height", RealToStr(model.GetHeight()));
    root.SetAttribute("unitx", IntToStr(model.GetUnitX()));
    root.SetAttribute("unity", IntToStr(model.GetUnitY()));
    root.SetAttribute("dpi", IntToStr(model.GetDpi()));
    root.SetAttribute("type", IntToStr(model.GetType()));
    XmlSetAttrW(&root, "nombreFont", n.nombreFont);
    root.SetAttribute("nombrePos", IntToStr(n.nombrePos));
    root.SetAttribute("nombreSize", RealToStr(n.nombreSize));
    root.SetAttribute("nombreAdjustX", IntToStr(n.nombreAdjustX));
    root.SetAttribute("nombreAdjustY", IntToStr(n.nombreAdjustY));
    root.SetAttribute("nombreEdgeEnabled", BoolToStr(n.nombreEdgeEnabled));
    root.SetAttribute("nombreEdgePixel", IntToStr(n.nombreEdgePixel));
    for (int i = 0; i < model.GetPageCount(); ++i) {
        const CMangaPage& page = *model.GetPage(i);
        TiXmlElement e("Page");
        XmlSetAttrW(&e, "filename", page.filename);
        e.SetAttribute("spread", BoolToStr(page.spread));
        e.SetAttribute("nombrePos", IntToStr(page.nombrePos));
        e.SetAttribute("nombreAdjustX", IntToStr(page.nombreAdjustX));
        e.SetAttribute("nombreAdjustY", IntToStr(page.nombreAdjustY));
        e.SetAttribute("nombreDisabled", BoolToStr(page.nombreDisabled));
        // TinyXML inserts a copy of the element, so its attributes must be set before this; for
        // the same reason the root goes into the document last.
        root.InsertEndChild(e);
    }
    doc.InsertEndChild(root);
}

bool LoadProjectFile(CMangaProjectView& model, const std::wstring& path, bool& missing)
{
    // Reset first so that a value left from an earlier call cannot be taken for this one's.
    missing = false;
    return model.Load(path, missing);
}

} // namespace reru
