// Writing a frame into a byte-buffer stream, for the debugger's dumps: the
// counts, each variable block with its value, and each local by identity.
#include <cstdint>
#include <string_view>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/variables/serialization/ObjectIdentity.h"
#include "vm/variables/storage/StorageValueWriter.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Value type with its description.
constexpr uint32_t kTypeWithDescription = 16;

// Runs the content writer inside a sized block.
template <class Content>
CXError* pWriteBlock(CBinaryStream& stream, Content writeContent) {
  // Blocks may nest: this number says which block the matching end call closes. A content error
  // returns before that call, so the block stays open in the stream and the content's own error is
  // passed on.
  const uint32_t nBlock = stream.nBeginSizedBlock();
  if (CXError* pError = writeContent()) return pError;
  return stream.nEndSizedBlock(nBlock) != 0 ? nullptr : pNewStreamFullError();
}

// Turns the stream's true or false into the error convention used here, where null means success.
CXError* pWritten(bool bOk) { return bOk ? nullptr : pNewStreamFullError(); }

}  // namespace

CXError* CProcFrame::pWriteVariableBlock(CBinaryStream& stream, CVariable* pVariable,
                                         IValueTypeContext* pTypes) noexcept {
  return pWriteBlock(stream, [&]() -> CXError* {
    const auto* pValue = static_cast<const uint8_t*>(pVariable->m_pStorage);
    // Only storage inside the frame's own block has an offset. A value 24 bytes into the block is
    // written as 24; null storage or storage elsewhere is written as 0, the same number as a value
    // at the block's start.
    const bool bInBlock = pValue && pValue >= m_pBlock && pValue < m_pBlock + m_nBlockSize;
    bool bOk = stream.WriteInt64(bInBlock ? uint64_t(pValue - m_pBlock) : 0) &&
               stream.WriteInt32(uint32_t(pVariable->nKind()));
    if (!bOk) return pNewStreamFullError();
    CXError* pError = pWriteBlock(stream, [&] {
      // A null name pointer gives way to an empty literal, since a string view needs a valid
      // address.
      const std::u16string_view name(pVariable->m_name.pszGet() ? pVariable->m_name.pszGet() : u"",
                                     pVariable->m_name.nWideLength());
      return pWritten(stream.WriteStringRecord(name) &&
                      pVariable->m_type.Write(stream, kTypeWithDescription, pTypes));
    });
    // The value follows the closed name and type block, and the variable's identity comes last,
    // after the value has been written without error.
    if (!pError) pError = pVariable->pWriteValueToStream(stream, pTypes);
    return pError ? pError : pWritten(stream.WriteInt64(nObjectIdentity(pVariable)));
  });
}

CXError* CProcFrame::nWriteToStream(CBinaryStream& stream, IValueTypeContext* pTypes) noexcept {
  return pWriteBlock(stream, [&]() -> CXError* {
    // The five counts come first, in this order. The procedure is reduced to the low 32 bits of
    // its address, which serve as a mark and not as a pointer.
    const bool bOk = stream.WriteInt32(m_nLocals) && stream.WriteInt32(m_nBlocksTaken) &&
                     stream.WriteInt32(m_nStorageSize) &&
                     stream.WriteInt32(uint32_t(reinterpret_cast<uintptr_t>(m_pProcedure))) &&
                     stream.WriteInt32(m_nBlockSize);
    if (!bOk) return pNewStreamFullError();
    for (uint32_t i = 0; i < m_nBlocksTaken; ++i) {
      // Variable blocks are spaced by kFrameVariableBlock, so block 2 starts two such steps after
      // the first.
      auto* pVariable = reinterpret_cast<CVariable*>(m_pVariableBlocks + kFrameVariableBlock * i);
      if (CXError* pError = pWriteVariableBlock(stream, pVariable, pTypes)) return pError;
    }
    for (uint32_t j = 0; j < m_nLocals; ++j) {
      CXError* pError = pWriteBlock(stream, [&] {
        // A local without a display name still gets a record, with an empty name, so the number of
        // records stays m_nLocals.
        const char16_t* pszName = m_ppszDisplayNames[j] ? m_ppszDisplayNames[j] : u"";
        return pWritten(stream.WriteInt64(nObjectIdentity(m_ppLocals[j])) && stream.WriteStringRecord(pszName));
      });
      if (pError) return pError;
    }
    return nullptr;
  });
}
