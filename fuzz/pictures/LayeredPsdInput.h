#pragma once
// How a fuzz input or a sample of the layered-PSD corpus reaches the layered PSD reader; the fuzzer
// and the tests share it, so every corpus file is both a fuzzer seed and a test case.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/psd/PsdFile.h"
#include "fuzz/pictures/PictureInputs.h"

namespace tvpicfuzz {

// The input read into a new engine, once plainly and once with every option on; returns what the
// plain read answered.
inline bool FeedLayeredPsd(const uint8_t* data, size_t size)
{
    InputFile file(data, size);
    if (!file.Ok())
        return false;
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    const bool read = reru::LoadPsd(file.Path(), engine.get(), nullptr, nullptr);
    auto other = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    reru::TPSDLoadOption option;
    option.reduceKinds = true;
    option.ignoreColor = true;
    reru::LoadPsd(file.Path(), other.get(), &option, nullptr);
    return read;
}

} // namespace tvpicfuzz
