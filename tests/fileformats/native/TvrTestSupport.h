#pragma once
// Documents for the description tests: an engine with a canvas and layers of every kind, saved
// as a .tvr pair in a fresh folder; descriptions edited as XML and read back against the saved
// pack; and a few checks of the document state a failed load must not change.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "document/MangaEngine.h"
#include "fileformats/native/DocumentSteps.h"
#include "fileformats/native/TvrFile.h"
#include "tests/fileformats/native/NativeTestSupport.h"

namespace tvtest {

inline std::unique_ptr<reru::CMangaEngine> NewEngine(int width, int height) {
  auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
  engine->Reset(width, height);
  return engine;
}

inline reru::CMangaLayer* AddLayer(reru::CMangaEngine& engine, int kind) {
  reru::CMangaLayer* layer = reru::AddLayerAbove(engine, kind);
  EXPECT_NE(layer, nullptr);
  return layer;
}

inline std::string TextOf(const std::filesystem::path& p) {
  const Bytes b = ReadAll(p);
  return std::string(b.begin(), b.end());
}

// A parsed description to edit.
class Description {
 public:
  explicit Description(const std::string& text) {
    doc_.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_FALSE(doc_.Error()) << text;
  }
  TiXmlElement* Root() { return doc_.RootElement(); }
  TiXmlElement* Child(const char* name) { return Root()->FirstChildElement(name); }
  TiXmlElement* Layer(int i) {
    TiXmlElement* e = Child("Layers")->FirstChildElement("Layer");
    for (int k = 0; k < i && e != nullptr; ++k) e = e->NextSiblingElement("Layer");
    return e;
  }
  std::string Text() const {
    TiXmlPrinter printer;
    doc_.Accept(&printer);
    return printer.CStr();
  }

 private:
  TiXmlDocument doc_;
};

// A folder holding one saved .tvr pair.
class SavedTvr {
 public:
  explicit SavedTvr(reru::CMangaEngine& engine, const reru::CTVRSaveOption& options = {}) {
    saved_ = reru::SaveTvr(engine, Xml(), options);
    EXPECT_TRUE(saved_);
  }
  bool Saved() const { return saved_; }
  std::wstring Xml() const { return dir_.W("doc.tvr"); }
  std::wstring Pack() const { return dir_.W("doc.tvrbin"); }
  std::string XmlText() const { return TextOf(dir_.P("doc.tvr")); }
  std::uint64_t PackSize() const { return std::filesystem::file_size(dir_.P("doc.tvrbin")); }
  const TempFolder& Dir() const { return dir_; }

  // Reads a description (the saved one unless given) against the saved pack into the engine.
  bool LoadInto(reru::CMangaEngine& engine, reru::CTVROpenInfo& info, const std::string& text = {}) const {
    return reru::LoadTvrText(engine, text.empty() ? XmlText() : text, Pack(), 0, PackSize(), nullptr,
                             info, nullptr);
  }
  // The same into a fresh engine.
  std::unique_ptr<reru::CMangaEngine> Load(reru::CTVROpenInfo& info, const std::string& text = {},
                                           bool* ok = nullptr) const {
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    const bool loaded = LoadInto(*engine, info, text);
    if (ok != nullptr) *ok = loaded;
    else EXPECT_TRUE(loaded);
    return engine;
  }

 private:
  TempFolder dir_;
  bool saved_ = false;
};

// What a failed load must leave as it was.
struct DocumentState {
  explicit DocumentState(const reru::CMangaEngine& e)
      : width(e.GetWidth()), height(e.GetHeight()), dpi(e.GetDpi()), layers(e.GetLayers().Count()),
        revision(e.GetRevision()), createTime(e.GetCreateTime()), guides(e.GetGuides().size()) {
    for (int i = 0; i < layers; ++i) ids.push_back(e.GetLayer(i)->GetId());
  }
  bool operator==(const DocumentState&) const = default;
  int width, height, dpi, layers, revision, createTime;
  std::size_t guides;
  std::vector<int> ids;
};

}  // namespace tvtest
