#pragma once
// Value blocks: one value of any type written into a byte stream as a sized
// block holding its 32-bit type code and a payload chosen by the type, with
// nested blocks for structures, instances and arrays. An instance reached a
// second time in one write is written as an empty block, so cycles end. A
// code without a block form is refused with error 2326.
#include <cstdint>
#include <vector>

class CBinaryStream;
class CExecContext;
class CInstance;
class CValueType;
class CXError;
class IValueTypeContext;

// Writes one value block; null on success, else the failure object of the
// part that failed (the caller releases it). Blocks opened are closed. The
// type context (null: the default one) writes the value type records.
CXError* pWriteValueBlock(CBinaryStream& stream, const void* pStorage, const CValueType& type,
                          CExecContext* pContext, IValueTypeContext* pTypes = nullptr) noexcept;

// The value writer handed to containers that write their own elements: each
// element becomes one sized block holding its value block. The instances
// already written are shared by every element of one write.
class CValueBlockWriter {
 public:
  CValueBlockWriter(CBinaryStream& stream, CExecContext* pContext, IValueTypeContext* pTypes = nullptr) noexcept
      : m_stream(stream), m_pContext(pContext), m_pTypes(pTypes) {}
  CValueBlockWriter(const CValueBlockWriter&) = delete;
  CValueBlockWriter& operator=(const CValueBlockWriter&) = delete;
  ~CValueBlockWriter();

  // True when the element's value block was written.
  bool bWriteValueWrapped(const void* pStorage, const CValueType& type) noexcept;
  // One value block; null on success, else the failure object.
  CXError* pWrite(const void* pStorage, const CValueType& type) noexcept;

 private:
  bool bPayload(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteText(const uint8_t* pStorage, const CValueType& type) noexcept;
  bool bWriteVariant(const uint8_t* pStorage) noexcept;
  bool bWriteMembers(class CMemberScope* pScope, const uint8_t* pData) noexcept;
  bool bWriteClassRecord(class CClassDescription* pClass) noexcept;
  bool bWriteInstance(const uint8_t* pStorage) noexcept;
  bool bWriteArray(const uint8_t* pStorage) noexcept;
  // Code 113: a header block {0}, then each element of the queue, stack
  // or list as a sized block holding its value block.
  bool bWriteSequence(const uint8_t* pStorage) noexcept;
  // Code 62: a header block {key type, options, element type record}, the
  // count, then each element in insertion order {key record, value block}.
  bool bWriteAssociative(const uint8_t* pStorage) noexcept;
  bool bRefuse(const CValueType& type) noexcept;
  bool bFail() noexcept;

  CBinaryStream& m_stream;
  CExecContext* m_pContext;
  IValueTypeContext* m_pTypes;
  std::vector<const CInstance*> m_written;  // instances written in full
  CXError* m_pFailure = nullptr;            // owned until taken
};
