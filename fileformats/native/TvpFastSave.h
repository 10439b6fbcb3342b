#pragma once
// The fast .tvp save: a new container made from the open document and the .tvp it was last
// saved to, in which only the layers marked modified are encoded again; the pixel chunks of the
// other layers are copied, still compressed, from the previous file under their new names.

#include <cstdint>
#include <string>
#include <vector>

#include "fileformats/native/TvrFile.h"
#include "foundation/Progress.h"

namespace reru {

class CMangaEngine;

// Made fresh by the caller for each save; read back for the timings.
struct CTVRSaveFastInfo {
  // Milliseconds of each step, in order: description and pack, reading the previous file,
  // joining, checking.
  std::vector<std::uint32_t> stepTimes;
  // Milliseconds of each chunk copy.
  std::vector<std::uint32_t> copyTimes;
  // Reads the previous file; its load-data flag is switched off by the save.
  CTVROpenInfo openInfo;
  TProgressFunc progress = nullptr;
};

// Writes the document at newPath (which must differ from prevPath), using tmpXml and tmpPack as
// the parts on their way into the container; both are removed afterwards. Without a previous
// file the document is saved whole. True when the new file was written and passed the container
// checks; only then are the layers' modified flags cleared, so that a failed save leaves every
// changed layer to be encoded by the next one. On failure the document's creation time and save
// counter are as before.
bool SaveTvpFast(CMangaEngine& engine, CTVRSaveFastInfo& info, const std::wstring& prevPath,
                 const std::wstring& tmpXml, const std::wstring& tmpPack, const std::wstring& newPath);

}  // namespace reru
