/*
 * Builds the image list box, answers its properties and ties image records to its rows. The record
 * hangs on the row as its attachment: rows added by program get it through AttachImage, rows read
 * from a source through recordImage_, which bMakeItemData fills and AppendItem or RowMade then
 * empties. Later access goes through pImageRow, which makes a missing record on first use. A
 * change of grid mode or scrolling direction ends in Relayout, which does nothing without a
 * window.
 */
#include "controls/lists/imagelist/ImageListBox27.h"

#include <new>

#include "controls/appearance/images/ImageSettings.h"
#include "controls/lists/imagelist/ImageListCompanions.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Styles.h"

namespace ui = platform::ui;

namespace {

// Null without memory. The destructor and GetImageModes allow for that, the latter answering with
// the same modes that are set here.
CImageSettingsRef* pNewImageSettings(uint32_t mode) noexcept {
  auto* settings = new (std::nothrow) CImageSettingsRef;
  if (!settings) return nullptr;
  settings->nDisplayMode = mode;
  settings->SetSecondMode(2);
  return settings;
}

// The list's events and the row event.
constexpr int32_t kEvents[] = {14, 35, 33, 15, 16, 22, 23, 24, 25, 21, -1};

}  // namespace

const int32_t* CImageListBox27::pElementList0() noexcept { return kEvents; }

int32_t pCreateImageListBox27(IFieldWindowPart** out) noexcept { return nCreateFieldOfKind<CImageListBox27>(out); }

void InstallImageListBoxKind() noexcept { SetKindCreator(CImageListBox27::kControlType, pCreateImageListBox27); }

CImageListBox27::CImageListBox27() noexcept
    : largeImageSettings(pNewImageSettings(kLargeImageMode)), smallImageSettings(pNewImageSettings(kSmallImageMode)) {
  pixelScrolling = 0;
  // Until this runs the cell content is 0 by 0 and nCellWidth gives the margins alone, 4 with the
  // default cellMargin of 2.
  ComputeCellLayout();
}

CImageListBox27::~CImageListBox27() {
  StopImageTimer();
  ReleaseDefaultImage();
  if (largeImageSettings) largeImageSettings->Release();
  if (smallImageSettings) smallImageSettings->Release();
}

void CImageListBox27::GetImageModes(bool small, uint32_t* mode, uint32_t* secondMode) const noexcept {
  const CImageSettingsRef* settings = small ? smallImageSettings : largeImageSettings;
  *mode = settings ? settings->nDisplayMode : (small ? kSmallImageMode : kLargeImageMode);
  *secondMode = settings ? settings->nSecondMode : 2;
}

CFieldPainter* CImageListBox27::pMakeOwnPainter() noexcept { return new (std::nothrow) CImageListPainter(this); }
CFieldHandler* CImageListBox27::pMakeOwnHandler() noexcept { return new (std::nothrow) CImageListHandler(this); }

// Properties.

ILanguageObject* CImageListBox27::SetProperty107(CTypedValue* value) noexcept {
  imageItemName = TextOf(value);
  // bMakeItemData uses the name while a record is read, so rows already read keep the image of the
  // old item; a list with a window that is not filled by program therefore runs its bound
  // operation here.
  if (hWnd() && fillMode != kFillByProgram) nBoundOperation(0, nullptr, nullptr);
  return this;
}

ILanguageObject* CImageListBox27::GetProperty107(CTypedValue* out) noexcept {
  out->SetString(imageItemName.c_str());
  return this;
}

// Grid mode is on for 1 and 2 only.
ILanguageObject* CImageListBox27::SetProperty108(CTypedValue* value) noexcept {
  const int32_t asked = IntOf(value);
  // The value is reduced to 0 or 1 before the comparison: asking 2 while 1 is kept returns without
  // a new layout, and 3 or -1 turns the grid off.
  const int32_t on = asked == 1 || asked == 2 ? 1 : 0;
  if (on == gridMode) return this;
  gridMode = on;
  Relayout();
  return this;
}

ILanguageObject* CImageListBox27::GetProperty108(CTypedValue* out) noexcept {
  out->SetBoolean(gridMode != 0);
  return this;
}

ILanguageObject* CImageListBox27::SetProperty109(CTypedValue* value) noexcept {
  const int32_t vertical = BoolOf(value) ? 1 : 0;
  if (vertical == verticalScrolling) return this;
  verticalScrolling = vertical;
  Relayout();
  return this;
}

ILanguageObject* CImageListBox27::GetProperty109(CTypedValue* out) noexcept {
  out->SetBoolean(verticalScrolling != 0);
  return this;
}

void CImageListBox27::Relayout() noexcept {
  if (!hWnd()) return;
  // Both offsets are measured along and across the old scrolling direction, so they cannot be kept
  // when the direction changes.
  lineOffset_ = crossOffset_ = 0;
  nRecomputeVisibleRows();
  if (bGridMode()) {
    RefreshGrid();
  } else {
    // The bars the grid showed go with it.
    bShowScrollBar(ui::WS_VSCROLL, false);
    bShowScrollBar(ui::WS_HSCROLL, false);
    StopImageTimer();
    UpdateScrollBars();
  }
  ui::InvalidateRect(hWnd(), nullptr, true);
  ui::UpdateWindow(hWnd());
}

// Rows.

CImageRow* CImageListBox27::pNewRow(const CTypedValue* image) noexcept {
  return image ? new (std::nothrow) CImageRow(*image) : new (std::nothrow) CImageRow;
}

// Null for a row that does not exist, without memory, or when the attachment is of another type.
// The row owns the record, so the pointer ends with the next reset of its attachment.
CImageRow* CImageListBox27::pImageRow(int32_t row) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return nullptr;
  // Rows added as plain texts carry no image until asked; the extra first
  // row of a browsing list always shows the default image.
  if (!record->attachment) {
    CImageRow* made = pNewRow(nullptr);
    if (made && fillMode == kFillBrowse && extraFirstRow && row == 0) made->state = kImageDefault;
    record->attachment.reset(made);
  }
  return dynamic_cast<CImageRow*>(record->attachment.get());
}

void CImageListBox27::AttachImage(int32_t row, const CTypedValue& image) noexcept {
  CListRow* record = pGetRowRecord(row);
  if (!record) return;
  record->attachment.reset(pNewRow(&image));
  OnRowChanged(row, kRowChangedRepaint);
}

int32_t CImageListBox27::nAddRow(const std::u16string& caption, const CTypedValue* image, uint32_t flags) noexcept {
  if (fillMode == kFillBrowse) return -1;
  // A sorted list chooses the place by bisecting the captions and does not use the flags; the
  // image follows once the row has a number.
  const int32_t row = sorted ? nInsertRowText(caption, nBisectText(caption, kSearchWhole, 0, true))
                             : nAppendRow(caption, flags);
  if (row >= 0 && image) AttachImage(row, *image);
  return row;
}

bool CImageListBox27::bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept {
  if (!CListBox::bMakeItemData(source, file, out)) return false;
  // Emptied before the read, so a list without an image item does not pass the previous record's
  // image on to this row.
  recordImage_ = CTypedValue();
  if (!imageItemName.empty()) bGetItemValue(&recordImage_, source, imageItemName, 0);
  return true;
}

// The image read with the last record's item data, taken once.
CImageRow* CImageListBox27::pTakeRecordImage() noexcept {
  CImageRow* image = recordImage_.bIsEmpty() || recordImage_.bIsNull() ? nullptr : pNewRow(&recordImage_);
  recordImage_ = CTypedValue();
  return image;
}

void CImageListBox27::AppendItem(const std::u16string& text, int32_t position) noexcept {
  const int32_t before = nItemCount();
  CListBox::AppendItem(text, position);
  CImageRow* image = pTakeRecordImage();
  if (!image) return;
  // The count shows whether the list box really added a row. If it did not, nothing owns the image
  // and it is deleted here.
  CListRow* record = nItemCount() > before ? pGetRowRecord(before) : nullptr;
  if (record) record->attachment.reset(image);
  else delete image;
}

void CImageListBox27::RowMade(CListRow& row) noexcept {
  if (CImageRow* image = pTakeRecordImage()) row.attachment.reset(image);
}

// The old image stays unless a new one is given; an empty old image gives
// way to none.
void CImageListBox27::ModifyRow(int32_t row, const std::u16string* caption, const CTypedValue* image) noexcept {
  CImageRow* old = pImageRow(row);
  if (!old) return;
  // The new record must exist before the reset below destroys the old one, whose value it may be
  // built from. Even a change of caption alone makes a new record from that value. Without memory
  // the row keeps both its old caption and its old image.
  CImageRow* made = pNewRow(image ? image : &old->imageValue);
  if (!made) return;
  pGetRowRecord(row)->attachment.reset(made);
  // One change: the new caption's, or the image's alone.
  if (caption) SetRowText(row, *caption);
  else OnRowChanged(row, kRowChangedAll);
}

void CImageListBox27::GetRowImageValue(int32_t row, CTypedValue* out) noexcept {
  // This may create the row's record. An existing row without an image gives that record's value,
  // not the empty text.
  const CImageRow* image = pImageRow(row);
  if (image) *out = image->imageValue;
  else out->SetString(u"");
}
