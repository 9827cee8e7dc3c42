#pragma once
// Where the properties of data-source variables go. Variables of codes 20 and
// 134 name a data source and variables of code 70 hold a data-source object:
// their properties are read and written by the data-source service of the
// database engine once it is installed. Variables of codes 53-55 hold an
// object that answers its property reads and writes itself.
#include <cstdint>

#include "vm/variables/model/HeldObjects.h"

class CExecContext;
class IVariable;
class CTypedValue;
class CXError;
struct CStackEntry;

class IDataSourceService {
 public:
  // A property of the data source of that name.
  virtual bool bSetSourceProperty(const char16_t* pszName, int32_t nProperty, const CTypedValue& value,
                                  CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bGetSourceProperty(const char16_t* pszName, int32_t nProperty, CTypedValue* pOut,
                                  CExecContext* pContext, CXError* pError) noexcept = 0;
  // A property of a data-source object (code 70).
  virtual bool bSetObjectProperty(void* pObject, int32_t nProperty, const CTypedValue& value,
                                  CExecContext* pContext, CXError* pError) noexcept = 0;
  virtual bool bGetObjectProperty(void* pObject, int32_t nProperty, CTypedValue* pOut, CExecContext* pContext,
                                  CXError* pError) noexcept = 0;
  // Assigns a value to the data source of that name: a record (bCopy false,
  // the variable's own assignment of a record object) or any value (bCopy,
  // its copy assignment).
  virtual bool bAssignToSource(const char16_t* pszName, const CStackEntry& source, bool bCopy,
                               CExecContext* pContext, CXError* pError) noexcept = 0;
  // The data source of that name as an object the interpreter reads
  // (stack code 0xfe00, one reference for the caller); false with the
  // error set.
  virtual bool bSourceObject(const char16_t* pszName, CStackEntry* pOut, CExecContext* pContext,
                             CXError* pError) noexcept = 0;
  // The member (an item) of that name of the data source of that name, as a
  // variable with one reference for the caller; null when there is none.
  virtual IVariable* pSourceMember(const char16_t*, const char16_t*, CExecContext*, CXError*) noexcept {
    return nullptr;
  }
  // The value code of a data-source property (its property table); 0 when
  // the table does not know the property.
  virtual uint16_t nPropertyCode(int32_t nProperty, CExecContext* pContext) noexcept { return 0; }

 protected:
  ~IDataSourceService() = default;
};

// The object a variable of code 53, 54 or 55 holds; nElement is the
// variable's current element.
class IPropertyObject : public IHeldObject {
 public:
  virtual bool bSetProperty(int32_t nElement, int32_t nProperty, const CTypedValue& value,
                            CXError* pError) noexcept = 0;
  virtual bool bGetProperty(int32_t nElement, int32_t nProperty, CTypedValue* pOut, CXError* pError) noexcept = 0;

 protected:
  ~IPropertyObject() = default;
};

// The process's data-source service; null until one is installed, and then
// every data-source property is refused with error 1066.
void SetDataSourceService(IDataSourceService* pService) noexcept;
IDataSourceService* pDataSourceService() noexcept;

// Whether variables of the code (without bit 0x0100) route their properties
// to a data source or an object.
bool bRoutesPropertiesToSource(uint16_t nCode) noexcept;
