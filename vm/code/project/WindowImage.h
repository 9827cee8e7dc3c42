#pragma once
// The image of a window and its fields that the debugger link asks for:
// the window's values, then per field its name, kind word and item values,
// then per member of the field its name, text, value and the item values
// of its value object.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/code/project/ItemImage.h"

class CBinaryStream;
class CTypedValue;

// The two flag bytes the virtual machine keeps for an item number.
struct SItemFlags {
  uint8_t first = 0;
  uint8_t second = 0;
};

class IItemFlags {
 public:
  virtual SItemFlags Flags(uint16_t item) noexcept = 0;

 protected:
  ~IItemFlags() = default;
};

// The value object of a member of a field.
class IImageValueObject {
 public:
  virtual void Release() noexcept = 0;
  virtual bool bHasItem(uint16_t item) noexcept = 0;
  // Reads the item's value; false when it is not read.
  virtual bool bReadItem(uint16_t item, CTypedValue& value) noexcept = 0;
  virtual void EndAccess() noexcept = 0;

 protected:
  ~IImageValueObject() = default;
};

struct SWindowValues {
  uint32_t presence = 0;  // bit 0 the 64-bit value, bits 1-3 the 32-bit values, bit 4 the text
  uint64_t value64 = 0;
  uint32_t values[3] = {};
  std::u16string text;
};

struct SFieldRecord {
  std::u16string name;
  uint32_t kind = 0;
  uint32_t word = 0;
  std::u16string text;
  std::vector<std::u16string> members;
};

struct SMemberRecord {
  std::u16string text;
  CTypedValue* value = nullptr;  // the member's own value (not owned)
};

class IImageWindow {
 public:
  virtual void BeginRead() noexcept = 0;
  virtual void EndRead() noexcept = 0;
  virtual SWindowValues Values() noexcept = 0;
  virtual std::vector<std::u16string> FieldNames(uint32_t option) noexcept = 0;
  virtual void FillFieldRecord(const std::u16string& field, uint32_t option, SFieldRecord& record) noexcept = 0;
  // 0 read; any other answer passes the item over.
  virtual int32_t nReadFieldItem(const std::u16string& field, uint16_t item, CTypedValue& value) noexcept = 0;
  // 0 found (object and record filled), 1 no value object, 2 stop.
  virtual int32_t nMemberValue(const std::u16string& field, const std::u16string& member, IImageValueObject** object,
                               SMemberRecord& record) noexcept = 0;

 protected:
  ~IImageWindow() = default;
};

// 0 when the whole image was written, 1 when it was stopped (an item
// enumeration that did not run, or a member whose window answered 2); the
// open blocks are closed in every case. Field items are those whose first
// flag byte has a bit of 0x0C, member items those whose second one has.
int32_t nWriteWindowImage(IImageWindow& window, IItemEnumeration& items, IItemFlags& flags, uint32_t option,
                          CBinaryStream& stream);
// Asks the window to fill the field's record, then copies its name, two
// words and text into out (the members stay out's own).
void CopyFieldRecord(IImageWindow& window, SFieldRecord& out, const std::u16string& field, uint32_t option);
// One member: 0 go on (written or passed over), 1 stop.
int32_t nWriteFieldImage(IImageWindow& window, IItemEnumeration& items, IItemFlags& flags, const std::u16string& field,
                         const std::u16string& member, CBinaryStream& stream);
