// The layer list's picture: each shown row drawn into a row image (eye, pin, thumbnail or folder,
// texts, flags, selection and hover tints) and copied into the list image at its indent, then the
// drop indicator of a drag; the list image goes to the panel window in one copy.

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/SystemServices.h"
#include "imaging/ControlDrawing.h"
#include "imaging/MangaSystem.h"
#include "image/AACircle.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/PixelValues.h"
#include "objects/text/TextRender.h"
#include "panels/tools/LayerListView.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int H = CMangaViewLayer::RowHeight;
constexpr uint32_t kBackground = 0xFF808080u;
constexpr uint32_t kRowColour = 0xFFFFFFFFu;
constexpr uint32_t kLineColour = 0xFF202020u;
constexpr uint32_t kLinkedTint = 0xFF80E080u;
constexpr uint32_t kCheckerDark = 0xFFE0E0E0u;
constexpr uint32_t kRemoveFrame = 0xFFF05050u;
constexpr uint32_t kKeyColour = 0xFF0000FFu;
// The text sizes follow the row height in whole pixels: a height of 40 would give 13 for the first
// line and 13 * 9 / 10 = 11 for the second.
constexpr int kFontHeight = H / 3;
constexpr int kSmallFontHeight = kFontHeight * 9 / 10;
constexpr int kGearMargin = 4;

// Hover states.
enum : int { kHoverNone, kHoverEye, kHoverEyeShift, kHoverFolder, kHoverLink };
// Drop states.
enum : int { kDropNone, kDropIntoFolder, kDropBetween };

// A picture blended in with its alpha; with the key, its pure blue pixels stand for nothing.
void BlendIcon(CImage32& target, const CImage32* icon, int x, int y, uint8_t opacity, bool keyed)
{
    // Callers pass icons without checking them, for example for a layer type that has no kind
    // icon; a null one draws nothing.
    if (!icon)
        return;
    TDrawMode m;
    m.mode = keyed ? 33 : 6;
    m.keyColor = kKeyColour;
    m.opacity = opacity;
    target.BltEx(m, x, y, *icon);
}

void BlendKeyed(CImage32& target, const CImage32* icon, int x, int y, uint8_t opacity)
{
    BlendIcon(target, icon, x, y, opacity, true);
}

void BlendAlpha(CImage32& target, const CImage32* icon, int x, int y, uint8_t opacity)
{
    BlendIcon(target, icon, x, y, opacity, false);
}

void Disc(CImage32& image, double cx, double cy, double r, uint32_t colour, uint8_t opacity)
{
    TCircleInfo32 info;
    info.colour = colour;
    info.opacity = opacity;
    FillCircle32(image, cx, cy, r, info);
}

// A frame of the width inside the rectangle.
void Frame(CImage32& image, int x, int y, int w, int h, int width, uint32_t colour)
{
    // Each step moves in by one pixel on all four sides, so a 20 pixel box with width 2 gets
    // outlines of 20 and 18 pixels and does not grow outwards.
    for (int k = 0; k < width; ++k)
        DrawRect(image, x + k, y + k, w - 2 * k, h - 2 * k, colour, 255);
}

} // namespace

// Rebuilds the whole list image on each call: rows first, then the drop mark over them. It also
// settles dropValid_, so whether a drag may be dropped depends on the last drawing. Hover and drop
// state are worked out once here and passed to the rows.
void CMangaViewLayer::Draw(ILayerListWindow* window, CMangaView* view)
{
    list_.Fill(kBackground);
    CMangaEngine* engine = EngineOf(view);
    TRows rows;
    CollectRows(view, rows);
    const int count = rows.Count();
    // Cleared up front, so an empty list, a missing document or a refused target leaves no drop
    // allowed from an earlier drawing.
    dropValid_ = false;
    if (engine && count > 0 && list_.Width() > 0 && list_.Height() > 0) {
        const CMangaLayer* current = engine->GetCurrentLayer();

        int hoverState = kHoverNone;
        if (hoverPosition_ >= 0 && hoverPosition_ < count) {
            const int index = rows.indices[size_t(hoverPosition_)];
            // The zones are measured from the row's own left edge, because a row inside a folder
            // is shifted right by its indent. A negative value means the pointer is in the empty
            // space left of the row.
            const int a = pointerX_ - IndentOf(*engine, index);
            if (a >= 0 && a < kEyeWidth)
                hoverState = IsKeyDown(plat::kVkShift) ? kHoverEyeShift : kHoverEye;
            else if (a >= kEyeWidth && a < kLinkRight)
                hoverState = kHoverLink;
            else if (rows.layers[size_t(hoverPosition_)]->IsFolder() && a >= kLinkRight &&
                     a < kLinkRight + kFolderIconWidth)
                hoverState = kHoverFolder;
        }

        int dropState = kDropNone;
        int dropPosition = -1;
        if (pressLayer_ >= 0) {
            // While a layer is pressed, DropPosition() names the row under consideration, or -1
            // for none, and says whether the drop would go into a folder.
            bool intoFolder = false;
            dropPosition = DropPosition(view, &intoFolder);
            if (dropPosition != -1) {
                const int target = LayerIndexAt(view, dropPosition);
                // Starts as refused, so the drop counts as allowed just when CanDrop() clears the
                // flag.
                bool refused = true;
                const bool move = CanDrop(view, target, pressLayer_, &refused);
                if (!refused && (move || intoFolder)) {
                    const CMangaLayer* targetLayer = engine->GetLayer(target);
                    // The folder frame needs a target that really is a folder; otherwise the mark
                    // is a line between rows.
                    dropState = intoFolder && targetLayer && targetLayer->IsFolder() ? kDropIntoFolder : kDropBetween;
                    dropValid_ = true;
                }
            }
        }

        // One text renderer serves the rows in turn and keeps its settings from one to the next,
        // which is why DrawTexts() sets height and weight before each line.
        CTextRender text;
        text.SetHeight(kFontHeight);
        // Smoothed, with the light bold: the names stay readable at these small sizes.
        text.SetListStyle();
        const int scroll = Scroll();
        for (int r = 0; r < count; ++r) {
            const int y = H * r - scroll;
            // Rows off the image cost nothing.
            if (y + H <= 0 || y >= list_.Height())
                continue;
            DrawRow(*engine, rows, r, y, hoverState, dropState, text);
        }
        (void)current;
        if (dropState != kDropNone)
            DrawDropIndicator(count, dropPosition, dropState);
    }
    // Without a window the image and dropValid_ are still brought up to date; just the copy to the
    // screen is left out.
    if (window)
        window->ShowList(list_, 0, top_);
}

// Paints one row into the shared image row_, in coordinates that start at the row's own left edge,
// and copies it to the list at its indent. What must line up with the list instead, such as the
// gear and the clip mark, is drawn on the list after that copy. The order of the steps is the
// stacking order.
void CMangaViewLayer::DrawRow(CMangaEngine& engine, const TRows& rows, int r, int y, int hoverState, int dropState,
                              CTextRender& text)
{
    const int count = rows.Count();
    const int width = list_.Width();
    // Positions count from the bottom and rows from the top: with 5 rows, row 0 shows position 4
    // and row 4 shows position 0. The hover and drop positions use the same count from the bottom.
    const int p = count - 1 - r;
    CMangaLayer& layer = *rows.layers[size_t(p)];
    const int index = rows.indices[size_t(p)];
    // Rows above the last one get frames one pixel taller, which puts their bottom edge on the top
    // line of the next row. The last row has no successor and closes its frame inside its own
    // height.
    const int m = r == count - 1 ? 0 : 1;
    const auto& list = engine.GetLayers();
    const int currentIndex = list.ActiveIndex();
    const CMangaLayer* current = engine.GetCurrentLayer();
    const int group = current ? current->GetGroup() : -1;
    const int indent = IndentOf(engine, index);

    row_.Fill(kRowColour);
    const bool selected = index == currentIndex || list.IsSelected(index);
    // Group -1 means not linked, so it has to be ruled out; otherwise all unlinked layers would
    // look pinned together with an unlinked current one.
    const bool pinned = index == currentIndex || (group != -1 && layer.GetGroup() == group);
    const bool hovered = p == hoverPosition_;

    if (selected) {
        // The tint begins right of the eye cell, which stays white. Linked layers get green in
        // place of the usual selection colour.
        row_.BlendRect(kEyeWidth, 0, width - kEyeWidth, H, layer.GetGroup() != -1 ? kLinkedTint : UIColorSelected(),
                       128);
    } else if (hovered && pressLayer_ == -1 && hoverState == kHoverNone) {
        // The faint whole-row tint gives way when the pointer is on the eye, pin or folder, which
        // have their own highlight, and while a layer is pressed.
        row_.BlendRect(kEyeWidth, 0, width - kEyeWidth, H, UIColorSelected(), 24);
    }

    if (layer.Visible()) {
        Disc(row_, 10, 20, 5, 0xFF000000u, 64);
        Disc(row_, 10, 20, 2.5, 0xFFFFFFFFu, 96);
    }
    DrawRect(row_, 0, 0, kEyeWidth, H + m, kLineColour, 255);
    if (const CImage32* pin = linkIcons_[pinned ? 0 : 1])
        row_.Blt(kEyeWidth, 0, *pin);
    DrawRect(row_, kEyeWidth - 1, 0, kLinkRight - kEyeWidth + 2, H + m, kLineColour, 255);

    if (hoverState == kHoverEye && hovered)
        row_.BlendRect(0, 0, kEyeWidth, H, UIColorSelected(), 24);
    // With Shift held the highlight is reversed: the eye cells of the other rows light up and the
    // one under the pointer does not.
    if (hoverState == kHoverEyeShift && !hovered)
        row_.BlendRect(0, 0, kEyeWidth, H, UIColorSelected(), 24);
    // The pin lights up just where linking is possible, and not on the current layer, to which the
    // others are linked.
    if (hoverState == kHoverLink && hovered && index != currentIndex && engine.CanLink(index))
        row_.BlendRect(kEyeWidth, 0, kLinkRight - kEyeWidth, H, UIColorSelected(), 24);

    if (!layer.IsFolder()) {
        DrawThumbnail(layer);
    } else {
        const CImage32* icon = folderIcons_[layer.IsFolderOpen() ? 0 : 1].get();
        BlendKeyed(row_, icon, kThumbCentreX - 20, 0, hovered && hoverState == kHoverFolder ? 196 : 255);
    }

    if (p == ctrlHoverPosition_) {
        constexpr int kBox = kFolderIconWidth;
        // Marks the thumbnail area of the row in ctrlHoverPosition_; holding Shift changes the
        // frame to the red of kRemoveFrame.
        row_.BlendRect(38, 0, kBox, kBox, 0xFFFFFFFFu, 128);
        Frame(row_, 38, 0, kBox, kBox, 2, IsKeyDown(plat::kVkShift) ? kRemoveFrame : UIColorAccent());
    }

    DrawTexts(engine, layer, index, selected, text);
    // The copy at the indent pushes the right end of the row image out of the list, so
    // right-aligned parts subtract the indent. In a list 200 wide with an indent of 16, the
    // frame's right edge is at 183 here and at 199 in the list.
    DrawRect(row_, 0, 0, width - indent, H + m, kLineColour, 255);

    // On a selected row the colour swatch and the draft mark move left to leave room for the gear.
    const int gearSpace = gearIcon_ && selected ? gearIcon_->Width() + kGearMargin : 0;
    // The swatch tells of an ink colour other than opaque black. Masking layers are left out, as
    // their thumbnails do not use the layer's colour either.
    if ((layer.Is1bpp() || layer.Is8bpp()) && !layer.IsMasking() && layer.GetColor() != 0xFF000000u) {
        constexpr int s = 10;
        const int x = width - s - gearSpace - 4 - indent;
        const int sy = H - s - 5;
        row_.FillRect(x - 1, sy - 1, s + 2, s + 2, 0xFF808080u);
        row_.FillRect(x, sy, s, s, layer.GetColor() | 0xFF000000u);
    }
    if (layer.IsDraft())
        BlendKeyed(row_, draftIcon_.get(), width - 15 - gearSpace - indent, 6, 255);
    if (layer.Locked())
        BlendKeyed(row_, lockIcon_.get(), 33, 14, 255);

    // The rows being dragged fade while they have somewhere to go.
    if (dragCandidate_ && selected && dropState != kDropNone)
        row_.BlendFill(0xFFFFFFFFu, 128);

    list_.Blt(indent, y, row_);
    // The row above holds the next higher position. Starting the line at that row's indent also
    // closes its bottom edge where it reaches further left than this row.
    const int previousIndent = r == 0 ? 0 : IndentOf(engine, rows.indices[size_t(p + 1)]);
    list_.DrawHLine(previousIndent, width - 1, y, kLineColour, 255);

    if (layer.IsClipOrMask() && clipIcon_) {
        bool clip = false;
        TDrawMode m;
        // This mark goes on the list and not on the row image, because its x is counted from the
        // list's left edge.
        m.mode = GetDrawModeOpaque(2);
        list_.BltEx(m, kFolderIndent * engine.GetDepthAndClip(index, clip), y + 18, *clipIcon_);
    }

    if (gearIcon_) {
        // Measured from the list's right edge, so the gears stand in one column whatever the
        // indent. The pointer test below uses the same x.
        const int gx = width - gearIcon_->Width() - kGearMargin;
        const int gy = y + 20 - gearIcon_->Height() / 2 + 1;
        const bool overGear = hovered && pointerX_ >= gx;
        if (overGear)
            BlendAlpha(list_, gearIcon_, gx, gy, 96);
        // The current row shows its gear all the time, at full strength under the pointer; another
        // row shows a faint one just while the pointer is over that spot.
        if (index == currentIndex)
            BlendAlpha(list_, gearIcon_, gx, gy, overGear ? 255 : 210);
    }
}

// Centres the layer's small picture in its cell and outlines it. Grey layers take the size from
// the 8-bit thumbnail and others from the 32-bit one. If a layer counts as neither grey nor
// colour, the background and the outline are still drawn.
void CMangaViewLayer::DrawThumbnail(CMangaLayer& layer)
{
    const bool grey = layer.Is1bpp() || layer.Is8bpp();
    const bool colour = layer.HasColorTiles() || layer.IsVector();
    const CImage8& thumb8 = layer.GetThumbnail8();
    const CImage32& thumb32 = layer.GetThumbnail32();
    const int w = grey ? thumb8.Width() : thumb32.Width();
    const int h = grey ? thumb8.Height() : thumb32.Height();
    const int x = kThumbCentreX - w / 2;
    const int y = 20 - h / 2;

    // The alpha is forced to opaque, so the ink does not depend on the alpha byte of the layer's
    // colour.
    uint32_t ink = layer.GetColor() | 0xFF000000u;
    if (layer.IsMasking()) {
        // A stencil is shown as white on black and a plain mask as black on white. The ink set
        // here replaces the layer's colour for the grey thumbnail below too.
        const bool stencil = layer.GetMaskingType() == 1;
        row_.FillRect(x, y, w, h, stencil ? 0xFF000000u : 0xFFFFFFFFu);
        ink = stencil ? 0xFFFFFFFFu : 0xFF000000u;
        if (colour) {
            TDrawMode m;
            m.mode = 36;
            m.color = ink;
            row_.BltEx(m, x, y, thumb32);
        }
    } else {
        row_.FillCheckerRect(x, y, w, h, 0xFFFFFFFFu, kCheckerDark, 8, x, y);
        if (colour) {
            TDrawMode m;
            m.mode = 6;
            row_.BltEx(m, x, y, thumb32);
        }
    }
    if (grey) {
        TDrawMode m;
        m.mode = 6;
        m.color = ink;
        Blt(m, static_cast<CImage32&>(row_), x, y, thumb8);
    }
    DrawRect(row_, x, y, w, h, 0xFF000000u, 128);
}

void CMangaViewLayer::DrawTexts(CMangaEngine& engine, CMangaLayer& layer, int index, bool selected,
                                CTextRender& text)
{
    // Text starts right of the thumbnail, whose size is a system setting; 36 stands in when the
    // engine has no system.
    const int thumb = engine.GetSystem() ? engine.GetSystem()->LayerThumbSize() : 36;
    const int x = kLinkRight + thumb + kTextGap;
    const std::wstring first = FirstLineText(engine, index);
    NRECT out;
    // Set again for each row, since the detail line of the row before left the smaller,
    // normal-weight font behind.
    text.SetHeight(kFontHeight);
    text.SetBold(selected);
    text.DrawStringOnView(row_, first.c_str(), x, detailView_ ? 6 : 13, out, true);
    if (!detailView_)
        return;

    int x2 = x;
    if (!layer.IsFolder()) {
        const CImage32* icon = nullptr;
        switch (layer.Type()) {
        case CMangaLayer::k32bpp: icon = kindIcons_[kIconColour]; break;
        case CMangaLayer::k8bpp: icon = kindIcons_[kIconGrey]; break;
        case CMangaLayer::k1bpp: icon = kindIcons_[kIconMono]; break;
        case CMangaLayer::kVector: icon = kindIcons_[kIconVector]; break;
        case CMangaLayer::kText: icon = kindIcons_[kIconText]; break;
        default: break;
        }
        // The mask icon goes over the kind icon at the same spot. A type without a kind icon draws
        // nothing here, yet the text still moves on by 18 pixels, so the second lines stay
        // aligned; folders have no icon and start at x.
        BlendKeyed(row_, icon, x, 24, 255);
        if (layer.IsMasking())
            BlendKeyed(row_, kindIcons_[layer.GetMaskingType() == 1 ? kIconMaskInverse : kIconMask], x, 24, 255);
        x2 += 18;
    }
    const std::wstring second = SecondLineText(layer);
    text.SetHeight(kSmallFontHeight);
    text.SetBold(false);
    text.DrawStringOnView(row_, second.c_str(), x2, 25, out, true);
}

void CMangaViewLayer::DrawDropIndicator(int count, int position, int dropState)
{
    const int width = list_.Width();
    // The bottom edge of the row at the position. With 5 rows, position 2 is row 2 from the top
    // and ends at 3 * H, less the scroll offset; a drop between rows is marked on that edge.
    const int y = H * (count - position) - Scroll();
    const uint32_t accent = UIColorAccent();
    if (dropState == kDropIntoFolder) {
        constexpr uint8_t kOpacities[5] = {162, 162, 128, 64, 48};
        // Five nested outlines, weaker towards the inside, frame the folder's row, whose top is
        // one row height above y.
        for (int k = 0; k < 5; ++k)
            DrawRect(list_, k, y - H + k, width - 2 * k, H - 2 * k, accent, kOpacities[k]);
        return;
    }
    // A bar of four rows, from y - 2 to y + 1, with three lines on either side that fade outwards;
    // the mark is ten pixels high in total.
    list_.BlendRect(0, y - 2, width, 4, accent, 192);
    const int last = width - 1;
    list_.DrawHLine(0, last, y - 3, accent, 128);
    list_.DrawHLine(0, last, y + 2, accent, 128);
    list_.DrawHLine(0, last, y - 4, accent, 64);
    list_.DrawHLine(0, last, y + 3, accent, 64);
    list_.DrawHLine(0, last, y - 5, accent, 48);
    list_.DrawHLine(0, last, y + 4, accent, 48);
}

} // namespace reru
