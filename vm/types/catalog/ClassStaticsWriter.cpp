/*
 * Writes the static members of a list of classes as nested sized blocks: one for the whole, one
 * per class, one for its statics and one per member. Each member is written through a temporary
 * variable laid over the class's static storage. The first failure stops the writing, but every
 * block already begun is still ended on the way out, so the nesting stays balanced.
 */
#include <new>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/catalog/ClassCatalog.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

CXError* pNoMemory() noexcept {
  auto* error = new (std::nothrow) CXError();
  if (error) error->SetError(nullptr, kErrNoMemory);
  return error;
}

void WriteEmptyBlock(CBinaryStream& stream) noexcept { stream.nEndSizedBlock(stream.nBeginSizedBlock()); }

// The statics block of one class: the members with storage, their count
// patched in once written.
CXError* pWriteClassStatics(CClassDescription* description, CBinaryStream& stream) noexcept {
  const uint32_t block = stream.nBeginSizedBlock();
  WriteEmptyBlock(stream);
  // The number of members is known only after the loop, so a 0 holds its place. With three members
  // written, the 0 at this position becomes 3.
  const uint32_t countAt = stream.nPosition();
  stream.WriteInt32(0);
  uint32_t written = 0;
  CXError* failure = nullptr;
  IClassReaderContext* reader = description->pReaderContext();
  IValueTypeContext* types = reader ? reader->pValueTypeContext() : nullptr;
  for (const CVariableEntry* entry : description->m_variables) {
    if (!entry->bStatic() || !description->m_pStaticData) continue;
    // The variable is bound to the member's place in the static data and is needed only for this
    // one write.
    CVariable* variable = pAllocVariable(entry->type, description->m_pStaticData + entry->nOffset, nullptr, 0);
    if (!variable) {
      failure = pNoMemory();
      break;
    }
    const uint32_t member = stream.nBeginSizedBlock();
    stream.WriteStringRecord(entry->name);
    failure = variable->pWriteValueToStream(stream, types);
    variable->Release();
    // Ended before the failure is tested, so a member that fails does not leave its block open.
    // Such a member is not counted.
    stream.nEndSizedBlock(member);
    if (failure) break;
    ++written;
  }
  const uint32_t end = stream.nPosition();
  stream.bSetPosition(countAt);
  stream.WriteInt32(written);
  // Back to the end before the block is closed, so that what follows is written after the members
  // and not over them.
  stream.bSetPosition(end);
  stream.nEndSizedBlock(block);
  return failure;
}

}  // namespace

CXError* CClassCatalog::WriteStatics(CClassDescription* const* classes, uint32_t count,
                                      CBinaryStream& stream) noexcept {
  const uint32_t outer = stream.nBeginSizedBlock();
  WriteEmptyBlock(stream);
  stream.WriteInt32(count);
  CXError* failure = nullptr;
  for (uint32_t i = 0; i < count && !failure; ++i) {
    CClassDescription* description = classes[i];
    const uint32_t block = stream.nBeginSizedBlock();
    stream.WriteStringRecord(description->Name());
    // Going through a signed type gives 8 bytes whatever the pointer size; a 32-bit address
    // 0x80001000 is written as 0xFFFFFFFF80001000.
    stream.WriteInt64(uint64_t(int64_t(intptr_t(description))));
    failure = pWriteClassStatics(description, stream);
    stream.nEndSizedBlock(block);
  }
  stream.nEndSizedBlock(outer);
  return failure;
}
