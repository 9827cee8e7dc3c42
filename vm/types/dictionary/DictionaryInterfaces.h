/*
 * Declares the abstract tables for finding elements, member names and types and for naming an
 * element from its record. Elements can be reached by name, by position in a column's list, or by
 * component number and index, and the answer is either the library's record or the dictionary's
 * entry for it. Every operation is noexcept, so an implementation has to report failure through
 * its result or an output argument; an exception leaving one ends the program.
 */
#pragma once
// The four operation tables through which other deliverables (the run-time
// compiler, the component manager) reach the language dictionary. Callers
// bind by slot, so the declaration order of every class below is fixed:
// never insert, remove or reorder an operation. No virtual destructor, so
// that slot 0 is the first operation.
#include <cstdint>

// Declared by name only, as the operations just pass pointers to them. A caller can bind to the
// tables without including the dictionary's other headers.
class CComponentElements;
class CRefString;
class CValueType;
class CXError;
class IComponentRecord;
class IDictionaryVisitor;
class IMemberTest;
struct CElementEntry;
struct CMemberName;
struct CNameRecord;
struct CTypeEntry;
struct SElementRecord;
struct STypeRecord;

// Interface 0: the dictionary proper.
class IDictionaryElements {
public:
  // The first two operations identify the table, so a caller can check kind 12 and version 9
  // before using later slots.
  virtual int32_t nInterfaceKind() noexcept = 0;                    // 0: 12
  virtual int32_t nInterfaceVersion() noexcept = 0;                 // 1: 9
  virtual int32_t nReserved2() noexcept = 0;                        // 2: 0
  // Four separate slots with the same answer. They have to stay separate operations, as each takes
  // a place in the table.
  virtual IDictionaryElements* pSelf3() noexcept = 0;               // 3-6: this
  virtual IDictionaryElements* pSelf4() noexcept = 0;
  virtual IDictionaryElements* pSelf5() noexcept = 0;
  virtual IDictionaryElements* pSelf6() noexcept = 0;
  // Answers through the pointers and uses the result for found or not found. The record is const:
  // it is a row of the library's own table.
  virtual bool bFindFunction(const char16_t* name, const SElementRecord** record, uint32_t* id) noexcept = 0;  // 7
  virtual bool bFindConstant(const char16_t* name, const SElementRecord** record) noexcept = 0;               // 8
  virtual bool bFindVariable(const char16_t* name, const SElementRecord** record) noexcept = 0;               // 9
  virtual const char16_t* pszOwnerSettingsText10(const char16_t* name) noexcept = 0;                          // 10
  // These hold places. Without the three of them pFunctionAt would move from slot 14 to slot 11,
  // and callers already built would reach the wrong operation.
  virtual int32_t nReserved11() noexcept = 0;                                                                 // 11-13: 0
  virtual int32_t nReserved12() noexcept = 0;
  virtual int32_t nReserved13() noexcept = 0;
  // Names are listed per column, so a position means something only together with its column. The
  // same position in another column can be another element.
  virtual const SElementRecord* pFunctionAt(int32_t position, int32_t column) noexcept = 0;  // 14
  virtual const SElementRecord* pConstantAt(int32_t position, int32_t column) noexcept = 0;  // 15
  virtual const SElementRecord* pVariableAt(int32_t position, int32_t column) noexcept = 0;  // 16
  virtual int32_t nFunctionNameCount(int32_t column) noexcept = 0;                           // 17
  virtual int32_t nConstantNameCount(int32_t column) noexcept = 0;                           // 18
  virtual int32_t nVariableNameCount(int32_t column) noexcept = 0;                           // 19
  // An entry outlives a reload of its library, because CComponentElements::Rebind rewrites the
  // record pointers inside it. A bare record pointer kept by a caller is not updated.
  virtual CElementEntry* pFindFunctionEntry(const char16_t* name) noexcept = 0;                              // 20
  virtual CElementEntry* pFunctionEntryAtPosition(int32_t position, int32_t column) noexcept = 0;            // 21
  // The variant selects one of the eight record pointers of an entry, so it runs from 0 to 7; 0 is
  // the one normally read.
  virtual const SElementRecord* pFunctionVariant(const char16_t* name, int32_t variant) noexcept = 0;        // 22
  virtual const SElementRecord* pFunctionVariantAt(int32_t position, int32_t column, int32_t variant) noexcept = 0;  // 23
  virtual CElementEntry* pFindConstantEntry(const char16_t* name) noexcept = 0;                              // 24
  virtual CElementEntry* pConstantEntryAtPosition(int32_t position, int32_t column) noexcept = 0;            // 25
  virtual const SElementRecord* pConstantVariant(const char16_t* name, int32_t variant) noexcept = 0;        // 26
  virtual const SElementRecord* pConstantVariantAt(int32_t position, int32_t column, int32_t variant) noexcept = 0;  // 27
  virtual CElementEntry* pFindVariableEntry(const char16_t* name) noexcept = 0;                              // 28
  virtual CElementEntry* pVariableEntryAtPosition(int32_t position, int32_t column) noexcept = 0;            // 29
  virtual const SElementRecord* pVariableVariant(const char16_t* name, int32_t variant) noexcept = 0;        // 30
  virtual const SElementRecord* pVariableVariantAt(int32_t position, int32_t column, int32_t variant) noexcept = 0;  // 31
  virtual bool bIsVariablePrefix(const char16_t* name) noexcept = 0;                                         // 32
  virtual const char16_t* pszOwnerSettingsText(const char16_t* name) noexcept = 0;                           // 33
  // Untyped on both sides: the compiler checks neither the object passed in nor the cast of the
  // answer.
  virtual void* pSecondWordInterface(void* object) noexcept = 0;                                             // 34
  // The prefix tests are not in the usual family order: variables are in slot 32, functions and
  // constants here in 35 and 36.
  virtual bool bIsFunctionPrefix(const char16_t* name) noexcept = 0;                                         // 35
  virtual bool bIsConstantPrefix(const char16_t* name) noexcept = 0;                                         // 36
  virtual CNameRecord* pFindNameRecord(const char16_t* name) noexcept = 0;                                   // 37
  // Has no choice of kinds; slot 44 takes a kinds argument as well.
  virtual int32_t nEnumerateAll(IDictionaryVisitor* visitor, int32_t column) noexcept = 0;                   // 38
  virtual const char16_t* pszFunctionNameAt(int32_t component, int32_t index, int32_t column) noexcept = 0;  // 39
  virtual const char16_t* pszTypeMemberName(int32_t component, int32_t typeIndex, int32_t member,
                                            int32_t column) noexcept = 0;                                    // 40
  virtual void* pFourthWordInterface(void* object) noexcept = 0;                                             // 41
  // The index is the function's place in its component's own table, unlike the position of slot
  // 21, which refers to a column's list.
  virtual CElementEntry* pFunctionEntryAt(int32_t component, int32_t index) noexcept = 0;                    // 42
  // Takes a module slot as given by nModuleSlotOf, not a component number: component 7 has slot 1.
  virtual bool bAnyModuleMember(int32_t moduleSlot, IMemberTest* test) noexcept = 0;                         // 43
  virtual int32_t nEnumerate(IDictionaryVisitor* visitor, int32_t column, uint32_t kinds) noexcept = 0;      // 44
  virtual int32_t nByNumberSlots() noexcept = 0;                                                             // 45
  virtual CComponentElements* pComponentElements(int32_t component) noexcept = 0;                            // 46
  virtual const char16_t* pszTypeName(int32_t component, int32_t typeIndex, int32_t column) noexcept = 0;    // 47
  // Constants keep this value in CElementEntry::value, which Rebind reads again after a reload.
  virtual CElementEntry* pConstantByValue(uintptr_t value) noexcept = 0;                                     // 48
  virtual int32_t nReserved49() noexcept = 0;                                                                // 49: 15
  // Same search as slot 37 for another string type, under a name of its own. Keep names distinct
  // within a table: some compilers group overloaded virtual functions together, which would upset
  // the slot order.
  virtual CNameRecord* pFindNameRecordOfString(const CRefString* name) noexcept = 0;                         // 50
  virtual bool bComponentRegistered(int32_t component, int32_t moduleSlot, uintptr_t info) noexcept = 0;     // 51: true
  virtual CTypeEntry* pRegisterTypeRecord(const STypeRecord* record, CComponentElements* owner,
                                          bool withNames) noexcept = 0;                                      // 52
  // The name a type of that name is registered under (case and accents
  // ignored); null when no type bears the name.
  virtual const char16_t* pszRegisteredTypeName(const char16_t* name) noexcept = 0;                         // 53

protected:
  // Protected, so a caller cannot delete the dictionary through this table; its lifetime stays
  // with the implementation.
  ~IDictionaryElements() = default;
};

// Interface 1: property members and the member-name dictionary.
class IDictionaryMembers {
public:
  virtual CMemberName* pFindMemberName(const char16_t* name) noexcept = 0;                                   // 0
  // Starts a walk that slot 2 continues. The next call passes nothing but the module slot, so the
  // dictionary itself holds the place reached, and two walks over one slot cannot be interleaved.
  virtual CMemberName* pFirstMemberName(int32_t moduleSlot) noexcept = 0;                                    // 1
  virtual CMemberName* pNextMemberName(int32_t moduleSlot) noexcept = 0;                                     // 2
  // This one takes a module slot and slot 4 a component number. Both are plain integers, so a
  // mix-up compiles: 7 means component 43 here but component 7 there.
  virtual const char16_t* pszModuleMemberName(int32_t moduleSlot, int32_t member, int32_t column) noexcept = 0;  // 3
  virtual const char16_t* pszComponentMemberName(int32_t component, int32_t member, int32_t column) noexcept = 0;  // 4
  virtual int32_t nReserved5() noexcept = 0;                                                                 // 5-8: 0
  virtual int32_t nReserved6() noexcept = 0;
  virtual int32_t nReserved7() noexcept = 0;
  virtual int32_t nReserved8() noexcept = 0;

protected:
  ~IDictionaryMembers() = default;
};

// Interface 2: the types.
class IDictionaryTypes {
public:
  // The result tells success or failure, and error can carry the details, since nothing may be
  // thrown.
  virtual bool bRegisterComponent(IComponentRecord* component, bool withNames, CXError* error) noexcept = 0;  // 0
  // Fills a value type that belongs to the caller, who releases it after use, as BuildMemberList
  // does. The word is the valueType field of a member record.
  virtual bool bResolveValueType(int32_t component, uint32_t word, CValueType* out) noexcept = 0;            // 1
  // Gives two answers: the type as the result and the stored spelling of its name through
  // storedName.
  virtual const CValueType* pFindTypeByName(const char16_t* name, const char16_t** storedName) noexcept = 0;  // 2
  virtual const CValueType* pFindOrCreateType(const char16_t* descriptor) noexcept = 0;                      // 3
  // Expects three names, one per column, even when one column is being declared. The 3 is not
  // enforced, because an array parameter is only a pointer.
  virtual CMemberName* pDeclareMemberName(const char16_t* const names[3], int32_t column, uint32_t flags,
                                          uint32_t flags2) noexcept = 0;                                     // 4
  virtual bool bFindTypeById(int32_t component, int32_t typeIndex, CValueType* out) noexcept = 0;            // 5

protected:
  ~IDictionaryTypes() = default;
};

// Interface 3: names of elements by record.
class IElementNames {
public:
  // Has the same signature as slot 1 of IDictionaryElements but answers 1 instead of 9. A class
  // deriving from both would override both with a single function, so the two answers need
  // separate classes.
  virtual int32_t nInterfaceVersion() noexcept = 0;                                                   // 0: 1
  // Functions, constants and variables share one record type, so the compiler cannot notice a
  // record passed to the wrong family's operation; the caller has to know the family.
  virtual const char16_t* pszFunctionName(const SElementRecord* record, int32_t column) noexcept = 0;  // 1
  virtual const char16_t* pszConstantName(const SElementRecord* record, int32_t column) noexcept = 0;  // 2
  virtual const char16_t* pszVariableName(const SElementRecord* record, int32_t column) noexcept = 0;  // 3
  virtual const char16_t* pszMemberName(const SElementRecord* record, int32_t column) noexcept = 0;    // 4
  // Answers an empty text rather than null, so a caller can read it without a test.
  virtual const char16_t* pszReserved5() noexcept = 0;                                                // 5, 6: ""
  virtual const char16_t* pszReserved6() noexcept = 0;
  // Same signature as slot 39 of IDictionaryElements. Here the element is given by component and
  // index instead of by its record.
  virtual const char16_t* pszFunctionNameAt(int32_t component, int32_t index, int32_t column) noexcept = 0;  // 7

protected:
  ~IElementNames() = default;
};
