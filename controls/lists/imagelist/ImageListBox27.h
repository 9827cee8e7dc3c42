#pragma once
// CImageListBox27: the field of control type 27, a list box whose rows
// carry an image besides their caption. In grid mode the rows are cells of
// a grid; with grid mode off the field behaves as the list box does. It
// keeps the list box's fill modes, selection, sorting, events and saved
// state, and adds its own description part and properties: the image item
// (107), grid mode (108) and vertical scrolling (109).
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/lists/imagelist/ImageRow.h"
#include "controls/lists/listbox/ListBox.h"

class CImageSettingsRef;

class CImageListBox27 final : public CListBox {
 public:
  static constexpr uint32_t kControlType = 27;
  static constexpr int32_t kWrittenVersion = 803, kOldestVersion = 800;
  static constexpr uint32_t kLargeImageMode = 0x50005, kSmallImageMode = 0x50001, kKeptModeBit = 0x200000;
  static constexpr uint32_t kRowEvent = 21;

  CImageListBox27() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  bool bWriteImagePart(CBinaryStream& stream) noexcept;
  void ReadImagePart(CBinaryStream& stream) noexcept;

  ILanguageObject* SetProperty107(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty107(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty108(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty108(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty109(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty109(CTypedValue* out) noexcept override;
  // After grid mode or the scrolling direction changed.
  void Relayout() noexcept;

  // Rows with images. A new row from a caption and an image value; a row
  // added (refused with -1 while browsing; sorted lists keep their order);
  // a row given a new caption and/or image (null: the old one); a row's
  // image value (an empty text when the list holds no such row).
  static CImageRow* pNewRow(const CTypedValue* image) noexcept;
  int32_t nAddRow(const std::u16string& caption, const CTypedValue* image, uint32_t flags) noexcept;
  void ModifyRow(int32_t row, const std::u16string* caption, const CTypedValue* image) noexcept;
  void GetRowImageValue(int32_t row, CTypedValue* out) noexcept;
  // The image record of a row (null when the row does not exist).
  CImageRow* pImageRow(int32_t row) noexcept;

  // The memory of the field, and of an own row: its caption and image.
  uint64_t nGetFieldMemory(uint32_t flags) noexcept override;
  uint64_t nGetImageRowMemory(int32_t row) noexcept;

  // The row event (21): a changed row that is shown, or any row of a
  // browsing list, has it run at once; another row has it run before it
  // is painted. A change made while the event runs runs none.
  void OnRowChanged(int32_t row, uint32_t flags) noexcept override;
  bool bRowEventRunning() const noexcept { return rowEventRunning_; }
  int32_t nRowEventRow() const noexcept { return rowEventRow_; }
  // The pending row events of the shown rows; false when the field's
  // window is gone after them.
  bool bRunPendingRowEvents() noexcept;

  // A list reading its rows from a data file reads each row's image from
  // the image item of its record, kept with the row (an own row of a
  // memory list, a cached row of a browsing list).
  bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept override;
  void AppendItem(const std::u16string& text, int32_t position) noexcept override;
  void RowMade(CListRow& row) noexcept override;

  // Description fields.
  int32_t styleWord = 1, minimumLinesAcross = 1, verticalScrolling = 1;
  int32_t imageWidth = 100, imageHeight = 100, sideSpace = 10, verticalSpacing = 20;
  int32_t gridMode = 1, cellMargin = 2, storedWord = 0;
  std::u16string defaultImageName, imageItemName;
  CImageSettingsRef* largeImageSettings = nullptr;
  CImageSettingsRef* smallImageSettings = nullptr;

 protected:
  ~CImageListBox27() override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  void AttachImage(int32_t row, const CTypedValue& image) noexcept;
  CImageRow* pTakeRecordImage() noexcept;
  int32_t nLastShownRow() noexcept;
  bool bRowShown(int32_t row) noexcept;
  // False when the field's window is gone after the event.
  bool bRunRowEvent(int32_t row) noexcept;
  CTypedValue recordImage_;
  bool rowEventRunning_ = false;
  int32_t rowEventRow_ = -1;
};

// The control factory's creator of type 27 (E_OUTOFMEMORY when the object
// cannot be made), and its installation in the factory.
int32_t pCreateImageListBox27(IFieldWindowPart** out) noexcept;
void InstallImageListBoxKind() noexcept;
