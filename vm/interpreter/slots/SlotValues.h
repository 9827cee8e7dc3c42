#pragma once
// Loading a slot from typed values, resolving a slot that stands for
// something else into the value it stands for, and reading a slot back as
// a typed value, another code, an integer, a string or a type name. The
// conversions themselves are the value system's; these say when they run
// and what happens around them (multiple values narrowed, value objects
// read, owned contents cleared, failures reported with the place that
// failed).
#include <cstdint>

class CExecContext;
class CInstance;
class CMemberTable;
class CRefString;
class CTypedValue;
class CValueType;
class CXError;
class IDynamicObject;
struct CStackEntry;

// Places reported with conversion failures of the reading operations.
enum : int32_t {
  kConversionPlaceTypedValueAs = 59,
  kConversionPlaceInt32At = 60,
  kConversionPlaceInt32 = 62,
  kConversionPlaceRefString = 64,
  kConversionPlaceString = 66,
};

// Error numbers of the reading operations.
enum : uint32_t {
  kErrSlotNotReadable = 1053,
  kErrNoDynamicObject = 1177,
};

// The value kind "any": read as it is.
constexpr uint16_t kKindAny = 31;

// A value object (0xfe00) replaced by the value it writes (the object is
// released); false with the slot unchanged when it refuses.
bool bReadValueObject(CStackEntry* pSlot, uint32_t nOptions, CExecContext* pContext, CXError* pError) noexcept;
// The value a value object (0xfe00) stands for, into *pOut; the slot is
// left as it is.
bool bValueOfValueObject(const CStackEntry& slot, CStackEntry* pOut, CExecContext* pContext,
                         CXError* pError) noexcept;
// A typed value that may lie on any boundary, copied to an aligned place
// first.
bool bFromTypedValueUnaligned(CStackEntry* pSlot, const CTypedValue* pValue, CXError* pError) noexcept;
// A typed value declared with a string kind: the 8-bit kinds of a code
// page (121, 122, 126, 127, 130, 131) become an owned UTF-16 string of the
// value's text; other kinds load as the typed value.
bool bFromTypedValueAs(CStackEntry* pSlot, const CTypedValue& value, uint16_t nKind, CXError* pError) noexcept;
// A class instance seen through a link of its class (its own root when
// null): code 37 with one more reference; an instance without a class, or
// none, gives an empty code-37 slot that owns nothing.
void SetClassInstance(CStackEntry* pSlot, CInstance* pInstance, CMemberTable* pLink) noexcept;
// The same seen through its own root, with the caller's reference of a
// non-null instance: the slot takes it over, or it is released in the
// context when the instance has no class.
void TakeClassInstance(CStackEntry* pSlot, CInstance* pInstance, CExecContext* pContext) noexcept;
// An automation object (code 72): the automation bridge's handle for it
// when a kind is given and the bridge is there, else the pointer itself.
void SetAutomationHandle(CStackEntry* pSlot, void* pObject, uint32_t nKind) noexcept;

// A dynamic object: the element reference its element kind chooses (code
// 138, owned; a kind without one gives a null reference); no object gives
// the null integer.
void SetDynamicObject(CStackEntry* pSlot, IDynamicObject* pObject) noexcept;

// A multiple value (140) becomes one of its elements: the first, the one
// of a wanted type, or the date-time, else the date, else the time. Other
// slots are left alone.
void TakeFirstValue(CStackEntry* pSlot, CExecContext* pContext) noexcept;
// The slot, or the first element of a multiple value (the slot itself when
// it has none), left in place.
CStackEntry* pFirstValueSlot(CStackEntry* pSlot) noexcept;
void TakeValueOfType(CStackEntry* pSlot, const CValueType& wanted, CExecContext* pContext) noexcept;
void TakeDateTimeValue(CStackEntry* pSlot, CExecContext* pContext) noexcept;
// A multiple value narrowed (to the wanted type when given), a value object
// read into the slot; false only when the value object refuses.
bool bPrepareValue(CStackEntry* pSlot, CExecContext* pContext, CXError* pError, uint32_t nOptions,
                   const CValueType* pWanted) noexcept;

// The slot as a typed value without preparing it: error 1053 when it has
// no typed-value form.
bool bConvertToTypedValue(CStackEntry* pSlot, CTypedValue* pOut, uint32_t nOptions, CExecContext* pContext,
                          CXError* pError) noexcept;
// An element or variable reference read into a typed value: 0 done, 1 the
// element is not valid, 2 failed (or no context).
int bElementToTypedValue(const CStackEntry& slot, CTypedValue* pOut, uint32_t nOptions, CExecContext* pContext,
                         CXError* pError) noexcept;
// Resolved into its plain value first, then read.
bool bResolveToTypedValue(CStackEntry* pSlot, CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept;
// Read as a value of a declared kind (the typed value converted to the
// kind's code; 31 any value, 73, 111 and 133 read as they are).
bool bToTypedValueAs(CStackEntry* pSlot, CTypedValue* pOut, uint16_t nKind, CExecContext* pContext,
                     CXError* pError) noexcept;
// Converted in place to a code (a value object read first); false with the
// slot unchanged when the value cannot be converted.
bool bConvertInPlace(CStackEntry* pSlot, uint16_t nCode, CExecContext* pContext, CXError* pError) noexcept;
// Resolved, then converted to the code a declared kind stands for.
bool bConvertToKind(CStackEntry* pSlot, uint16_t nKind, CExecContext* pContext, CXError* pError) noexcept;

// Options of bConvertToInt32.
enum : uint32_t {
  kInt32EmptyGivesMarker = 0x1,  // an empty slot gives kInt32EmptyMarker
  kInt32AcceptWide = 0x2,        // code 14 is read as it is
};
constexpr int32_t kInt32EmptyMarker = int32_t(0x87654321);
bool bConvertToInt32(const CStackEntry& slot, int32_t* pnOut, uint32_t nOptions, CXError* pError) noexcept;
// The slot as a UTF-16 string: shared for code 16, converted with the
// options and the format otherwise; false (reported when pError is given)
// when it has no text.
bool bGetString(const CStackEntry& slot, CRefString* pOut, uint32_t nOptions, const uint32_t* pFormat,
                CXError* pError) noexcept;
// An 8-bit string slot (19) becomes UTF-16 (16) in the text service's code
// page.
void WidenAnsiString(CStackEntry* pSlot) noexcept;
// The name of the slot's type as the language shows it (a value object
// names its own type).
void GetTypeName(const CStackEntry& slot, CRefString* pOut, CExecContext* pContext) noexcept;
// The code a declared kind stands for (the 8-bit kinds of a code page
// stand for UTF-16 strings).
uint16_t nCodeOfKind(uint16_t nKind) noexcept;
