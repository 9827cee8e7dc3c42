#pragma once
// CJsonSerializer: one variable as JSON text and back, through the JSON
// writer and the JSON values of the XML component. Structures and class
// instances become JSON objects (base members flattened in), one-dimensional
// arrays JSON arrays; an instance met a second time fails the write, since
// JSON has no references. Reading matches JSON member names exactly with the
// members' serialized names and ignores the others; nesting is bounded.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "vm/serialization/Serializer.h"
#include "xml/json/JsonInterfaces.h"

class CMemberScope;
class CVariableEntry;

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

 private:
  bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bWritePendingRecords() noexcept override { return true; }
  bool bWriteOutput(IVariable* pDestination) noexcept override;
  bool bReadInput(IVariable* pSource) noexcept override;
  bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bResolvePending() noexcept override { return true; }
  bool bRepeatAllowed() const noexcept override { return false; }

  // Writing.
  bool bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteScalar(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteElements(const uint8_t* pElements, uint32_t nCount, uint32_t nStride,
                      const CValueType& elementType) noexcept;
  bool bWriteArrayObject(const uint8_t* pStorage) noexcept;
  bool bWriteObject(CMemberScope* pScope, const uint8_t* pData) noexcept;
  bool bWriteMembers(CMemberScope* pScope, const uint8_t* pData) noexcept;
  bool bWriteInstance(const uint8_t* pStorage) noexcept;

  // Reading.
  bool bReadValue(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadScalar(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept;
  // Converts one value read into the storage of the type.
  bool bStoreScalar(const CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadArray(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadObject(IJsonValue* pValue, CMemberScope* pScope, uint8_t* pData) noexcept;
  bool bReadMember(IJsonValue* pValue, CMemberScope* pScope, const CVariableEntry& member,
                   uint8_t* pData) noexcept;
  bool bReadInstance(IJsonValue* pValue, uint8_t* pStorage, const CValueType& type) noexcept;

  // The member of the scope (own members first, then each base in order)
  // whose serialized name is the JSON name; its owner and data address out.
  const CVariableEntry* pFindMember(CMemberScope* pScope, const char16_t* pszName, uint8_t* pData,
                                    CMemberScope** ppOwner, uint8_t** ppData) noexcept;
  // pFindMember through a table of the names already met in the run: the
  // parsed tree keeps one text per member name and lives for the whole run,
  // so the text's address stands for the name.
  const CVariableEntry* pLookUpMember(CMemberScope* pScope, const char16_t* pszName, uint8_t* pData,
                                      CMemberScope** ppOwner, uint8_t** ppData) noexcept;
  bool bRefuseKind(const CValueType& type) noexcept;
  // Bytes of the codes whose storage is exactly their typed value's data:
  // the boolean's word, the integers and the reals. 0 for the others.
  static uint32_t nPlainScalarSize(uint16_t nCode) noexcept;
  bool bHaveWriter() noexcept;

  IJsonFactory* m_pFactory = nullptr;
  IJsonWriter* m_pWriter = nullptr;
  IJsonValue* m_pRoot = nullptr;
  uint32_t m_nDepth = 0;

  // A JSON name met in a scope, and the member it names there (null: none)
  // with its owner and the owner's data offset from the scope's data.
  struct SNameInScope {
    CMemberScope* pScope;
    const char16_t* pszName;
    bool operator==(const SNameInScope&) const = default;
  };
  struct SNameHash {
    size_t operator()(const SNameInScope& key) const noexcept {
      return std::hash<const void*>()(key.pScope) * 31 + std::hash<const void*>()(key.pszName);
    }
  };
  struct SFoundMember {
    const CVariableEntry* pMember;
    CMemberScope* pOwner;
    uint32_t nDataOffset;
  };
  std::unordered_map<SNameInScope, SFoundMember, SNameHash> m_found;
};

