#pragma once
// The item values of the window transfers, read and written in the files'
// current records of the database context the library's code reads data
// files through (the application's, else the machine's of the project).
#include "controls/windows/functions/FieldTransfers.h"

class CContextItemValues final : public IItemValues {
 public:
  // The item is "FILE.ITEM"; without a context the call is not supported.
  bool bReadItem(std::u16string_view item, CTypedValue* value, CXError* error) noexcept override;
  bool bWriteItem(std::u16string_view item, const CTypedValue& value, CXError* error) noexcept override;
};

// The one the library installs at its start.
CContextItemValues& TheContextItemValues() noexcept;
