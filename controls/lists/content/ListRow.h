#pragma once
// CListRow: one row of a bound list's cache, reference-counted: the item
// data its owner made from the record's values, and the saved position of
// its record, freed exactly once when the last reference goes. CRowPin
// keeps a row alive under its row number after it leaves the cache.
#include <cstdint>
#include <memory>
#include <string>

#include "controls/objectmodel/language/FontDescription.h"

class CListContent;
class CTreeNode;

// What a kind of list keeps beside a row's text (an image list box's
// image); freed with the row.
class CRowAttachment {
 public:
  virtual ~CRowAttachment() = default;
};

class CListRow {
 public:
  static constexpr int32_t kReadWithSecondVariant = 16;

  CListRow(CListContent* content, std::u16string itemData, int32_t position) noexcept
      : itemData(std::move(itemData)), position(position), content_(content) {}
  CListRow(const CListRow&) = delete;
  CListRow& operator=(const CListRow&) = delete;

  void AddRef() noexcept { ++references_; }
  // The last reference frees the record position and the row.
  void Release() noexcept;
  int32_t nReferences() const noexcept { return references_; }
  bool bEmpty() const noexcept { return position < 0 && itemData.empty(); }

  std::u16string itemData;
  int32_t position;
  int32_t flags = 0;
  int32_t element = -1;
  // The row's own text and background colours (RGB); kListColour: the
  // list's.
  static constexpr uint32_t kListColour = 0xFFFFFFFE;
  uint32_t textColour = kListColour, backColour = kListColour;
  // The row's own height in pixels (0: the list's).
  int32_t height = 0;
  // The row's own font (null: the list's), its handle freed with the row.
  std::unique_ptr<FontDescription> font;
  // In a tree of rows, the row's node (owned, freed with the row): its
  // links, its count of the rows below it and its state bits (bit 0
  // expanded, bit 1 expanded by the user once, bit 2 editable). Other
  // lists leave it null.
  CTreeNode* treeNode = nullptr;
  std::unique_ptr<CRowAttachment> attachment;

 private:
  ~CListRow();
  CListContent* content_;
  int32_t references_ = 1;
};

// A row held under its row number (-1: none).
struct CRowPin {
  int32_t row = -1;
  CListRow* record = nullptr;
  void Reset() noexcept {
    if (record) record->Release();
    record = nullptr;
    row = -1;
  }
  void Set(int32_t number, CListRow* held) noexcept {
    if (held) held->AddRef();
    Reset();
    row = number;
    record = held;
  }
};
