#pragma once
// CBinarySerializer: one variable as a self-describing byte buffer ("MRV"
// header, class table, value area holding the root value and one record per
// structure or class instance) and back. Reading matches members by name,
// converts stored types into current ones and rebuilds shared references
// from record ids. Every length, count and id of the input is checked
// against the bytes really there before it is used.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/serialization/ByteCursor.h"
#include "vm/serialization/Serializer.h"

class CClassDescription;

class CBinarySerializer final : public CSerializer {
 public:
  using CSerializer::CSerializer;

  static constexpr uint32_t kFormatVersion = 6;
  static constexpr uint32_t kOldestReader = 5;
  static constexpr uint32_t kHeaderSize = 24;
  // Option asking for the older stored form (version 4), which this
  // runtime does not write: such a run is refused rather than written in
  // the current form.
  static constexpr uint32_t kOptionOlderForm = 0x20000;

 private:
  bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bWritePendingRecords() noexcept override;
  bool bWriteOutput(IVariable* pDestination) noexcept override;
  bool bReadInput(IVariable* pSource) noexcept override;
  bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bResolvePending() noexcept override;
  bool bRepeatAllowed() const noexcept override { return true; }

  // Writing.
  bool bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteSimple(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteTypedValue(const class CTypedValue& value) noexcept;
  bool bWriteVariant(const class CTypedValue& value) noexcept;
  bool bWriteVariantContent(const class CTypedValue& value) noexcept;
  bool bWriteInlineAnsi(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteValueSet(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteArray(uint32_t nDimensions, const int32_t* pSizes, const CValueType& elementType,
                   const uint8_t* pElements, uint32_t nCount, uint32_t nStride) noexcept;
  bool bWritePart(CMemberScope* pScope, CClassDescription* pClass, const uint8_t* pData) noexcept;
  // An "ASS1" record: header {key type, options, element type block}, the
  // count, then each element {length, key as a variant record, value}.
  bool bWriteAssociative(const class CAssociativeArray* pArray) noexcept;
  // A "C001" record: an empty own header, the item count, then each item
  // of the queue, stack or list in its element type's encoding.
  bool bWriteSequence(class CSequenceContainer* pSequence) noexcept;
  // The id of an object's record (kind 31), -1 for a null or unusable one.
  bool bWriteObjectReference(class CInstance* pInstance) noexcept;
  // A "D101" record: the entry id, each kept member by position, then for
  // each carried collection member {length, count, the objects' ids}.
  bool bWriteObjectRecord(class CInstance* pInstance) noexcept;
  bool bWriteCollectionIds(class CInstance* pInstance, const struct CCollectionMember& member) noexcept;
  // The class entry of an object class, created on first use.
  SClassEntry* pObjectEntry(class CClassDescription* pClass) noexcept;
  std::vector<uint8_t> ClassTable() noexcept;
  bool bRefuse(const CValueType& type) noexcept;

  // Reading.
  bool bReadClassTable(CByteInput& table) noexcept;
  bool bReadValue(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bDecodeSimple(uint16_t nStored, class CTypedValue* pOut) noexcept;
  bool bReadNumeric(uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadValueSet(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadVariantRecord(class CTypedValue* pOut) noexcept;
  bool bDecodeVariantContent(uint16_t nCode, const uint8_t* p, uint32_t n, class CTypedValue* pOut) noexcept;
  bool bStoreTypedValue(const class CTypedValue& value, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadArray(uint8_t* pStorage, const CValueType& type) noexcept;
  // Clears the associative array and fills it from an "ASS1" record; the
  // array keeps its own key type and options.
  bool bReadAssociative(uint8_t* pStorage, const CValueType& type) noexcept;
  // Empties the queue, stack or list and appends the items of a "C001" record.
  bool bReadSequence(uint8_t* pStorage) noexcept;
  bool bReadReference(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bSkipValue(uint16_t nStored) noexcept;
  bool bReadPart(const SClassEntry& entry, CMemberScope* pScope, uint8_t* pData) noexcept;
  bool bSkipPart(const SClassEntry& entry) noexcept;
  bool bReadRecord(SObjectRecord& record) noexcept;
  // An object reference: -1 empties the place, -2 (an own form) is refused,
  // else the place waits for the record of that id or lends it its object.
  bool bReadObjectReference(uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadObjectRecord(const SClassEntry& entry, SObjectRecord& record) noexcept;
  bool bReadObjectMembers(const SClassEntry& entry, class CInstance* pInstance) noexcept;
  // Each stored id becomes a new element of the collection, whose object
  // is the one the record of that id fills.
  bool bReadCollectionIds(class CInstance* pInstance, const struct CCollectionMember* pMember) noexcept;
  uint32_t nRecordLimit() const noexcept;
  const SClassEntry* pStoredEntry(uint32_t nId) noexcept;
  const SClassEntry* pStoredEntryByName(const std::u16string& name) noexcept;
  bool bFail() noexcept;

  CByteOutput m_out;
  // While reading: the stored class table and the value area.
  std::vector<SClassEntry> m_stored;
  std::vector<uint8_t> m_input;
  CByteInput m_in{nullptr, 0};
  uint32_t m_nVersion = 0;
  uint32_t m_nDepth = 0;  // nesting of arrays and base parts being read
};
