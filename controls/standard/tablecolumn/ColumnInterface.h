#pragma once
// CColumnInterface: the external interface of a column. It keeps no state
// but its column: every operation reads or changes the column, and a width
// goes through the column's table. The column makes it on first request
// and destroys it with itself.
#include <cstdint>
#include <string>
#include <vector>

class CTableColumn;
class ILanguageObject;

class CColumnInterface {
 public:
  explicit CColumnInterface(CTableColumn& column) noexcept : column_(column) {}
  CColumnInterface(const CColumnInterface&) = delete;
  CColumnInterface& operator=(const CColumnInterface&) = delete;

  void AddRef() noexcept;
  void Release() noexcept;
  CTableColumn& Owner() const noexcept { return column_; }
  // The column's two identifier words as one value, and a new identifier
  // from the library's counter (second word 0).
  uint64_t nIdentifier() const noexcept;
  void NewIdentifier() noexcept;
  void SetIdentifier(uint32_t first, uint32_t second) noexcept;

  int32_t nGetWidth() const noexcept;
  // Raised to the column's minimum, capped at 0xFFFF, set through the
  // table at the column's position (the table refreshes).
  void SetWidth(int32_t width) noexcept;
  std::u16string GetCaption() const;
  void SetCaption(const char16_t* text) noexcept;
  uint32_t nInnerKind() const noexcept;
  // The column's description in a buffer (resized to its length), and
  // read back from one.
  bool bDescriptionToBuffer(std::vector<uint8_t>* buffer) noexcept;
  void DescriptionFromBuffer(const uint8_t* bytes, uint32_t length) noexcept;
  // The cell field's language object with a reference, or null.
  ILanguageObject* pInnerInterface() noexcept;

 private:
  CTableColumn& column_;
};
