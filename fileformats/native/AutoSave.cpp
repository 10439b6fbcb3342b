#include "fileformats/native/AutoSave.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/LayerPixels.h"
#include "fileformats/native/TVRSaveOption.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvrFile.h"
#include "foundation/ChunkPack.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"
#include "platform/Clock.h"

namespace reru {

namespace {

CMangaAutoSave::MemoryProbe& Probe() {
  static CMangaAutoSave::MemoryProbe probe;
  return probe;
}

bool RealProbe(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) return false;
  std::free(block);
  return true;
}

// The undo serial as the unsigned number the fields keep.
std::uint32_t SerialOf(const CMangaUndo& undo) { return static_cast<std::uint32_t>(undo.GetSerial()); }

}  // namespace

CMangaAutoSave::MemoryProbe CMangaAutoSave::InstallMemoryProbe(MemoryProbe probe) {
  MemoryProbe old = std::move(Probe());
  Probe() = std::move(probe);
  return old;
}

CMangaAutoSave::CMangaAutoSave() {
  const std::uint32_t now = plat::TickMs();
  changeTime_ = now;
  inputTime_ = now;
  passStart_ = now;
}

CMangaAutoSave::~CMangaAutoSave() {
  // An unfinished pass never replaces the last complete pack.
  if (pack_) pack_->Discard();
}

void CMangaAutoSave::TouchInput() { inputTime_ = plat::TickMs(); }

bool CMangaAutoSave::OpenPack(const std::wstring& packPath) {
  if (pack_) pack_->Discard();
  pack_ = std::make_unique<CPackerEncode>();
  return pack_->Open(packPath);
}

void CMangaAutoSave::Fail(bool write) {
  // Without memory the program is close to its end, and nothing is tried any more; a disk that
  // was full or a folder that was locked may be fine a minute later.
  if (!write) disabled_ = true;
  writeFailed_ = write;
  if (pack_) pack_->Discard();
  pack_.reset();
  nextLayer_ = -1;
  savingSerial_ = kNoSerial;
  // The next try waits for the quiet minute again, as a new change would, instead of writing
  // at every tick onto a disk that has just refused.
  changeSeen_ = true;
  changeTime_ = plat::TickMs();
}

bool CMangaAutoSave::CheckMemory() {
  const bool ok = Probe() ? Probe()(kMemoryProbeBytes) : RealProbe(kMemoryProbeBytes);
  if (!ok) Fail(false);
  return ok;
}

bool CMangaAutoSave::IsDue(const CMangaEngine& engine, const CMangaUndo& undo) {
  if (disabled_) return false;
  if (SerialOf(undo) == savedSerial_) return false;
  const std::uint32_t now = plat::TickMs();
  if (!changeSeen_) {
    changeSeen_ = true;
    changeTime_ = now;
  }
  if (now - changeTime_ <= kChangeAgeMs) return false;
  if (now - inputTime_ > kIdleMs) {
    if (engine.IsModified()) return true;
    // Unchanged since the last save: the next due pass starts afresh.
    savingSerial_ = kNoSerial;
    return false;
  }
  return false;
}

int CMangaAutoSave::Step(CMangaEngine& engine, const CMangaUndo& undo,
                         const std::wstring& descriptionPath, const std::wstring& packPath,
                         std::uint8_t compression) {
  if (!IsDue(engine, undo)) return kNotDue;
  return PassStep(engine, undo, descriptionPath, packPath, compression);
}

int CMangaAutoSave::WriteWhole(CMangaEngine& engine, const CMangaUndo& undo,
                               const std::wstring& descriptionPath, const std::wstring& packPath,
                               std::uint8_t compression) {
  if (disabled_) return kFailed;
  // A pass of its own from the first layer: one under way may have begun on older pixels.
  pack_.reset();
  savingSerial_ = kNoSerial;
  for (;;) {
    const int s = PassStep(engine, undo, descriptionPath, packPath, compression);
    if (s == kPassComplete || s == kFailed) return s;
  }
}

int CMangaAutoSave::PassStep(CMangaEngine& engine, const CMangaUndo& undo,
                             const std::wstring& descriptionPath, const std::wstring& packPath,
                             std::uint8_t compression) {
  const std::uint32_t p = SerialOf(undo);
  if (p != savingSerial_ || !pack_) {
    savingSerial_ = p;
    savedSerial_ = 0;
    nextLayer_ = 0;
    writeTime_ = 0;
    passStart_ = plat::TickMs();
    if (!OpenPack(packPath)) {
      Fail(true);
      return kFailed;
    }
    return kPassBegun;
  }
  if (nextLayer_ < engine.GetLayers().Count()) {
    if (!CheckMemory()) return kFailed;
    const std::uint32_t t = plat::TickMs();
    CTVRSaveOption options;
    options.compression = compression;
    const std::string name = "layer" + std::to_string(nextLayer_) + "img";
    if (!WriteLayerPixels(*pack_, kBinTypeTiles, name, *engine.GetLayer(nextLayer_), options)) {
      Fail(true);
      return kFailed;
    }
    nextLayer_ += 1;
    writeTime_ += static_cast<std::int32_t>(plat::TickMs() - t);
    return kLayerWritten;
  }
  if (!CheckMemory()) return kFailed;
  CTVRSaveOption options;
  options.compression = compression;
  options.writePixels = 0;
  options.pack = pack_.get();
  if (!WriteTvrXml(engine, descriptionPath, packPath, options)) {
    Fail(true);
    return kFailed;
  }
  // The pack is put in place only now; a short write shows here, and the pass is then no copy.
  const bool closed = pack_->Close();
  pack_.reset();
  if (!closed) {
    Fail(true);
    return kFailed;
  }
  savingSerial_ = savedSerial_ = p;
  changeSeen_ = false;
  nextLayer_ = -1;
  changeTime_ = inputTime_ = plat::TickMs();
  return kPassComplete;
}

bool WriteAutoSavePath(const std::wstring& infoPath, const std::wstring& documentPath) {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  auto* root = new TiXmlElement("Tovrin");
  root->SetAttribute("path", WideToUtf8(documentPath));
  doc.LinkEndChild(root);
  TiXmlPrinter printer;
  doc.Accept(&printer);
  const std::string text = printer.Str();
  return WriteFileSafely(infoPath, text.data(), text.size());
}

std::wstring ReadAutoSavePathText(const std::string& text) {
  TiXmlDocument doc;
  if (!ParseDescription(doc, text)) return L"Untitled";
  const TiXmlElement* root = doc.FirstChildElement("Tovrin");
  if (root == nullptr) return L"Untitled";
  const char* path = root->Attribute("path");
  if (path == nullptr) return L"";
  return Utf8ToWide(path);
}

std::wstring ReadAutoSavePath(const std::wstring& infoPath) {
  std::FILE* f = OpenCFile(infoPath, L"rb");
  if (f == nullptr) return L"Untitled";
  // One byte more than the bound tells a file that is too long from one that just fits.
  std::string text(kAutoSaveInfoMaxBytes + 1, '\0');
  const std::size_t n = std::fread(text.data(), 1, text.size(), f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed || n > kAutoSaveInfoMaxBytes) return L"Untitled";
  text.resize(n);
  return ReadAutoSavePathText(text);
}

bool PackAutoSave(const std::wstring& descriptionPath, const std::wstring& packPath,
                  const std::wstring& containerPath) {
  return PackTvp(descriptionPath, packPath, containerPath);
}

}  // namespace reru
