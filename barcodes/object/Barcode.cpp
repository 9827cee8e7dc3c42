/*
 * Holds one barcode: its text, type, options and geometry, and the symbology object that encodes,
 * lays out and paints it. Init or SetType runs the chain ApplyType, EncodeText, LayOut; the other
 * setters rerun only the steps their value affects. The symbology is replaced on each change of
 * type, and m_ready tells whether the present text has been encoded by it. Public calls nest, as
 * when InitFromDescription calls Init, which is why the lock is a recursive one. Failures return a
 * code and usually leave a message in m_lastError.
 */
#include "barcodes/object/Barcode.h"

#include "barcodes/component/BarcodeMessages.h"
#include "barcodes/object/BarcodeDescription.h"
#include "barcodes/object/SymbologyFactory.h"
#include "barcodes/painting/DrawingGate.h"
#include "barcodes/painting/SurfaceCanvas.h"
#include "common/component/DrawingSurfaceInterface.h"
#include "barcodes/values/BarcodeValue.h"

using Lock = std::lock_guard<std::recursive_mutex>;

CBarcode::~CBarcode() = default;

void CBarcode::SetMessage(uint32_t number, std::initializer_list<std::u16string_view> inserts) noexcept {
  m_lastError = FormatBarcodeMessage(number, inserts);
}

void CBarcode::AppendToLastError(std::u16string_view text) noexcept { m_lastError += text; }

void CBarcode::AppendCheckText(std::u16string_view text) noexcept { m_checkText += text; }

void CBarcode::GetMatrixDimensions(int32_t* rows, int32_t* columns) const noexcept {
  *rows = m_rows;
  *columns = m_columns;
}

// Asks the symbology itself whether it has encoded, and leaves the message for the caller, which
// only has to return kBarcodeNotReady.
bool CBarcode::bNeedsReady() noexcept {
  if (m_symbology && m_symbology->bEncoded()) return true;
  SetMessage(kMsgNotReady);
  return false;
}

// Resets what belongs to the old type: level, ratio, row height and row width. Text, rectangle and
// matrix dimensions stay, so a setter for one of the reset values must come after the type is set.
int32_t CBarcode::ApplyType(int32_t type, uint32_t options) noexcept {
  m_lastError.clear();
  m_type = type;
  // With no placement bit given for a direction, the barcode is centred in it. This precedes
  // CreateSymbology, whose mask may remove the bit again.
  if (!(options & kHorizontalPlacement)) options |= kOptionCentreHorizontally;
  if (!(options & kVerticalPlacement)) options |= kOptionCentreVertically;
  m_options = options;
  m_errorCorrectionLevel = -1;
  // Zero marks the ratio and the row height as not set, and CreateSymbology then fills in the
  // type's defaults.
  m_rowHeight = 0.0;
  m_rowWidth = 0;
  m_ratio = 0.0;
  m_ready = false;
  return CreateSymbology();
}

int32_t CBarcode::CreateSymbology() noexcept {
  // Dropped first, so an unknown type leaves no symbology behind and later calls find the barcode
  // not ready.
  m_symbology.reset();
  if (!bIsKnownType(m_type)) {
    SetMessage(kMsgUnknownType);
    return kBarcodeUnknownType;
  }
  m_symbology = pCreateSymbology(m_type, this);
  if (!m_symbology) return kBarcodeNoMemory;
  // Bits the type does not support are removed before the symbology decodes the rest.
  m_options &= m_symbology->nOptionsMask();
  m_symbology->DecodeOptions(m_options);
  if (m_ratio == 0.0) m_ratio = m_symbology->GetDefaultRatio();
  if (m_rowHeight == 0.0) m_rowHeight = m_symbology->GetDefaultRowHeight();
  return kBarcodeOk;
}

// Needs a symbology, which callers make sure of. Encode runs only when the text was accepted, and
// a failure in either step clears m_ready, so DrawOn refuses to paint.
int32_t CBarcode::EncodeText() noexcept {
  m_checkText.clear();
  int32_t code = m_symbology->SetText(m_text);
  if (code == kBarcodeOk) code = m_symbology->Encode();
  m_ready = code == kBarcodeOk;
  return code;
}

int32_t CBarcode::LayOut() noexcept { return m_symbology->SetRectangle(m_rect, m_options); }

int32_t CBarcode::Init(int32_t type, const char16_t* text, const int32_t* rect, uint32_t options, int32_t rows,
                       int32_t columns) noexcept {
  Lock lock(m_lock);
  m_lastError.clear();
  m_checkText.clear();
  m_text = text ? text : u"";
  // Stored before encoding, because GetMatrixDimensions hands these out to whoever asks during it.
  m_rows = rows;
  m_columns = columns;
  // The short form of these tests relies on kBarcodeOk being 0: any other code ends the call.
  if (int32_t code = ApplyType(type, options)) return code;
  if (int32_t code = EncodeText()) return code;
  const int32_t empty[4] = {};
  // A missing rectangle counts as four zeros. In language mode that ends the call with the text
  // encoded and m_rect unchanged; in other modes the layout is still tried.
  if (!rect) rect = empty;
  if (m_mode == kBarcodeForLanguage && rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0)
    return kBarcodeOk;
  std::copy(rect, rect + 4, m_rect);
  return LayOut();
}

int32_t CBarcode::GetMinimumSize(int32_t* width, int32_t* height) noexcept {
  Lock lock(m_lock);
  if (!bNeedsReady()) return kBarcodeNotReady;
  // The counts are in modules, not in pixels.
  m_symbology->GetModuleCounts(width, height);
  return kBarcodeOk;
}

int32_t CBarcode::SetText(const char16_t* text) noexcept {
  Lock lock(m_lock);
  m_lastError.clear();
  m_checkText.clear();
  // The text is kept even when the call is refused for want of a symbology, so a later SetType
  // encodes it.
  m_text = text ? text : u"";
  if (!m_symbology) {
    SetMessage(kMsgNotReady);
    return kBarcodeNotReady;
  }
  if (int32_t code = EncodeText()) return code;
  return LayOut();
}

int32_t CBarcode::SetType(int32_t type, uint32_t options) noexcept {
  Lock lock(m_lock);
  if (int32_t code = ApplyType(type, options)) return code;
  if (int32_t code = EncodeText()) return code;
  return LayOut();
}

int32_t CBarcode::SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom) noexcept {
  Lock lock(m_lock);
  m_lastError.clear();
  // Kept even if the barcode is not ready, so the next layout uses it.
  m_rect[0] = left, m_rect[1] = top, m_rect[2] = right, m_rect[3] = bottom;
  if (!bNeedsReady()) return kBarcodeNotReady;
  return LayOut();
}

int32_t CBarcode::SetForeColor(BarcodeColour colour) noexcept {
  m_foreColour = colour;
  return kBarcodeOk;
}

int32_t CBarcode::SetBackColor(BarcodeColour colour) noexcept {
  m_backColour = colour;
  return kBarcodeOk;
}

int32_t CBarcode::GetOptionsMask(uint32_t* mask) noexcept {
  Lock lock(m_lock);
  if (!bNeedsReady()) return kBarcodeNotReady;
  *mask = m_symbology->nOptionsMask();
  return kBarcodeOk;
}

int32_t CBarcode::GetPossibleMatrixDimensions(const char16_t** text) noexcept {
  Lock lock(m_lock);
  if (!bNeedsReady()) return kBarcodeNotReady;
  // The member keeps the string alive for the caller. The pointer holds until this or
  // GetTypePossibleMatrixDimensions fills the member again.
  m_dimensions = m_symbology->PossibleMatrixDimensions();
  *text = m_dimensions.c_str();
  return kBarcodeOk;
}

int32_t CBarcode::SetRatio(double ratio) noexcept {
  Lock lock(m_lock);
  m_ratio = ratio;
  if (!bNeedsReady()) return kBarcodeNotReady;
  // A type without a ratio keeps the number but needs no new layout.
  if (!(m_symbology->nOptionsMask() & kOptionHasRatio)) return kBarcodeOk;
  return LayOut();
}

int32_t CBarcode::SetErrorCorrectionLevel(int32_t level) noexcept {
  Lock lock(m_lock);
  m_errorCorrectionLevel = level;
  // For these two types a new level means encoding the text again, followed by a new layout. For
  // other types the number is only stored.
  if (m_type != kTypePdf417 && m_type != kTypeQrCode) return kBarcodeOk;
  if (!m_symbology) {
    SetMessage(kMsgNotReady);
    return kBarcodeNotReady;
  }
  if (int32_t code = EncodeText()) return code;
  return LayOut();
}

int32_t CBarcode::SetRowHeight(double height) noexcept {
  Lock lock(m_lock);
  m_rowHeight = height;
  // The height is stored for any type, but only PDF417 is laid out again.
  if (m_type != kTypePdf417) return kBarcodeOk;
  if (!bNeedsReady()) return kBarcodeNotReady;
  return LayOut();
}

// Asking about a type switches this object to it: the old symbology goes and m_ready becomes
// false. The text must be encoded again before painting, for instance through SetText. The other
// GetType queries do the same.
uint32_t CBarcode::GetTypeOptionsMask(int32_t type) noexcept {
  Lock lock(m_lock);
  if (int32_t code = ApplyType(type, 0)) return uint32_t(code);
  return m_symbology->nOptionsMask();
}

int32_t CBarcode::GetTypePossibleMatrixDimensions(const char16_t** text, int32_t type) noexcept {
  Lock lock(m_lock);
  if (int32_t code = ApplyType(type, 0)) return code;
  m_dimensions = m_symbology->PossibleMatrixDimensions();
  *text = m_dimensions.c_str();
  return kBarcodeOk;
}

int32_t CBarcode::GetTypeDefaultRatio(double* ratio, int32_t type) noexcept {
  Lock lock(m_lock);
  if (int32_t code = ApplyType(type, 0)) return code;
  *ratio = m_symbology->GetDefaultRatio();
  return kBarcodeOk;
}

int32_t CBarcode::GetTypeDefaultRowHeight(double* height, int32_t type) noexcept {
  if (int32_t code = ApplyType(type, 0)) return code;
  *height = m_symbology->GetDefaultRowHeight();
  return kBarcodeOk;
}

int32_t CBarcode::SetRowWidth(int32_t width) noexcept {
  Lock lock(m_lock);
  m_rowWidth = width;
  if (!bNeedsReady()) return kBarcodeNotReady;
  return LayOut();
}

int32_t CBarcode::Draw(ISurface* surface, float textRatio) noexcept {
  CSurfaceCanvas canvas(surface);
  return DrawOn(&canvas, textRatio);
}

int32_t CBarcode::DrawOn(IBarcodeCanvas* canvas, float textRatio) noexcept {
  Lock lock(m_lock);
  m_lastError.clear();
  // The background is painted before the readiness test, so a barcode that is not ready still
  // clears its area. The edges become a size: left 10, top 20, right 110, bottom 70 give a width
  // of 100 and a height of 50.
  FillDescription fill;
  fill.colour = m_backColour;
  canvas->FillRectangle(fill, nullptr, {m_rect[0], m_rect[1], m_rect[2] - m_rect[0], m_rect[3] - m_rect[1]});
  if (!m_symbology || !m_ready) {
    SetMessage(kMsgNotReady);
    return kBarcodeNotReady;
  }
  double ratio = 0.0;
  // Without the human-readable option the ratio stays 0. With it, a textRatio of 0 asks for the
  // default.
  if (m_options & kOptionHumanReadable) ratio = textRatio != 0.0f ? double(textRatio) : kDefaultTextRatio;
  return m_symbology->Paint(canvas, ratio);
}

// The drawing component wraps the device context in a surface for one
// painting; the gate and the surface are taken outside the object's lock.
int32_t CBarcode::Paint(void* deviceContext, float textRatio) noexcept {
  // A barcode that is not ready paints nothing and reports success, and the gate is not requested.
  if (!m_ready) return kBarcodeOk;
  std::u16string reason;
  IDrawingObjectFactory* gate = pRequestDrawingGate(&reason);
  if (!gate) {
    m_lastError = reason;
    return kBarcodeNotReady;
  }
  ISurface* surface = gate->pCreateSurfaceOnDc(uint32_t(uintptr_t(deviceContext)), 0);
  int32_t code = kBarcodeNotReady;
  if (surface) {
    code = Draw(surface, textRatio);
    // The surface is released before the gate that created it is destroyed.
    surface->Release();
  } else {
    m_lastError = FormatBarcodeMessage(kMsgNoDrawing, {u"it makes no drawing surface for this device context"});
  }
  gate->Destroy();
  return code;
}

const char16_t* CBarcode::Read(int32_t type, const int32_t* pixels, int32_t height, int32_t width, uint32_t options,
                               bool withNames) noexcept {
  Lock lock(m_lock);
  m_lastError.clear();
  if (ApplyType(type, options)) return nullptr;
  // The product is taken in 64 bits: 70000 by 70000 is 4900000000, which 32 bits cannot hold.
  if (!pixels || height <= 0 || width <= 0 || int64_t(height) * width > kMaximumReadPixels) {
    SetMessage(kMsgDoesNotFit);
    return nullptr;
  }
  m_readText.clear();
  if (m_symbology->ReadMatrix(&m_readText, pixels, height, width, withNames) != kBarcodeOk) return nullptr;
  // The text read becomes the barcode's own, but it is not encoded, so m_ready stays false. The
  // returned pointer holds until m_text is next replaced.
  m_text = m_readText;
  return m_text.c_str();
}

int32_t CBarcode::InitFromDescription(const void* given) noexcept {
  Lock lock(m_lock);
  const auto* description = static_cast<const CBarcodeDescription*>(given);
  if (!description) {
    SetMessage(kMsgNotReady);
    return kBarcodeNotReady;
  }
  // Init comes first because it resets the ratio, the row sizes and the level, which are applied
  // afterwards.
  int32_t code = Init(description->GetType(), description->GetText(), description->GetRect(),
                      description->GetOptions(), description->GetRows(), description->GetColumns());
  if (code != kBarcodeOk) return code;
  if (m_mode == kBarcodeForCallers) {
    SetForeColor(description->GetForeColor());
    SetBackColor(description->GetBackColor());
  }
  const int32_t* rect = description->GetRect();
  // The same test as in Init. SetRatio, SetRowHeight and SetRowWidth can start a layout, so they
  // are skipped when Init made none.
  const bool noLayout = m_mode == kBarcodeForLanguage && rect[0] == 0 && rect[1] == 0 && rect[2] == 0 && rect[3] == 0;
  if (!noLayout) {
    if (description->GetRatio() != 0.0 && (code = SetRatio(description->GetRatio()))) return code;
    if (description->GetRowHeight() > 0.0 && (code = SetRowHeight(description->GetRowHeight()))) return code;
    if (description->GetRowWidth() > 0 && (code = SetRowWidth(description->GetRowWidth()))) return code;
  }
  // A level of -1 means none was given, just as a ratio of 0 does above.
  if (description->GetErrorCorrectionLevel() != -1)
    return SetErrorCorrectionLevel(description->GetErrorCorrectionLevel());
  return kBarcodeOk;
}

int32_t CBarcode::SetDescriptionValue(void* description, const void* value, int32_t flag) noexcept {
  if (!description || !value) return int32_t(kMsgContentNotText);
  auto* target = static_cast<CBarcodeDescription*>(description);
  const auto& language = *static_cast<const CTypedValue*>(value);
  std::u16string error;
  bool done;
  // Only a nonzero flag lets an object value fill the whole description. With flag 0 an object
  // takes the text path like any other value.
  if (flag != 0 && language.nType() == kTypeObjectValue) {
    const CBarcodeValue* barcodeValue = pBarcodeValueOf(language);
    done = barcodeValue && CopyToDescription(*barcodeValue, target, &error);
    if (!barcodeValue) error = FormatBarcodeMessage(kMsgContentNotText, {});
  } else {
    done = SetDescriptionText(target, language, &error);
  }
  if (done) return kBarcodeOk;
  // The code returned is the same for each failure, and the reason is found in the message. With a
  // null argument the earlier message stays.
  m_lastError = error;
  return int32_t(kMsgContentNotText);
}

void* CBarcode::CreateValue(void*, const char16_t* text, int32_t type) noexcept {
  CBarcodeValue* value = CBarcodeValue::pCreate();
  if (value) value->FillFromText(text ? std::u16string_view(text) : std::u16string_view(), -1, type);
  // The caller receives the new reference as an IValueInterface pointer behind void, and must cast
  // it back to that type. Null stays null when no value could be made.
  return static_cast<IValueInterface*>(value);
}
