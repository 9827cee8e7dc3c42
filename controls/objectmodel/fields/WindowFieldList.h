#pragma once
// CWindowFieldList: the fields of one window (or of a pane-like field): the
// list in insertion order holding one reference on each, the name maps, the
// display order numbers with their order array, the tab order, overlaps,
// painting in order, and the field list of a window description. A window
// or pane derives from it and answers the owner operations.
#include <cstdint>
#include <vector>

#include "controls/objectmodel/fields/FieldNameMap.h"
#include "platform/ui/Types.h"
#include "platform/ui/Window.h"

class CBinaryStream;
class CDeferredLayout;
class CField;
class ILanguageObject;

// The field of these with the lowest tab index that can take the focus,
// the first with index 0 winning.
CField* pFirstInTabOrderOf(const std::vector<CField*>& fields) noexcept;

class CWindowFieldList;
// The field list of a window, or of a field that holds one; null for a null
// object and for a field without one.
CWindowFieldList* pFieldList(CField* window) noexcept;

class CWindowFieldList {
 public:
  // The description's list forms.
  static constexpr uint32_t kSizedListMarker = 0xB3F4F2A7;
  static constexpr int32_t kSizedListVersion = 1701;
  static constexpr int32_t kOldListVersion = 1700;
  // Flags of ReadFieldEntry.
  static constexpr uint32_t kEntryStopOnError = 1, kEntryUnknownIsNull = 2, kEntryOrderIsCount = 4,
                            kEntryNoRegister = 8;
  // Flags of AddField and RemoveField.
  static constexpr uint32_t kAddRegister = 4;
  static constexpr uint32_t kRemoveKeepOrder = 1, kRemoveKeepOwner = 2;

  CWindowFieldList();
  CWindowFieldList(const CWindowFieldList&) = delete;
  CWindowFieldList& operator=(const CWindowFieldList&) = delete;
  virtual ~CWindowFieldList();

  uint32_t nCount() const noexcept { return uint32_t(fields_.size()); }
  CField* pFieldAt(uint32_t i) const noexcept { return i < fields_.size() ? fields_[i] : nullptr; }
  CField* pFieldAtOrder(uint32_t i) const noexcept { return i < order_.size() ? order_[i] : nullptr; }
  virtual void AddField(CField* field, uint32_t flags = 0) noexcept;
  virtual bool bRemoveField(CField* field, uint32_t flags = 0) noexcept;
  void ClearFields() noexcept;
  bool bContains(const CField* field) const noexcept;
  // In the list or among the sub-fields its fields collect.
  bool bContainsDeep(const CField* field) noexcept;
  // Appends every field, then the sub-fields each field collects.
  void CollectFields(std::vector<CField*>& list) noexcept;
  // The fields, each followed by its sub-elements.
  uint32_t nCountVisible() noexcept;
  ILanguageObject* pFieldAtIndex(uint32_t index) noexcept;
  // Moves a field to a position of the list (0: first).
  void MoveInList(CField* field, uint32_t position) noexcept;
  // Every field's modified mark takes bit 0 of `flag`; whether one has it.
  void SetFieldsModified(uint32_t flag) noexcept;
  bool bAnyFieldModified() const noexcept;
  // Asks every field without a window yet, always-in-front ones first, then
  // by descending order number, to check itself against the context; the
  // first refusal raises error 10024 (unless one is pending). False then.
  bool ValidateFields(void* context) noexcept;
  // Every collected field with a window applies its window style again.
  void UpdateStyles() noexcept;

  // Names.
  bool bRegisterField(CField* field) noexcept;
  void UnregisterField(CField* field) noexcept;
  // The same under another name the field answers to.
  bool bRegisterFieldAs(CField* field, const char16_t* name) noexcept;
  void UnregisterFieldAs(CField* field, const char16_t* name) noexcept;
  // Whether a field wins a name another field of these maps holds.
  bool bPreferOver(CField* field, CField* old) noexcept;
  CField* pFindField(const char16_t* name) noexcept;
  CField* pFindElement(const char16_t* name, uint32_t kind) noexcept;
  uint32_t nElementBuckets() const noexcept { return elements_.nBucketCount(); }
  uint32_t nFieldBuckets() const noexcept { return names_.nBucketCount(); }

  // Tab order over the fields that can take the focus now.
  CField* pFirstInTabOrder() noexcept;
  CField* pLastInTabOrder() noexcept;
  CField* pNextInTabOrder(int32_t index) noexcept;
  CField* pPrevInTabOrder(int32_t index) noexcept;
  // The field that gets the focus after / before the given one.
  virtual CField* pFocusAfter(CField* field) noexcept;
  virtual CField* pFocusBefore(CField* field) noexcept;
  void SetFocusToField(CField* field) noexcept;
  // Takes the field out of its tab position and puts it at another (clamped
  // to the tab stops there are).
  void MoveInTabOrder(CField* field, int32_t position) noexcept;
  void SetFocusBack(CField* field) noexcept;

  // Display order.
  void SetOrderNumber(CField* field, int32_t number) noexcept;
  void CompactOrderNumbers() noexcept;
  void FillOrderNumbers() noexcept;
  void RebuildOrderArray() noexcept;
  void RefreshOrderAndOverlaps(bool fill) noexcept;
  void Rebuild() noexcept { RefreshOrderAndOverlaps(true); }
  static bool bFieldsOverlap(const CField* a, const CField* b, bool useDescribed) noexcept;
  // A field that covers the others: it and every field that is anchored or
  // reaches into non-negative coordinates are put in each other's overlap
  // lists; nothing when the first of those is linked with it already.
  void AddCoveringField(CField* field) noexcept;
  // The field's window goes just below the window of the next order number
  // (to the top for the last), always-in-front fields back on top.
  void ApplyZOrder(CField* field) noexcept;
  // Places the field's window in the z order of its order number.
  void PlaceInZOrder(CField* field) noexcept;
  // Saves the device context state (answered) and excludes from its clip
  // the rectangle of every shown field that paints its background.
  int32_t ExcludeFieldsFromClip(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept;
  // Paints each visible field of the order array, lowest first, each
  // clipped to its own rectangle.
  void PaintFieldsInOrder(platform::ui::Hdc dc, int32_t dx, int32_t dy) noexcept;

  // Anchoring (layout/): the growth of the list's owner since its
  // described size, whether it is a scrolling pane, and moving and resizing
  // every anchored field with a window for a growth (dx, dy); ResizeFields
  // batches the windows' positions when deferred and repaints once.
  virtual void GetGrowth(int32_t* dx, int32_t* dy) noexcept;
  virtual bool bIsScrollingPane() noexcept { return false; }
  // How far the owner's content is scrolled: a place (x, y) of the content
  // is shown at (x - *x, y - *y).
  virtual void GetScrollOrigin(int32_t* x, int32_t* y) noexcept { *x = *y = 0; }
  // Whether the list keeps one of its fields hidden (its own rule).
  virtual bool bHidesField(const CField*) noexcept { return false; }
  void ApplyAnchors(platform::ui::DeferredPositions* batch, platform::ui::Hwnd parent, int32_t dx, int32_t dy,
                    CDeferredLayout* areas) noexcept;
  void ResizeFields(platform::ui::Hwnd parent, int32_t dx, int32_t dy, bool deferred) noexcept;
  // Tells every field with a window that it took its new place.
  void FollowNewLayout() noexcept;

  // The field list of a window description.
  bool WriteFieldList(CBinaryStream& stream) noexcept;
  // False when loading stopped on an error (it is then pending). Without
  // stopOnError a field whose entry raised an error is kept when it was
  // made, the error is recorded in DroppedEntries and the next entry of the
  // sized form is read; the old form has no entry ends and stops there.
  bool ReadFieldList(CBinaryStream& stream, bool stopOnError = true) noexcept;
  struct DroppedEntry {
    uint32_t entry;  // 0-based position in the list
    uint32_t error;  // the error code its reading raised
  };
  std::vector<DroppedEntry> DroppedEntries;  // of the last lenient read
  CField* pReadFieldEntry(CBinaryStream& stream, uint32_t flags, uint32_t count) noexcept;

 protected:
  // Owner operations.
 public:
  virtual CField* pOwnerField() noexcept { return nullptr; }
  // The container that holds the owner (none for a window).
  virtual CWindowFieldList* pEnclosingList() noexcept;

 protected:
  virtual void OwnerLearns(CField*) noexcept {}
  virtual void OwnerForgets(CField*) noexcept {}
  virtual void AfterOrderRebuilt() noexcept {}

 private:
  void DropEntryError(uint32_t entry) noexcept;
  // Registers the name in the enclosing container too, unless the owner
  // answers to it.
  bool RegisterInEnclosing(CField* field, const char16_t* name) noexcept;
  void UnregisterWithSubFields(CField* field) noexcept;
  int32_t nLargestTabIndex() const noexcept;
  int32_t nNextTabIndex() const noexcept;
  int32_t nLargestOrder() const noexcept;
  void ReleaseField(CField* field) noexcept;
  // The fields sorted for the z order: always-in-front first, then by
  // descending order number.
  std::vector<CField*> ZOrderSorted() const;

  std::vector<CField*> fields_;
  std::vector<CField*> order_;
  CFieldNameMap elements_;
  CFieldNameMap names_;
};
