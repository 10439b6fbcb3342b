// Writes the starting inputs of the foundation's fuzz targets with the program's own writers:
// settings and preset files as the stores save them, streams as the file stream and deflate
// write them, bitmaps and records as a copy puts them on the clipboard, and the hand-over as a
// second start sends it. Targets whose input is a script of operations get a few scripts that
// touch each operation. Usage: fuzz_foundation_seeds <folder>; fills <folder>/<target>/.

#include <stdlib.h>

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/FileSeek.h"
#include "foundation/MangaStyles.h"
#include "foundation/Mru.h"
#include "foundation/NumberText.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "foundation/Zlib.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "imaging/MangaSystemConfig.h"
#include "image/ImageTile.h"
#include "platform/ClipboardData.h"
#include "platform/qt/ClipboardPictures.h"
#include "platform/qt/SingleInstance.h"

namespace {

namespace fs = std::filesystem;

fs::path g_out;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = g_out / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::wstring Wide(const fs::path& p) { return reru::Utf8ToWide(p.string()); }

std::string Saved(const reru::CConfigFile& config, const fs::path& scratch) {
  config.Save(Wide(scratch / "config.xml"));
  return ReadFile(scratch / "config.xml");
}

void SettingsSeeds(const fs::path& scratch) {
  reru::CConfigFile empty;
  const std::string emptyFile = Saved(empty, scratch);
  Seed("ConfigFile", "empty.xml", emptyFile);
  Seed("Mru", "empty.xml", emptyFile);

  reru::CConfigFile config;
  reru::CMangaSystem system;
  reru::SaveMangaSystem(config, system);
  reru::CMRU files;
  files.Init(&config, 16, "Config", "MRUFiles");
  for (const wchar_t* path : {L"/home/a/絵/page.tvp", L"/home/a/b \"quoted\" & <x>.tvp", L"/tmp/簡体.png"}) files.Add(path);
  files.Save();
  reru::CMRU folders;
  folders.Init(&config, 8, "Config", "MRUFolders");
  folders.Add(L"/home/a/");
  folders.Save();
  config.SetStr("Tools", "Font", L"IPAGothic");
  config.SetReal("Tools", "Pitch", 0.25);
  config.SetNum("Tools", "Size", -5);
  config.SetBool("Tools", "Shown", false);
  const std::string full = Saved(config, scratch);
  Seed("ConfigFile", "settings.xml", full);
  Seed("Mru", "settings.xml", full);

  reru::CMangaStyles styles;
  reru::TMangaStyle a4;
  a4.width = 21.0;
  a4.height = 29.7;
  a4.widthUnit = 1;
  a4.heightUnit = 1;
  a4.dpi = 600;
  styles.Add(a4);
  reru::TMangaStyle pixels;
  pixels.width = 1024;
  pixels.height = 768;
  pixels.dpi = 72;
  styles.Add(pixels);
  reru::TMangaStyle inches;
  inches.width = 8.5;
  inches.height = 11;
  inches.widthUnit = 2;
  inches.heightUnit = 2;
  inches.dpi = 350;
  styles.Add(inches);
  styles.Save(Wide(scratch / "style.xml"));
  Seed("MangaStyles", "styles.xml", ReadFile(scratch / "style.xml"));
  reru::CMangaStyles none;
  none.Save(Wide(scratch / "style.xml"));
  Seed("MangaStyles", "empty.xml", ReadFile(scratch / "style.xml"));
}

void StreamSeeds(const fs::path& scratch) {
  // A record laid out the way the program's own formats write them.
  reru::CFileSeek out;
  out.OpenWrite(Wide(scratch / "record.bin"));
  out.WriteInt32(0x52455255);
  out.WriteValue(0x3344, 2);
  const char name[] = "layer";
  out.Write(name, 5);
  out.PadTo4(5, true);
  out.WriteInt32(12345);
  out.AlignWrite(4);
  out.Close();
  const std::string record = ReadFile(scratch / "record.bin");
  // Script: read 4, skip 2, align to 4, read 8, rewind, read past the end.
  const std::string script = {0, 4, 0, 1, 2, 0, 2, 4, 0, 8, 0, 3, 0, '\x7f', 0};
  Seed("FileReadSeek", "record", std::string(1, char(script.size())) + script + record);
  Seed("FileReadSeek", "empty", std::string(1, '\0'));

  const std::string text = "The quick brown fox 日本語 " + std::string(200, 'a') + record;
  for (const std::string& plain : {text, std::string(), std::string(5000, '\0')}) {
    std::vector<std::uint8_t> packed(plain.size() + 64);
    std::uint8_t* end = nullptr;
    if (reru::Deflate(plain.data(), std::uint32_t(plain.size()), packed.data(), std::uint32_t(packed.size()), &end)) {
      Seed("Inflate", "deflated" + std::to_string(plain.size()), std::string(packed.data(), end));
    }
  }
}

void TextSeeds() {
  Seed("TextConvert", "mixed", reru::WideToUtf8(L"A日本語 한 ü €\U0001F600 \U000E0001"));
  Seed("TextConvert", "ansi", reru::WideToAnsi(L"ｶﾀｶﾅ 漢字 ~\\"));
  Seed("PathParts", "plain", reru::WideToUtf8(reru::ReplaceExtension(L"/home/a/絵/page.tvp", L".png")));
  Seed("PathParts", "pattern", "*[.]*");
  Seed("PathParts", "hidden", ".config");
  Seed("PathParts", "unique", reru::WideToUtf8(reru::MakeUniqueFileName(L"/nonexistent/page_2.png")));
  Seed("Numbers", "real", reru::RealToStr(1234567.0));
  Seed("Numbers", "small", reru::RealToStr(1e-7));
  Seed("Numbers", "fixed", reru::RealToStrPrec(2.54, 3));
  Seed("Numbers", "int", reru::IntToStr(-2147483647 - 1));
  Seed("Numbers", "hex", reru::UIntToHex(0xFF00FF, 8));
  Seed("Numbers", "bool", reru::BoolToStr(true));
}

void ScriptSeeds() {
  // Key sequence: press and release of two keys, questions in between (see KeySequenceFuzz.cpp).
  Seed("KeySequence", "tap", std::string{0, 16, 7, 16, 1, 16, 7, 16, 3, 0, 3, 1, 6});
  Seed("KeySequence", "chord", std::string{0, 16, 0, 17, 4, 2, 16, 17, 5, 16, 1, 17, 5, 16, 2, 6});
  // Bit stream: a growth step of 4, writes that leave the byte boundary, padding, then reads,
  // seeks and a read past the end (see BitStreamFuzz.cpp for the operations).
  std::string bits(1, '\3');
  bits += std::string{2, 5} + std::string(16, '\x55');           // 5 bits
  bits += std::string{0} + "ABCD";                                // a 32-bit value
  bits += std::string{1, 3} + std::string(48, 'z');               // 3 bytes
  bits += std::string{8, 1, 9, 0, 11};                            // pad, align to 4, rewind
  bits += std::string{5, 5, 3, 4, 3, 10, 4};                      // read 5 bits, 32, 3 bytes, align
  bits += std::string{7, '\xfd', '\xff', 6, 2, 4, 40, 12};       // seek back, forward, overread
  Seed("BitStream", "mixed", bits);
}

void ClipboardSeeds() {
  plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
  reru::CImageTile32 colour;
  colour.Resize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) colour.SetPixel(x, y, 0x80000000u + 0x10203u * std::uint32_t(x + 3 * y));
  reru::CImageTile8 grey;
  grey.Resize(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) grey.SetPixel(x, y, std::uint8_t(40 * x + y));
  reru::CImageTile1 mono;
  mono.Resize(9, 2);
  mono.SetPixel(0, 0, 1);
  mono.SetPixel(8, 1, 1);
  Seed("Dib", "colour32", Bytes(reru::MakeDib32(colour)));
  Seed("Dib", "grey8", Bytes(reru::MakeDib8(grey)));
  Seed("Dib", "mono1", Bytes(reru::MakeDib1(mono)));

  // Pictures as other programs see the program's: the BMP and PNG files it offers them.
  const QByteArray dib32 = QByteArray::fromStdString(Bytes(reru::MakeDib32(colour)));
  const QByteArray grey8 = QByteArray::fromStdString(Bytes(reru::MakePictureDib8(grey, 0xFFFF0000u)));
  Seed("ForeignPicture", "colour32.bmp", plat::BmpFileOfDib(dib32).toStdString());
  Seed("ForeignPicture", "colour32.png", plat::PngOfImage(plat::ImageOfDib(dib32, false)).toStdString());
  Seed("ForeignPicture", "grey8.png", plat::PngOfImage(plat::ImageOfDib(grey8, true)).toStdString());
  Seed("ForeignPicture", "grey8.dib", grey8.toStdString());
  Seed("ForeignPicture", "mono1.dib", Bytes(reru::MakePictureDib1(mono, 0xFF0000FFu)));

  reru::CopyTile32ToClipboard(colour);
  Seed("ClipboardRecord", "own-image", Bytes(*plat::Clipboard().Read(plat::ClipFormat::Record)));
  reru::TClipboardHeader objects;
  objects.kind = reru::kClipboardKindObjectsCopied;
  const std::uint8_t payload[8] = {1, 0, 0, 0, 42, 0, 0, 0};
  objects.length = sizeof payload;
  reru::PutPrivateBlock(objects, payload, true);
  Seed("ClipboardRecord", "objects", Bytes(*plat::Clipboard().Read(plat::ClipFormat::Record)));
  reru::CConfigFile xml;
  xml.SetStr("Clip", "Text", L"x");
  const fs::path scratch = g_out / ".scratch";
  Seed("ClipboardRecord", "xml-text", Saved(xml, scratch));
}

// The hand-over exactly as a second start sends it, caught by a listener on another thread.
void HandOverSeeds(const fs::path& scratch) {
  ::setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
  int argc = 1;
  char name[] = "seeds";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  plat::SingleInstance sender("tvseeds");
  const QString socketPath = QString::fromStdString(sender.SocketPath().string());
  for (const std::wstring& path : {std::wstring(L"/home/a/絵/page.tvp"), std::wstring()}) {
    std::vector<std::uint8_t> body;
    for (wchar_t c : path) {
      body.push_back(std::uint8_t(c & 0xFF));
      body.push_back(std::uint8_t((c >> 8) & 0xFF));
    }
    QLocalServer::removeServer(socketPath);
    std::string caught;
    std::unique_ptr<QThread> listener(QThread::create([&] {
      QLocalServer server;
      if (!server.listen(socketPath) || !server.waitForNewConnection(5000)) return;
      QLocalSocket* s = server.nextPendingConnection();
      while (s->waitForReadyRead(1000)) {
        const QByteArray got = s->readAll();
        caught.append(got.constData(), std::size_t(got.size()));
        if (caught.size() >= 8 + body.size()) break;
      }
      s->write("\1", 1);
      s->waitForBytesWritten(1000);
      s->disconnectFromServer();
    }));
    listener->start();
    QThread::msleep(200);
    sender.Send(0x48064806, body, 2000);
    listener->wait();
    Seed("SingleInstance", path.empty() ? "bring-to-front" : "open-file", caught);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  const fs::path scratch = g_out / ".scratch";
  fs::create_directories(scratch);
  // It also serves as the runtime folder, which must be the user's alone.
  fs::permissions(scratch, fs::perms::owner_all);
  SettingsSeeds(scratch);
  StreamSeeds(scratch);
  TextSeeds();
  ScriptSeeds();
  ClipboardSeeds();
  HandOverSeeds(scratch);
  fs::remove_all(scratch);
  return 0;
}
