// Writing a variable's value into a byte-buffer stream (slot 99): its value
// block, inside the sized blocks of its variant (the dumps of stack frames
// and of static members use it).
#include "common/binarystream/BinaryStream.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/serialization/BinaryValueBlock.h"
#include "vm/variables/storage/StorageValueWriter.h"

namespace {

// Writes a sized block holding an empty sized block and then what the
// content writer adds.
template <class Content>
CXError* pWriteWrapped(CBinaryStream& stream, Content writeContent) {
  const uint32_t nBlock = stream.nBeginSizedBlock();
  const uint32_t nEmpty = stream.nBeginSizedBlock();
  if (stream.nEndSizedBlock(nEmpty) == 0) return pNewStreamFullError();
  if (CXError* pError = writeContent()) return pError;
  return stream.nEndSizedBlock(nBlock) != 0 ? nullptr : pNewStreamFullError();
}

}  // namespace

CXError* CVariable::pWriteValueToStream(CBinaryStream& stream, IValueTypeContext* pContext) noexcept {
  return pWriteWrapped(stream, [&] { return pWriteValueBlock(stream, m_pStorage, m_type, nullptr, pContext); });
}

CXError* CFullVariable::pWriteValueToStream(CBinaryStream& stream, IValueTypeContext* pContext) noexcept {
  return pWriteWrapped(stream, [&] { return CVariable::pWriteValueToStream(stream, pContext); });
}
