#pragma once
// What reading a class block and using the class description ask of the code
// module and the library the class comes from.
#include <cstdint>
#include <string>

class CClassDescription;
class CProcedure;
class IValueTypeContext;

class IClassReaderContext {
 public:
  // The description of a class by name, or null when the name is unknown
  // (borrowed: the caller takes its own reference).
  virtual CClassDescription* pResolveClass(const char16_t* pszName) noexcept = 0;
  // The memory layout variant 0-7 of the running device.
  virtual uint32_t nLayoutVariant() noexcept = 0;
  // Format number of the code module (1 and 2 read narrow texts as wide).
  virtual uint32_t nFormatNumber() noexcept = 0;
  virtual uint32_t nComponentNumber() noexcept = 0;
  // Context of the value types read from the block (may be null).
  virtual IValueTypeContext* pValueTypeContext() noexcept = 0;
  // The library's text of a code element, false when it has none.
  virtual bool bCodeElementText(uint64_t nCodeId, std::u16string& text) noexcept = 0;
  // The procedure of a code identifier and procedure kind (-1 any), or null.
  virtual CProcedure* pResolveProcedure(uint64_t nCodeId, int32_t nKind) noexcept = 0;

 protected:
  ~IClassReaderContext() = default;
};
