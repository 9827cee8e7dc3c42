#pragma once
// CBinarySerializer: one variable as a self-describing byte buffer ("MRV"
// header, class table, value area holding the root value and one record per
// structure or class instance) and back. Reading matches members by name,
// converts stored types into current ones and rebuilds shared references
// from record ids. Every length, count and id of the input is checked
// against the bytes really there before it is used.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vm/variables/serialization/ByteCursor.h"
#include "vm/variables/serialization/Serializer.h"

class CClassDescription;
class CInstance;
struct CCollectionMember;

class CBinarySerializer final : public CSerializer, private IReferenceVisitor {
 public:
  using CSerializer::CSerializer;

  static constexpr uint32_t kFormatVersion = 6;
  static constexpr uint32_t kOldestReader = 5;
  static constexpr uint32_t kHeaderSize = 24;
  // Option asking for the older stored form (version 4), which this
  // runtime does not write: such a run is refused rather than written in
  // the current form.
  static constexpr uint32_t kOptionOlderForm = 0x20000;
  // Deepest nesting of arrays, variants and base parts written or read.
  static constexpr uint32_t kMaxNesting = 64;

 private:
  bool bWriteRoot(const uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bWritePendingRecords() noexcept override;
  // A record of the table: a class part, or an object.
  bool bVisitData(const SObjectRecord& record, CClassDescription* pClass, const uint8_t* pData) noexcept override;
  bool bVisitObject(const SObjectRecord& record, CInstance* pObject) noexcept override;
  bool bWriteOutput(IVariable* pDestination) noexcept override;
  bool bReadInput(IVariable* pSource) noexcept override;
  bool bReadRoot(uint8_t* pStorage, const CValueType& type) noexcept override;
  bool bResolvePending() noexcept override;
  bool bRepeatAllowed() const noexcept override { return true; }
  // Objects (codes 111, 133, 4207) are roots here too.
  uint32_t nAcceptRoot(const void* pStorage, const CValueType& type) noexcept override;
  // The root collection member: its block of object ids, then the records.
  bool bWriteMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept override;
  bool bReadMemberRoot(CInstance* pInstance, const CCollectionMember& member) noexcept override;

  // Writing.
  // Empties the value area; the older stored form is refused.
  bool bBeginValues() noexcept;
  bool bWriteValue(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteSimple(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteTypedValue(const class CTypedValue& value) noexcept;
  bool bWriteVariant(const class CTypedValue& value) noexcept;
  // A "BAE1" record: an array that a variant refers to.
  bool bWriteHeldArray(const class CArray* pArray) noexcept;
  bool bWriteVariantContent(const class CTypedValue& value) noexcept;
  bool bWriteInlineAnsi(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteValueSet(const uint8_t* pStorage, const CValueType& type) noexcept;
  // A text object (code 30): the length of what follows, then 16-bit 0 and
  // a wide string record, or 16-bit 1 for an empty text or no object.
  bool bWriteTextObject(const class CStringObject* pObject) noexcept;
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
  // The id -2 and a "D102" record of the bytes the object writes; the
  // form's answer (kOwnFormNotDone: nothing was written).
  uint32_t nWriteOwnForm(class IOwnBinaryForm& form, class CInstance* pInstance) noexcept;
  bool bWriteCollectionIds(class CInstance* pInstance, const struct CCollectionMember& member) noexcept;
  // The class entry of an object class, created on first use.
  SClassEntry* pObjectEntry(class CClassDescription* pClass) noexcept;
  std::vector<uint8_t> ClassTable() noexcept;
  bool bRefuse(const CValueType& type) noexcept;

  // Reading.
  bool bReadClassTable(CByteInput& table) noexcept;
  bool bReadValue(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bDecodeSimple(uint16_t nStored, class CTypedValue* pOut) noexcept;
  // A string record {flag, count, characters}: wide when flagged, else 8-bit.
  bool bDecodeStringRecord(uint16_t nStored, class CTypedValue* pOut) noexcept;
  // A text object's block as a wide string value.
  bool bDecodeTextObject(class CTypedValue* pOut) noexcept;
  bool bReadNumeric(uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadValueSet(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  // A "VAR1" record. Given the variant's own storage, an object or an array
  // it refers to is read straight into it (*pbPlaced set), else the
  // value goes to *pOut.
  bool bReadVariantRecord(class CTypedValue* pOut, uint8_t* pPlace, bool* pbPlaced) noexcept;
  // A "BAE1" record into a variant: an array, or a class instance by id.
  bool bReadHeldValue(uint8_t* pPlace) noexcept;
  bool bDecodeVariantContent(uint16_t nCode, const uint8_t* p, uint32_t n, class CTypedValue* pOut) noexcept;
  // pHolder: the variant that takes the array read into pStorage, if any.
  bool bReadArray(uint8_t* pStorage, const CValueType& type, uint8_t* pHolder = nullptr) noexcept;
  // An array of structures without a declared type (held by a variant or by
  // another such array): its class is known only when the first of its
  // records is read, so the array is made then, each element the place of
  // its record.
  struct SPendingArray {
    uint8_t* pTarget = nullptr;  // the variant, or the array object's slot
    bool bVariant = false;
    std::vector<int32_t> sizes;
    std::vector<uint32_t> ids;
  };
  bool bDeferStructures(const SPendingArray& target, uint32_t nCount) noexcept;
  bool bMakePendingArray(const SClassEntry& entry, uint32_t nId) noexcept;
  // Clears the associative array and fills it from an "ASS1" record; the
  // array keeps its own key type and options.
  bool bReadAssociative(uint8_t* pStorage, const CValueType& type) noexcept;
  // Empties the queue, stack or list and appends the items of a "C001" record.
  bool bReadSequence(uint8_t* pStorage) noexcept;
  bool bReadReference(uint16_t nStored, uint8_t* pStorage, const CValueType& type) noexcept;
  bool bSkipValue(uint16_t nStored) noexcept;
  bool bReadPart(const SClassEntry& entry, CMemberScope* pScope, uint8_t* pData) noexcept;
  bool bSkipPart(const SClassEntry& entry) noexcept;
  bool bCheckEntry(SObjectRecord& record) noexcept override;
  bool bHasEntry(size_t) noexcept override { return m_in.nRemaining() != 0; }
  // An object reference: -1 empties the place, -2 is an own form ("D102"),
  // else the place waits for the record of that id or lends it its object.
  bool bReadObjectReference(uint8_t* pStorage, const CValueType& type) noexcept;
  bool bReadObjectRecord(const SClassEntry& entry, SObjectRecord& record) noexcept;
  // A "D102" record read by the object of the place (or a new one of its
  // declared type), whose class must have an own form.
  bool bReadOwnForm(const SWaitingPlace& place) noexcept;
  bool bReadObjectMembers(const SClassEntry& entry, class CInstance* pInstance) noexcept;
  // Each stored id becomes a new element of the collection, whose object
  // is the one the record of that id fills.
  bool bReadCollectionIds(class CInstance* pInstance, const struct CCollectionMember* pMember) noexcept;
  uint32_t nRecordLimit() const noexcept;
  bool bFail() noexcept;

  CByteOutput m_out;
  // While reading: the value area (the stored class table is read into
  // the description table).
  std::vector<uint8_t> m_input;
  CByteInput m_in{nullptr, 0};
  uint32_t m_nVersion = 0;
  std::vector<std::unique_ptr<SPendingArray>> m_pendingArrays;
  std::unordered_map<uint32_t, SPendingArray*> m_pendingElements;  // by record id
  uint32_t m_nDepth = 0;  // nesting of arrays, variants and base parts
};
