#pragma once
// The values of the data items that fields are bound to, as the database
// context of the running code holds them in the files' current records.
// An item is named "FILE.ITEM", with an optional "[n]" element index.
#include <string_view>

class CTypedValue;
class CXError;

class IItemValues {
 public:
  virtual bool bReadItem(std::u16string_view item, CTypedValue* value, CXError* error) noexcept = 0;
  virtual bool bWriteItem(std::u16string_view item, const CTypedValue& value, CXError* error) noexcept = 0;

 protected:
  ~IItemValues() = default;
};
