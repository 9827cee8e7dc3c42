#pragma once
// The data binding of a field: the item of a data file the field shows and
// writes back, possibly passed through up to two linked files (a key shown
// as a readable item of the record it designates), or a formula.
//
// Text format: up to three parts separated by tabs. The first is
// "file.item" with an optional "[n]" element index; each link is
// "file.key.display" or "file.key:display", the display item with an
// optional "[n]".
#include <cstdint>
#include <memory>
#include <string>

class CBinaryStream;
class CField;
class CTypedValue;
struct IDatabaseContextFace;
class CValueListCache;
class CXError;

// One link: the record whose key item holds the value read replaces it by
// its display item.
struct BindingLink {
  std::u16string file;
  std::u16string keyItem;
  std::u16string displayItem;
  int32_t index = -1;  // element of the display item; -1 none
};

// The language's text types, as items and values are typed.
bool bIsTextValueType(uint32_t type) noexcept;

class CFieldBinding {
 public:
  static constexpr int32_t kNoIndex = -1;
  static constexpr int32_t kLinkCount = 2;

  CFieldBinding() noexcept;
  ~CFieldBinding();
  CFieldBinding(CFieldBinding&&) noexcept;
  CFieldBinding& operator=(CFieldBinding&&) noexcept;

  // From file, item and element index (-1 none); the links are dropped.
  void Set(const std::u16string& file, const std::u16string& item, int32_t index);
  // Stores and parses a binding text; 0 (binding emptied, error 10075 in
  // `error` when given) when the text is malformed.
  int32_t SetText(const std::u16string& newText, CXError* error);
  int32_t nParse(CXError* error);
  void Clear() noexcept;
  // Points the binding at another data file, keeping its item and links.
  void RenameFile(const std::u16string& newFile);
  // The binding part of a field's description: an item text, or the formula
  // mark followed by the formula text and block.
  void ReadFromDescription(CBinaryStream& stream);

  std::u16string text;  // the text the binding was made from
  bool formula = false;
  int32_t formulaValue = 0;
  std::u16string pszFile;
  std::u16string pszItem;
  int32_t nIndex = kNoIndex;
  BindingLink links[kLinkCount];

  // The bound item's name, "FILE.ITEM" with the element index given
  // ("[index]", none for kNoIndex); the binding text without an item. The
  // links are not part of it.
  std::u16string ItemName(int32_t index) const;
  // The language type of the bound item's values in `source`; 0 when the
  // item cannot be opened.
  uint32_t nItemValueType(IDatabaseContextFace* source) const noexcept;
  // The value of a composite key (the bytes of its components) as the
  // texts of its components joined by ","; false, `text` emptied, when the
  // item is no composite key or the value has no bytes.
  bool bKeyText(IDatabaseContextFace* source, CTypedValue& value, std::u16string* text) const noexcept;
  // A boolean written into a text item is stored as "O" (true) or "N".
  void AdaptValueToItem(IDatabaseContextFace* source, CTypedValue* value) const noexcept;
  // Whether the bound item is null in `source`'s current record (its
  // property 92 a non-zero boolean or integer); false when it cannot be
  // opened.
  bool bItemIsNull(IDatabaseContextFace* source) const noexcept;
  // Makes the bound item null (property 92 set); false when it cannot be
  // opened or refuses.
  bool bMarkItemNull(IDatabaseContextFace* source) const noexcept;
  // A linked binding shows the linked record's item and writes nothing.
  bool bHasLink() const noexcept { return !links[0].file.empty(); }
  // Passes a value read from the bound item through the links: it becomes
  // the display item's value in the record of the link's file whose key
  // item holds it; "###" when no record holds it (empty for an empty key),
  // "#####" when the display item cannot be read. The bound item's own
  // file is put back on its record; a linked file stays on the record
  // found. False when a link gave no value.
  bool bPassThroughLinks(IDatabaseContextFace* source, CTypedValue* value) const noexcept;

  // The value lists the binding has read for its field's rows, made on
  // first use; they go with the binding.
  CValueListCache* pValueLists(CField* field) noexcept;

 private:
  bool bParseParts();
  // One link; the position the link file had is handed out.
  static bool bPassLink(IDatabaseContextFace* source, const BindingLink& link, CTypedValue* value,
                        int32_t* position);
  void GiveBackPosition(IDatabaseContextFace* source, const BindingLink& link, int32_t position) const noexcept;
  std::unique_ptr<CValueListCache> valueLists_;
};
