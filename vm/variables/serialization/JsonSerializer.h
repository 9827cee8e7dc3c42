#pragma once
// CJsonSerializer: one variable as JSON text and back, through the JSON
// writer and the JSON values of the XML component. Structures and class
// instances become JSON objects (base members flattened in), one-dimensional
// arrays JSON arrays; an instance met a second time fails the write, since
// JSON has no references. Reading follows the component's events straight
// into the destination, matches JSON member names exactly with the members'
// serialized names and ignores the others; nesting is bounded.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/variables/serialization/Serializer.h"
#include "xml/json/JsonInterfaces.h"

class CArray;
class CInstance;
class CMemberScope;
class CVariableEntry;
class CVariantMember;

class CJsonSerializer final : public CSerializer {
 public:
  // Takes ownership of the factory (freed by its own operation at the end);
  // a null factory fails every run with error 2601.
  CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions, IJsonFactory* pFactory) noexcept;
  // Writes into a JSON text the caller is already writing (one reference
  // taken on the writer); a null root value is then written as null.
  CJsonSerializer(CExecContext* pContext, CXError* pError, uint32_t nOptions, IJsonWriter* pWriter) noexcept;
  ~CJsonSerializer() override;

  // Deepest nesting of objects and arrays read.
  static constexpr uint32_t kMaxDepth = 64;

  // Writes one value into the writer (no output handed anywhere): the entry
  // of callers that give their own writer.
  bool bWriteInto(const void* pStorage, const CValueType& type) noexcept;
  // Reads a UTF-8 JSON text of that length (borrowed) into one stored value
  // of the type: the entry of callers that hold the text themselves.
  bool bReadFrom(const char* pText, uint32_t nLength, uint8_t* pStorage, const CValueType& type) noexcept;

 private:
  // An object (code 111) whose class has its own JSON form may also stand
  // at the root.
  uint32_t nAcceptRoot(const void* pStorage, const CValueType& type) noexcept override;
  bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bWritePendingRecords() noexcept override { return true; }
  bool bWriteOutput(IVariable* pDestination) noexcept override;
  bool bReadInput(IVariable* pSource) noexcept override;
  // Whether the factory can stream a read (the error set when it cannot).
  bool bCanStream() noexcept;
  // Keeps the text to read; false with the error set when it holds a zero byte.
  bool bTakeInput(const char* pText, uint32_t nLength) noexcept;
  bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bResolvePending() noexcept override { return true; }
  bool bRepeatAllowed() const noexcept override { return false; }

  // Writing.
  bool bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteScalar(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteElements(const uint8_t* pElements, uint32_t nCount, uint32_t nStride,
                      const CValueType& elementType) noexcept;
  bool bWriteArrayObject(const uint8_t* pStorage) noexcept;
  bool bWriteArray(const CArray& array) noexcept;
  bool bWriteObject(CMemberScope* pScope, const uint8_t* pData) noexcept;
  bool bWriteMembers(CMemberScope* pScope, const uint8_t* pData) noexcept;
  bool bWriteInstance(CInstance* pInstance) noexcept;
  bool bWriteStructRef(const uint8_t* pStorage, const CValueType& type) noexcept;
  // An object (code 111) through its class's own JSON form; error 2612 without one.
  bool bWriteOwnForm(CInstance* pObject, const CValueType& type) noexcept;
  // A typed value by its own code: what a variant holds, a tree node's value.
  bool bWriteHeld(const CTypedValue& value) noexcept;
  // A variant member tree node: an object of its children, else its value.
  bool bWriteNode(CVariantMember& node) noexcept;
  // A record met a second time: JSON has no references, the run fails.
  bool bRepeatedRecord() noexcept;
  class CNodeWriter;
  class CFormSink;

  // Reading: the component's events drive the destination (JsonSerializerRead.cpp).
  class CEventReader;
  // A member of a scope as JSON names it: own members first, then each
  // base's, a name shadowed by an earlier one left out.
  struct SJsonMember {
    std::u16string name;
    const CVariableEntry* pMember;
    CMemberScope* pOwner;
    uint32_t nStorageOffset;  // of the member's storage from the scope's data
  };
  using JsonMembers = std::vector<SJsonMember>;
  // The scope's members, built once per run; null when memory runs out.
  const JsonMembers* pMembersOf(CMemberScope* pScope) noexcept;
  void AddMembers(CMemberScope* pScope, uint32_t nDataOffset, JsonMembers* pMembers);
  // Converts one value read into the storage of a simple type.
  bool bStoreScalar(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadScalar(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept;

  bool bRefuseKind(const CValueType& type) noexcept;
  // Bytes of the codes whose storage is exactly their typed value's data:
  // the boolean's word, the integers and the reals. 0 for the others.
  static uint32_t nPlainScalarSize(uint16_t nCode) noexcept;
  bool bHaveWriter() noexcept;

  IJsonFactory* m_pFactory = nullptr;
  IJsonWriter* m_pWriter = nullptr;
  // The typed value through which plain numbers are written (its code kept
  // from one to the next).
  CTypedValue m_plain;
  // The text being read (borrowed from the source variable).
  const char* m_pInput = nullptr;
  uint32_t m_nInput = 0;
  std::unordered_map<CMemberScope*, JsonMembers> m_members;
  uint32_t m_nNodeDepth = 0;  // variant tree objects being written
};
