#pragma once
// Fixtures for the object element tests: a document with a vector layer, elements printed as
// text, and a pack written to a file and opened again, so that chunks take the real way.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "fileformats/native/DocumentSteps.h"
#include "foundation/ChunkPack.h"
#include "tests/foundation/TempFolder.h"

namespace tvtest {

inline std::string Print(const TiXmlNode& node) {
  TiXmlPrinter printer;
  printer.SetStreamPrinting();
  node.Accept(&printer);
  return printer.CStr();
}

inline TiXmlElement Parse(const std::string& text) {
  TiXmlDocument doc;
  doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
  EXPECT_FALSE(doc.Error()) << text;
  return doc.RootElement() ? *doc.RootElement() : TiXmlElement("none");
}

// A 400 x 300 document at 300 dpi with one empty vector layer.
class VectorDocument {
 public:
  VectorDocument() : engine_(std::make_unique<reru::CMangaEngine>(nullptr, nullptr)) {
    engine_->Reset(400, 300);
    engine_->SetDpi(300);
    layer_ = reru::AddLayerAbove(*engine_, reru::CMangaLayer::kVector);
  }
  reru::CMangaEngine& Engine() { return *engine_; }
  reru::CMangaLayer& Layer() { return *layer_; }
  reru::CMangaVector& Add() {
    int index = 0;
    reru::CMangaVector* object = layer_->GetVectors().Add(index);
    object->SetEngine(engine_.get());
    return *object;
  }
  reru::CMangaVector& At(int i) { return *layer_->GetVectors().Get(i); }
  int Count() const { return layer_->GetVectors().Count(); }

 private:
  std::unique_ptr<reru::CMangaEngine> engine_;
  reru::CMangaLayer* layer_ = nullptr;
};

// A text object of the given lines in pixel sizes, drawn at (x, y) with the scripted test font
// (tests/objects/text/ScriptedFont.h, installed by the caller); named after its first line.
inline reru::CTextBalloon MakeText(reru::CMangaVector& object, const std::vector<std::wstring>& lines, double size,
                                   int x, int y) {
  object.SetText(L"");
  reru::CTextBalloon balloon;
  balloon.SetFont(L"Scripted", 0);
  balloon.SetUnit(1);
  balloon.SetCharSize(size);
  balloon.SetLines(lines);
  object.SetPosition(x, y);
  object.RenderText(balloon);
  object.GetProp().name = balloon.GetFirstLine();
  return balloon;
}

// A pack file being written, then read.
class PackFile {
 public:
  PackFile() { EXPECT_TRUE(encode_.Open(Path())); }
  reru::CPackerEncode& Encode() { return encode_; }
  // Closes the writing side and opens the file for reading.
  reru::CPackerDecode& Decode() {
    if (!decoding_) {
      EXPECT_TRUE(encode_.Close());
      EXPECT_TRUE(decode_.Open(Path()));
      decoding_ = true;
    }
    return decode_;
  }
  std::wstring Path() const { return dir_.W("objects.tvrbin"); }

 private:
  TempFolder dir_;
  reru::CPackerEncode encode_;
  reru::CPackerDecode decode_;
  bool decoding_ = false;
};

}  // namespace tvtest
