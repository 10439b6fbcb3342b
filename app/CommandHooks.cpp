#include "app/CommandHooks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "app/CommandText.h"
#include "app/ValuePrompt.h"
#include "document/ImageSizeClamp.h"
#include "filters/engine/Cloud.h"
#include "foundation/SystemServices.h"
#include "foundation/MsgBox.h"
#include "i18n/messages/MessageTables.h"
#include "platform/Printer.h"

namespace {

// Returns the owning pointer itself by reference, so that the accessor can fill it and the install
// function can replace it. As a static inside the function it is built on the first call, whatever
// the order in which other globals start up.
std::unique_ptr<ICommandDialogs>& InstalledDialogs() {
  static std::unique_ptr<ICommandDialogs> dialogs;
  return dialogs;
}

std::unique_ptr<ICommandServices>& InstalledServices() {
  static std::unique_ptr<ICommandServices> services;
  return services;
}

// A typed size, or the one the dialog started with when the text is no number.
double SizeOf(const std::wstring& text, int fallback) {
  // The parsed value counts only when the whole call succeeds, so text that is no number gives the
  // fallback and not 0.
  double value = 0;
  return TextToDouble(text, value) ? value : fallback;
}

std::wstring WidthLabel() { return PromptText(L"幅 (pixel)", L"Width (pixel)"); }
std::wstring HeightLabel() { return PromptText(L"高さ (pixel)", L"Height (pixel)"); }

// A side in pixels of a size an image can have.
TPromptField PromptSide(TPromptField field) { return PromptInRange(std::move(field), 1, reru::kMaxImageSize); }

// The width and height edits of the size dialogs, first in the prompt.
std::vector<TPromptField> SizeFields(const TSizeRequest& r) {
  // Width is field 0 and height field 1. TakeSize() relies on this, and the dialogs add their own
  // fields from index 2 on.
  return {PromptSide(PromptDecimal(WidthLabel(), std::to_wstring(r.width))),
          PromptSide(PromptDecimal(HeightLabel(), std::to_wstring(r.height)))};
}

void TakeSize(const std::vector<TPromptField>& fields, TSizeRequest& r) {
  // The results are doubles and are not rounded here, so a typed fraction reaches the command.
  r.resultWidth = SizeOf(fields[0].text, r.width);
  r.resultHeight = SizeOf(fields[1].text, r.height);
}

}  // namespace

bool ICommandDialogs::ImageSize(TImageSizeRequest& r) {
  std::vector<TPromptField> fields = SizeFields(r);
  fields.push_back(PromptWhole(PromptText(L"解像度 (dpi)", L"Resolution (dpi)"), r.dpiText));
  fields[2].enabled = r.dpiEnabled;
  if (!ShowValuePrompt(r.caption, fields)) return false;
  TakeSize(fields, r);
  // The resolution goes back as typed; reading it as a number is left to the command.
  r.dpiText = fields[2].text;
  return true;
}

bool ICommandDialogs::CanvasSize(TCanvasSizeRequest& r) {
  // The list runs in reading order, so an entry's index is the anchor value itself: 5 is the
  // middle row's right end.
  std::vector<std::wstring> anchors = {
      PromptText(L"左上", L"Top Left"),  PromptText(L"上", L"Top"),       PromptText(L"右上", L"Top Right"),
      PromptText(L"左", L"Left"),        PromptText(L"中央", L"Center"),   PromptText(L"右", L"Right"),
      PromptText(L"左下", L"Bottom Left"), PromptText(L"下", L"Bottom"), PromptText(L"右下", L"Bottom Right")};
  std::vector<TPromptField> fields = SizeFields(r);
  fields.push_back(PromptChoice(PromptText(L"基準位置", L"Anchor"), std::move(anchors), std::clamp(r.anchor, 0, 8)));
  fields.push_back(PromptCheck(PromptText(L"キャンバス外を切り抜く", L"Crop layers to the canvas"), r.crop));
  if (!ShowValuePrompt(r.caption, fields)) return false;
  TakeSize(fields, r);
  // With no entry chosen the index is below 0, and the canvas is centred.
  r.anchor = fields[2].index < 0 ? 4 : fields[2].index;
  r.crop = fields[3].checked;
  return true;
}

bool ICommandDialogs::RotateAngle(TRotateRequest& r) {
  std::vector<TPromptField> fields = {PromptDecimal(PromptText(L"角度 (度)", L"Angle (degrees)"), r.angleText),
                                      PromptCheck(PromptText(L"時計回り", L"Clockwise"), false),
                                      PromptCheck(PromptText(L"高品質", L"High quality"), r.highQuality)};
  if (!ShowValuePrompt(PromptText(L"レイヤーの回転", L"Rotate Layer"), fields)) return false;
  r.angleText = fields[0].text;
  double degrees = 0;
  if (!TextToDouble(r.angleText, degrees)) degrees = 0;
  // The request wants radians with clockwise negative: 90 with the clockwise box checked gives
  // about -1.5708. Text that is no number turns by 0, though angleText still keeps what was typed.
  r.angle = degrees * std::numbers::pi / 180.0 * (fields[1].checked ? -1.0 : 1.0);
  r.highQuality = fields[2].checked;
  return true;
}

bool ICommandDialogs::SelectExtend(TSelectExtendRequest& r) {
  std::vector<TPromptField> fields = {PromptWhole(PromptText(L"ピクセル数", L"Pixels"), std::to_wstring(r.pixels)),
                                      PromptCheck(PromptText(L"角を丸める", L"Round corners"), r.round, r.roundEnabled)};
  if (!ShowValuePrompt(r.caption, fields)) return false;
  int pixels = r.pixels;
  // A number outside the range is pulled to its nearest end, so 0 gives 1 and 250 gives 100. Text
  // that is no number keeps the count the request came with.
  if (TextToInt(fields[0].text, pixels)) r.pixels = std::clamp(pixels, 1, 100);
  // An option that was not offered is answered as false, even if the request came with it set.
  r.round = r.roundEnabled && fields[1].checked;
  return true;
}

bool ICommandDialogs::SelectBorder(TSelectBorderRequest& r) {
  std::vector<TPromptField> fields = {
      PromptChoice(PromptText(L"位置", L"Position"),
             {PromptText(L"内側", L"Inside"), PromptText(L"外側", L"Outside"),
              PromptText(L"境界線", L"Boundary Line")},
             std::clamp(r.position, 0, 2)),
      PromptWhole(PromptText(L"幅 (pixel)", L"Width (pixel)"), std::to_wstring(r.pixels)),
      PromptCheck(PromptText(L"角を丸める", L"Round corners"), r.round)};
  if (!ShowValuePrompt(r.caption, fields)) return false;
  // No choice has an index below 0 and is taken as 0, inside.
  r.position = std::max(0, fields[0].index);
  int pixels = r.pixels;
  if (TextToInt(fields[1].text, pixels)) r.pixels = std::clamp(pixels, 1, 100);
  r.round = fields[2].checked;
  return true;
}

bool ICommandDialogs::RasterizeOptions(TRasterizeRequest& r) {
  std::vector<TPromptField> fields = {
      PromptChoice(PromptText(L"色数", L"Bits per pixel"), {L"32bpp", L"8bpp"}, r.bppIndex),
      PromptCheck(PromptText(L"レイヤー色を白黒にする", L"Layer colours in black and white"), r.color, r.colorEnabled),
      PromptCheck(PromptText(L"トーンを無視する", L"Ignore halftone screens"), r.halftone, r.halftoneEnabled),
      PromptCheck(PromptText(L"リサイズする", L"Resize"), r.resize),
      PromptSide(PromptWhole(WidthLabel(), r.widthText)),
      PromptSide(PromptWhole(HeightLabel(), r.heightText))};
  fields[0].enabled = r.bppEnabled;
  if (!ShowValuePrompt(PromptText(L"ラスタライズ", L"Rasterize"), fields)) return false;
  r.bppIndex = std::clamp(fields[0].index, 0, 1);
  // As with the rounding of SelectExtend(), a disabled box cannot answer true, whatever it was
  // preset to.
  r.color = r.colorEnabled && fields[1].checked;
  r.halftone = r.halftoneEnabled && fields[2].checked;
  r.resize = fields[3].checked;
  // Both sizes are handed back as text even when resizing is off, so the command has to look at
  // resize before it uses them.
  r.widthText = fields[4].text;
  r.heightText = fields[5].text;
  return true;
}

bool ICommandDialogs::PreparePrint(TPrintRequest& r) {
  // A null printer means there is no current one; the user gets a message and the print command
  // ends before its options are shown.
  std::unique_ptr<plat::Printer> printer = plat::CurrentPrinter();
  if (!printer) {
    reru::MsgBox(nullptr, PrintOutMessageText(0), 2, 0);
    return false;
  }
  r.settings = printer->Caps();
  return r.settings.dpiX > 0;
}

bool ICommandDialogs::PrintOptions(TPrintRequest& r) {
  std::vector<TPromptField> fields = {
      PromptWhole(PromptText(L"部数", L"Copies"), std::to_wstring(r.copies)),
      PromptChoice(PromptText(L"位置", L"Position"), {PrintOutMessageText(1), PrintOutMessageText(2)},
             std::clamp(r.position, 0, 1))};
  fields[0].enabled = r.copiesEnabled;
  if (!ShowValuePrompt(PromptText(L"印刷", L"Print"), fields)) return false;
  int copies = r.copies;
  // Copies are held to 1 .. 1000, so 0 prints one. Unreadable text keeps the earlier count.
  if (TextToInt(fields[0].text, copies)) r.copies = std::clamp(copies, 1, 1000);
  r.position = std::max(0, fields[1].index);
  return true;
}

ICommandDialogs& CommandDialogs() {
  // An empty slot is filled with the default here, which is how installing null brings the default
  // back. The reference stays good only as long as the object it names, so it should not be kept
  // across an install.
  std::unique_ptr<ICommandDialogs>& dialogs = InstalledDialogs();
  if (!dialogs) dialogs = std::make_unique<ICommandDialogs>();
  return *dialogs;
}

namespace {

// The pattern's parameters for a command: a new seed from the clock, so each run differs.
reru::TCloudParam CloudParam(int kind) {
  reru::TCloudParam param;
  param.seed = int(reru::GetTickMs());
  // Kind 1 is sand; every other value gives the cloud.
  if (kind == 1)
    param.SetSand();
  else
    param.SetCloud();
  return param;
}

}  // namespace

bool ICommandServices::DrawCloud32(reru::CImageTile32& image, const reru::CFilterInfo& target, int kind,
                                   std::uint32_t fore, std::uint32_t back, const std::function<void()>& begin) {
  reru::CCloudPattern pattern;
  // Preparing comes first because it can fail. The command's begin() must not run before it has
  // succeeded, or an undo step would be opened for a drawing that never happens.
  if (!pattern.Prepare(target.rect, CloudParam(kind), target.progress)) return false;
  begin();
  pattern.Draw32(target, image, fore, back);
  return true;
}

bool ICommandServices::DrawCloud8(reru::CImageTile8& image, const reru::CFilterInfo& target, int kind,
                                  std::uint8_t fore, std::uint8_t back, const std::function<void()>& begin) {
  reru::CCloudPattern pattern;
  // The same order as in DrawCloud32(): prepare, then begin(), then draw. Only the plane type and
  // the paint values differ.
  if (!pattern.Prepare(target.rect, CloudParam(kind), target.progress)) return false;
  begin();
  pattern.Draw8(target, image, fore, back);
  return true;
}

ICommandServices& CommandServices() {
  std::unique_ptr<ICommandServices>& services = InstalledServices();
  if (!services) services = std::make_unique<ICommandServices>();
  return *services;
}

std::unique_ptr<ICommandDialogs> InstallCommandDialogs(std::unique_ptr<ICommandDialogs> dialogs) {
  // The old object is moved out before the slot is written, since assigning first would destroy
  // it. The caller then owns it and can install it again later; it is null when nothing had been
  // installed or used yet.
  std::unique_ptr<ICommandDialogs> previous = std::move(InstalledDialogs());
  InstalledDialogs() = std::move(dialogs);
  return previous;
}

// Works as InstallCommandDialogs() does, on a slot of its own, so dialogs and services can be
// replaced independently.
std::unique_ptr<ICommandServices> InstallCommandServices(std::unique_ptr<ICommandServices> services) {
  std::unique_ptr<ICommandServices> previous = std::move(InstalledServices());
  InstalledServices() = std::move(services);
  return previous;
}
