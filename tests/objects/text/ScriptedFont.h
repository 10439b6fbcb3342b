#pragma once
// A text service with fonts whose every number is known: each character's advance comes from a
// table (half the cell height when not listed), the baseline sits at three quarters of the
// cell, and a character draws as a solid box over its whole cell. Layout tests then know every
// pixel. Installed for the life of the object.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/TextService.h"

namespace reru::test {

struct TScriptedDraw {
    char32_t ch;
    int x, y;
    uint32_t rgb;
    plat::TextPixelFormat format;
};

struct TScriptedFontState {
    std::map<char32_t, int> advances;
    std::vector<plat::FontFamilyInfo> families;
    std::vector<plat::TextFaceRequest> requests;
    std::vector<TScriptedDraw> draws;
    std::vector<char32_t> measured;

    // Whether faces were asked for, each anti-aliased with the offset bold: the look of the
    // program's own lists.
    bool AllInListStyle() const
    {
        return !requests.empty() && std::all_of(requests.begin(), requests.end(), [](const plat::TextFaceRequest& r) {
                   return r.style.antiAlias && r.style.offsetBold;
               });
    }
    bool AnyBold() const
    {
        return std::any_of(requests.begin(), requests.end(), [](const plat::TextFaceRequest& r) { return r.style.bold; });
    }
};

class CScriptedFace : public plat::TextFace {
public:
    CScriptedFace(std::shared_ptr<TScriptedFontState> state, int cell) : state_(std::move(state)), cell_(cell) {}

    plat::TextFaceMetrics Metrics() const override { return {cell_ * 3 / 4, cell_ - cell_ * 3 / 4, cell_}; }

    int Advance(char32_t ch) override
    {
        state_->measured.push_back(ch);
        const auto it = state_->advances.find(ch);
        return it != state_->advances.end() ? it->second : cell_ / 2;
    }

    void DrawChar(char32_t ch, int x, int y, const plat::TextCanvas& canvas, uint32_t rgb) override
    {
        state_->draws.push_back({ch, x, y, rgb, canvas.format});
        const auto it = state_->advances.find(ch);
        const int advance = it != state_->advances.end() ? it->second : cell_ / 2;
        const uint8_t grey = uint8_t((((rgb >> 16) & 255) * 11 + ((rgb >> 8) & 255) * 16 + (rgb & 255) * 5) / 32);
        for (int py = std::max(y, 0); py < std::min(y + cell_, canvas.height); ++py)
            for (int px = std::max(x, 0); px < std::min(x + advance, canvas.width); ++px) {
                uint8_t* row = canvas.pixels + ptrdiff_t(py) * canvas.stride;
                if (canvas.format == plat::TextPixelFormat::Grey8) {
                    row[px] = grey;
                } else {
                    row[px * 4 + 0] = uint8_t(rgb);
                    row[px * 4 + 1] = uint8_t(rgb >> 8);
                    row[px * 4 + 2] = uint8_t(rgb >> 16);
                }
            }
    }

private:
    std::shared_ptr<TScriptedFontState> state_;
    int cell_;
};

class CScriptedFont : public plat::TextService {
public:
    CScriptedFont() : state_(std::make_shared<TScriptedFontState>()) {}

    std::unique_ptr<plat::TextFace> OpenFace(const plat::TextFaceRequest& request) override
    {
        state_->requests.push_back(request);
        if (request.cellHeight < 1)
            return nullptr;
        return std::make_unique<CScriptedFace>(state_, request.cellHeight);
    }
    std::vector<plat::FontFamilyInfo> Families() override { return state_->families; }

    TScriptedFontState& State() { return *state_; }

private:
    std::shared_ptr<TScriptedFontState> state_;
};

// Installs a scripted font for the life of the scope and puts the previous service back.
class CScriptedFontScope {
public:
    CScriptedFontScope() : font_(std::make_shared<CScriptedFont>()), previous_(plat::InstallTextService(font_)) {}
    ~CScriptedFontScope() { plat::InstallTextService(previous_); }
    CScriptedFontScope(const CScriptedFontScope&) = delete;
    CScriptedFontScope& operator=(const CScriptedFontScope&) = delete;

    TScriptedFontState& operator*() { return font_->State(); }
    TScriptedFontState* operator->() { return &font_->State(); }

private:
    std::shared_ptr<CScriptedFont> font_;
    std::shared_ptr<plat::TextService> previous_;
};

} // namespace reru::test
