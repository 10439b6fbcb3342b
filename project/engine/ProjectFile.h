#pragma once
// The .tvps project file apart from the model: a parse of its bytes into a record that the model
// takes over only when the whole parse succeeded, and the open command's routine.
//
// The file is XML in UTF-8: a root "Project" with sixteen attributes (begin, dir, nombre, width,
// height, unitx, unity, dpi, type, nombreFont, nombrePos, nombreSize, nombreAdjustX,
// nombreAdjustY, nombreEdgeEnabled, nombreEdgePixel) and one "Page" per page with six (filename,
// spread, nombrePos, nombreAdjustX, nombreAdjustY, nombreDisabled).

#include <memory>
#include <string>
#include <vector>

#include "project/engine/MangaNombreInfo.h"
#include "project/engine/MangaPage.h"

class TiXmlDocument;

namespace reru {

class CMangaProjectView;

struct TMangaProjectFile {
    int begin = 1;
    int dir = 0;
    bool nombre = true;
    double width = 1024;
    double height = 1024;
    int unitx = 0;
    int unity = 0;
    int dpi = 600;
    int type = -1;
    CMangaNombreInfo nombreInfo;
    std::vector<std::unique_ptr<CMangaPage>> pages;

    // The model's stored settings, without pages.
    void TakeSettings(const CMangaProjectView& model);
    // Settings, pages and path into the model; the current page becomes 0, or -1 without pages.
    void CommitTo(CMangaProjectView& model, const std::wstring& path);
};

// Reads project file bytes over the record's settings. A project attribute that is not empty
// replaces its setting; one that does not convert (not a number, out of its bound, not finite)
// stops the reading of the project attributes, and the pages are read all the same. Each "Page"
// adds a page; a value that does not convert there ends that page. Bools are true for exactly
// "true". Page names take "/" for every "\". When both pages of a spread carry the flag, the
// second loses it. False, with the record as it was, for text past kMaxProjectFileBytes or
// kMaxProjectMarkup, text that does not parse, a root that is not "Project", or more than
// kMaxProjectPages pages.
bool ParseProjectText(const std::string& text, TMangaProjectFile& file);

// The project as an XML document in the layout Save writes.
void BuildProjectXml(const CMangaProjectView& model, TiXmlDocument& doc);

// What the open command runs for a ".tvps" file: Load into the model, with `missing` telling
// whether linked pages could not be found. False, the model unchanged, when nothing was read.
bool LoadProjectFile(CMangaProjectView& model, const std::wstring& path, bool& missing);

} // namespace reru
