// The functions of the function table that save the picture of a field or
// of a device context to an image file, tint the image of a field and fill
// the current window's image list.
#include <array>
#include <utility>

#include "common/component/ImageInterfaces.h"
#include "controls/appearance/images/DibSection.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/objectmodel/component/FunctionRows.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/standard/camera/Camera.h"
#include "controls/windows/functions/ElementNames.h"
#include "controls/windows/functions/FieldImageCopies.h"
#include "controls/windows/functions/FieldImages.h"
#include "controls/standard/image/ImageLikeField.h"
#include "controls/windows/functions/FunctionCall.h"
#include "controls/windows/functions/WindowLookup.h"
#include "controls/windows/window/Window.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"

namespace {

namespace gdi = platform::gdi;

// How a field's picture is painted for its save: itself, its background
// and its child fields, without buffering or visibility tests.
constexpr uint32_t kSavePaintFlags = 0x0A20001C;

// The fields that paint their own picture, and the ones whose picture is
// an image object of their own.
bool bPaintsItsPicture(uint32_t type) noexcept { return type == 8 || type == 33 || type == 26; }
bool bHoldsImageObject(uint32_t type) noexcept { return type == 24 || type == 74 || type == 111; }

// The field painted on black into a bitmap of its size and the form's
// depth (0 when it cannot be made); the caller deletes it.
gdi::Hgdi hFieldPicture(CField& field, uint16_t bitsPerPixel) noexcept {
  const gdi::Hgdi bitmap =
      field.nWidth > 0 && field.nHeight > 0 ? hCreateDibSection(0, field.nWidth, field.nHeight, bitsPerPixel) : 0;
  const gdi::Hdc dc = bitmap ? gdi::CreateMemoryDc(0) : 0;
  const gdi::Hgdi before = dc ? gdi::SelectObject(dc, bitmap) : 0;
  if (before) {
    gdi::FillRect(dc, {0, 0, field.nWidth, field.nHeight}, gdi::StockObject(gdi::BLACK_BRUSH));
    field.PaintInto(dc, kSavePaintFlags, nullptr);
    gdi::SelectObject(dc, before);
  }
  if (dc) gdi::DeleteDc(dc);
  if (bitmap && !before) {
    gdi::DeleteObject(bitmap);
    return 0;
  }
  return bitmap;
}

// A camera saves a photo of its own: into the file, or, for its in-memory
// target, as the call's binary buffer.
void SaveCameraPhoto(const CFunctionCall& call, CCamera& camera, const ImageSaveForm& form) noexcept {
  CTypedValue result;
  result.SetBoolean(false);
  camera.bSavePhoto(call.pszText(1), form.format, form.option, &result, call.pError());
  call.ReturnValue(result);
}

// (field, path, [type, [format text, [quality]]]).
void bSaveFieldImage(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return call.ReturnBoolean(false);
  const uint32_t type = field->nGetControlType();
  if (!bPaintsItsPicture(type) && !bHoldsImageObject(type)) {
    RaiseControlsError(call.pError(), kErrNotAnImageField, field->pszGetName(), KindTextOf(*field).c_str());
    return call.ReturnBoolean(false);
  }
  const char16_t* format = call.nCount() > 3 ? call.pszText(3) : u"BMP";
  const ImageSaveForm form = SaveFormOf(call.nInteger(2), format, call.nInteger(4, 100), false);
  if (type == CCamera::kControlType) return SaveCameraPhoto(call, *static_cast<CCamera*>(field), form);
  // The image objects of the other fields that hold one cannot save
  // themselves in this build.
  if (!bPaintsItsPicture(type)) return call.ReturnBoolean(false);
  const gdi::Hgdi bitmap = hFieldPicture(*field, form.bitsPerPixel);
  const bool saved = bitmap && bSaveBitmapFile(call.pError(), bitmap, call.pszText(1), form.format, form.option);
  if (bitmap) gdi::DeleteObject(bitmap);
  call.ReturnBoolean(saved);
}

// (device context, path, [type, [format text, [quality]]]): the bitmap
// selected in the context.
void bSaveDCImage(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const char16_t* format = call.nCount() > 3 ? call.pszText(3) : u"BMP";
  const ImageSaveForm form = SaveFormOf(call.nInteger(2), format, call.nInteger(4, 100), true);
  const auto dc = gdi::Hdc(call.nInteger(0));
  call.ReturnBoolean(bSaveDcBitmap(call.pError(), dc, call.pszText(1), form.format, form.option));
}

// Each pixel of 32-bit pixel memory takes the colour (0x00BBGGRR) at the
// pixel's grey level; alpha is kept.
void TintPixels(const ImageBitmapDescription& image, uint32_t colour) noexcept {
  const uint32_t red = colour & 0xFF, green = colour >> 8 & 0xFF, blue = colour >> 16 & 0xFF;
  for (int32_t y = image.height - 1; y >= 0; --y) {
    uint8_t* pixel = static_cast<uint8_t*>(image.bits) + size_t(y) * size_t(image.rowSize);
    for (int32_t x = 0; x < image.width; ++x, pixel += 4) {
      const uint32_t grey = (uint32_t(pixel[0]) + pixel[1] + pixel[2]) / 3;
      pixel[0] = uint8_t(grey * blue / 255);
      pixel[1] = uint8_t(grey * green / 255);
      pixel[2] = uint8_t(grey * red / 255);
    }
  }
}

// (field, colour): the image the field shows, when it has 32-bit pixels.
void TintFieldImage(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* field = pCallField(call, 0);
  if (!field) return;
  const uint32_t type = field->nGetControlType();
  auto* shown = dynamic_cast<CImageLikeField*>(field);
  if (!shown || (type != 8 && type != 33 && type != 24 && type != 26))
    return RaiseControlsError(call.pError(), kErrNotAnImageField, field->pszGetName(), KindTextOf(*field).c_str());
  CImageInterface* image = shown->pGetImagePart();
  ImageBitmapDescription pixels;
  if (!image || !image->bBitmapDescription(&pixels) || pixels.bitsPerPixel != 32 || !pixels.bits ||
      pixels.width <= 0 || pixels.height <= 0 || pixels.rowSize < pixels.width * 4)
    return;
  TintPixels(pixels, uint32_t(call.nInteger(1)));
  field->Invalidate(nullptr, 1);
}

constexpr int32_t kMostWindowImageIndex = 10000, kMostImageCells = 65535;

// Whether the call's integer argument (0-based position) lies in the range;
// 10055 (its 1-based number, the value, the range) when not.
bool bInRange(const CFunctionCall& call, uint32_t position, int32_t value, int32_t most) noexcept {
  if (value >= 0 && value <= most) return true;
  RaiseControlsError(call.pError(), kErrArgumentOutOfRange, position + 1, value, 0, most);
  return false;
}

// (index, image name, [count 1, [count 2, [option text]]]): the image of
// that name enters the current window's image list at the index, cut into
// count 2 columns of count 1 rows.
void bSetWindowImage(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t index = call.nInteger(0), rows = call.nInteger(2, 1);
  const int32_t columns = call.nInteger(3, 1) == 0 ? 1 : call.nInteger(3, 1);
  if (!bInRange(call, 0, index, kMostWindowImageIndex) || !bInRange(call, 2, rows, kMostImageCells) ||
      !bInRange(call, 3, columns, kMostImageCells))
    return call.ReturnBoolean(false);
  CWindow* window = pGetCurrentWindow();
  if (!window) {
    RaiseControlsError(call.pError(), kErrNoCurrentWindow);
    return call.ReturnBoolean(false);
  }
  call.ReturnBoolean(window->AddListImage(uint32_t(index), call.pszText(1), columns, rows) == 1);
}

// How many cells of that size the image's length holds: at least one (a
// cell size below 1 takes the whole length).
int32_t nCellsOf(int32_t length, int32_t cell) noexcept { return cell > 0 && length / cell > 1 ? length / cell : 1; }

// (index, image name, cell width, cell height, [option text]): as element
// 116, the image cut into cells of the size given.
void bSetWindowImageByCell(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  const int32_t index = call.nInteger(0);
  if (!bInRange(call, 0, index, kMostWindowImageIndex)) return call.ReturnBoolean(false);
  CWindow* window = pGetCurrentWindow();
  if (!window) {
    RaiseControlsError(call.pError(), kErrNoCurrentWindow);
    return call.ReturnBoolean(false);
  }
  if (window->AddListImage(uint32_t(index), call.pszText(1), 1, 1) != 1) return call.ReturnBoolean(false);
  MarkupImageEntry& entry = window->Images[size_t(index)];
  int32_t size[2] = {0, 0};
  entry.image->GetSize(size);
  if (entry.settings) entry.settings->SetCellCounts(nCellsOf(size[0], call.nInteger(2)), nCellsOf(size[1], call.nInteger(3)));
  call.ReturnBoolean(true);
}

// The integers after the code: source x, y, height, width, then target x,
// y, height, width; -1 for any that is not given.
CopyNumbers CopyNumbersOf(const CFunctionCall& call) noexcept {
  int32_t n[8];
  for (uint32_t i = 0; i < 8; ++i) n[i] = call.nInteger(3 + i, -1);
  return {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]};
}

// The code given when the language omits it: the value of SRCCOPY itself,
// which no code names and copies as SRCCOPY.
constexpr int32_t kOmittedCode = 0xCC0020;

// (source field, target field, [code, [source x, ... target width]]).
void bCopyFieldImageHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* source = pCallField(call, 0);
  CField* target = source ? pCallField(call, 1) : nullptr;
  call.ReturnBoolean(target && bCopyFieldImage(*source, *target, call.nInteger(2, kOmittedCode), CopyNumbersOf(call)));
}

// (device context or 1 for the screen, target field, [code, [...]]).
void bCopyImageToFieldHandler(void* record, CComponentBase* library, void** arguments) {
  const CFunctionCall call(record, library, arguments);
  if (!call.bUsable()) return;
  CField* target = pCallField(call, 1);
  const auto source = gdi::Hdc(uint32_t(call.nInteger(0)));
  call.ReturnBoolean(target && bCopyImageToField(source, *target, call.nInteger(2, kOmittedCode), CopyNumbersOf(call)));
}

// A copy's signature: the source (a field's name or a context), the target
// field and `Extra` integers.
template <uint32_t Source, size_t Extra>
constexpr std::array<uint32_t, Extra + 4> kCopySignature = [] {
  std::array<uint32_t, Extra + 4> words{kSigBoolean, Source, kSigText};
  for (size_t i = 0; i < Extra; ++i) words[3 + i] = kSigInteger;
  return words;
}();

template <uint32_t Source, ControlsHandler Handler, size_t... Extra>
constexpr std::array<ControlsSyntaxRow, sizeof...(Extra)> CopySyntaxes(std::index_sequence<Extra...>) {
  return {ControlsSyntaxRow{Handler, kCopySignature<Source, Extra>.data()}...};
}

// Each source with none to all nine integers.
constexpr auto kFieldCopies = CopySyntaxes<kSigText, bCopyFieldImageHandler>(std::make_index_sequence<10>());
constexpr auto kContextCopies = CopySyntaxes<kSigInteger, bCopyImageToFieldHandler>(std::make_index_sequence<10>());
constexpr auto kCopySyntaxes = [] {
  std::array<ControlsSyntaxRow, kFieldCopies.size() + kContextCopies.size()> rows{};
  for (size_t i = 0; i < kFieldCopies.size(); ++i) rows[i] = kFieldCopies[i], rows[kFieldCopies.size() + i] = kContextCopies[i];
  return rows;
}();

constexpr uint32_t kField[] = {kSigBoolean, kSigText, kSigText, 0};
constexpr uint32_t kFieldType[] = {kSigBoolean, kSigText, kSigText, kSigInteger, 0};
constexpr uint32_t kFieldFormat[] = {kSigBoolean, kSigText, kSigText, kSigInteger, kSigText, 0};
constexpr uint32_t kFieldQuality[] = {kSigBoolean, kSigText, kSigText, kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kDc[] = {kSigBoolean, kSigInteger, kSigText, 0};
constexpr uint32_t kDcType[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kDcFormat[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigText, 0};
constexpr uint32_t kDcQuality[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigText, kSigInteger, 0};

constexpr ControlsSyntaxRow kSaveSyntaxes[] = {
    {bSaveFieldImage, kField},  {bSaveFieldImage, kFieldType}, {bSaveFieldImage, kFieldFormat},
    {bSaveFieldImage, kFieldQuality}, {bSaveDCImage, kDc},     {bSaveDCImage, kDcType},
    {bSaveDCImage, kDcFormat},  {bSaveDCImage, kDcQuality},
};

constexpr uint32_t kTint[] = {kSigNone, kSigText, kSigInteger, 0};
constexpr ControlsSyntaxRow kTintSyntaxes[] = {{TintFieldImage, kTint}};

constexpr uint32_t kImage[] = {kSigBoolean, kSigInteger, kSigText, 0};
constexpr uint32_t kImageRows[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, 0};
constexpr uint32_t kImageCells[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kImageOption[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigInteger, kSigText, 0};
constexpr ControlsSyntaxRow kImageSyntaxes[] = {
    {bSetWindowImage, kImage}, {bSetWindowImage, kImageRows}, {bSetWindowImage, kImageCells}, {bSetWindowImage, kImageOption}};

constexpr uint32_t kByCell[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigInteger, 0};
constexpr uint32_t kByCellOption[] = {kSigBoolean, kSigInteger, kSigText, kSigInteger, kSigInteger, kSigText, 0};
constexpr ControlsSyntaxRow kByCellSyntaxes[] = {{bSetWindowImageByCell, kByCell}, {bSetWindowImageByCell, kByCellOption}};

constexpr ControlsFunctionRow kRows[] = {
    {116, u"ImageFenetre", u"SetWindowImage", kImageSyntaxes},
    {395, u"ImageFenetreParCellule", u"SetWindowImageByCell", kByCellSyntaxes},
    {138, u"SauveImageChamp", u"SaveFieldImage", kSaveSyntaxes},
    {419, u"TeinteImageChamp", u"TintFieldImage", kTintSyntaxes},
    {128, u"CopieImageChamp", u"CopyFieldImage", kCopySyntaxes},
};

}  // namespace

std::span<const ControlsFunctionRow> ImageFunctionRows() noexcept { return kRows; }
