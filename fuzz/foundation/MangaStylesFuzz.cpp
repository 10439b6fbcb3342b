// The canvas-size presets file: any bytes load without harm, and what a load keeps is saved in a
// form that loads back to the same presets, file after file.

#include <string>

#include "foundation/MangaStyles.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

TV_FUZZ_TARGET(MangaStyles) {
  const std::filesystem::path file = tvfuzz::ScratchPath("style.xml");
  if (!tvfuzz::WriteFileBytes(file, std::string(reinterpret_cast<const char*>(data), size))) return;
  const std::wstring path = reru::Utf8ToWide(file.string());

  reru::CMangaStyles first;
  first.Load(path);
  TV_FUZZ_CHECK(first.Save(path));
  const std::string once = tvfuzz::ReadFileBytes(file);

  reru::CMangaStyles second;
  TV_FUZZ_CHECK(second.Load(path));
  TV_FUZZ_CHECK(second.Count() == first.Count());
  for (int i = 0; i < first.Count() && i < second.Count(); ++i) {
    const reru::TMangaStyle& a = first.Styles()[static_cast<std::size_t>(i)];
    const reru::TMangaStyle& b = second.Styles()[static_cast<std::size_t>(i)];
    TV_FUZZ_CHECK(a.widthUnit == b.widthUnit && a.heightUnit == b.heightUnit && a.dpi == b.dpi);
  }
  TV_FUZZ_CHECK(second.Save(path));
  TV_FUZZ_CHECK(tvfuzz::ReadFileBytes(file) == once);

  // The dialog's own edits keep the list within its limit once it is there.
  reru::TMangaStyle style;
  style.width = 210;
  style.height = 297;
  style.widthUnit = 1;
  style.heightUnit = 1;
  style.dpi = 600;
  second.Add(style);
  TV_FUZZ_CHECK(second.Count() >= 1 && reru::CMangaStyles::IsSame(second.Styles()[0], style));
  second.Delete(second.Count());
  second.Delete(-1);
}
