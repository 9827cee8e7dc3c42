// Writing the values of every loaded component's variables into a stream:
// an outer sized block (one empty sized block, the number of components
// written, the entry count), then per component its number and a sized block
// (one empty sized block, the variable count, the highest identifier, one
// sized block per variable with its identifier and its value as a typed
// value record).
#include "common/binarystream/BinaryStream.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

constexpr uint8_t kTypeByteNamedType = 111;
constexpr uint8_t kTypeByteTypedValueList = 73;

// The inner call runs first as the argument of the outer one, so the block is closed right after
// it is opened.
void WriteEmptySizedBlock(CBinaryStream& stream) { stream.nEndSizedBlock(stream.nBeginSizedBlock()); }

// Overwrites a number written earlier, then goes back to where writing had stopped so that later
// output is appended.
void PatchInt32(CBinaryStream& stream, uint32_t nOffset, uint32_t nValue) {
  uint32_t nEnd = stream.nPosition();
  stream.bSetPosition(nOffset);
  stream.WriteInt32(nValue);
  stream.bSetPosition(nEnd);
}

bool bWriteStoredValue(CBinaryStream& stream, const void* pStorage, uint8_t nTypeByte) {
  if (nTypeByte == 31 || nTypeByte == kTypeByteTypedValueList)
    return CHeldTypedValue(pStorage).Value().WriteToStream(stream);
  CTypedValue value;
  // The type is set before the raw storage is read, because nSetRaw receives neither a type nor a
  // size.
  value.SetType(nTypeByte);
  value.nSetRaw(pStorage);
  return value.WriteToStream(stream);
}

}  // namespace

bool CComponentElementTable::bWriteVariables(CBinaryStream& stream, int32_t nComponent, CExecContext* pContext,
                                             CXError* pError) noexcept {
  SComponentEntry entry;
  // Leaving before the first write keeps a component without an entry out of the stream, and the
  // caller does not count it.
  if (!bGetEntry(nComponent, nullptr, pError, &entry)) return false;
  stream.WriteInt32(uint32_t(nComponent));
  uint32_t nBlock = stream.nBeginSizedBlock();
  WriteEmptySizedBlock(stream);
  uint32_t nCountAt = stream.nPosition();
  // Two placeholders, for the variable count and the highest identifier, filled in after the loop
  // because skipped variables make both unknown here.
  stream.WriteInt32(0);
  stream.WriteInt32(0);
  uint32_t nWritten = 0;
  uint32_t nHighest = 0;
  for (uint32_t i = 0; i < entry.nVariableCount; ++i) {
    const SElementRecord& record = entry.pVariables[i];
    uint8_t nTypeByte = nVariableTypeByte(record);
    if (nTypeByte == kTypeByteNamedType) continue;
    uint16_t nIdentifier = nVariableIdentifier(record);
    SComponentVariableLookup lookup = MakeVariableLookup(pContext, nComponent, nIdentifier, -1);
    const SElementRecord* pEntry = nullptr;
    void* pStorage = pGetComponentVariableValue(lookup, &pEntry, pError);
    // Tested before the value block is opened, so a variable without storage leaves no trace.
    if (!pStorage) continue;
    uint32_t nValueBlock = stream.nBeginSizedBlock();
    stream.WriteInt32(nIdentifier);
    bWriteStoredValue(stream, pStorage, nTypeByte);
    stream.nEndSizedBlock(nValueBlock);
    ++nWritten;
    if (nIdentifier > nHighest) nHighest = nIdentifier;
  }
  // Writing identifiers 2, 7 and 5 patches 3 here and 7 four bytes further on.
  PatchInt32(stream, nCountAt, nWritten);
  PatchInt32(stream, nCountAt + 4, nHighest);
  stream.nEndSizedBlock(nBlock);
  return true;
}

int32_t CComponentElementTable::WriteComponentVariables(CBinaryStream& stream, CExecContext* pContext,
                                                        CXError* pError) noexcept {
  std::vector<int32_t> loaded;
  uint32_t nEntries = 0;
  try {
    // The lock covers just the gathering of component numbers and is released before any writing.
    // Growing the vector can throw, which must not leave a noexcept function, so a failure returns
    // with the stream untouched.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    nEntries = uint32_t(m_entries.size());
    for (uint32_t n = 0; n < nEntries; ++n)
      if (m_entries[n].pLibrary) loaded.push_back(int32_t(n));
  } catch (...) {
    return 0;
  }
  uint32_t nOuter = stream.nBeginSizedBlock();
  WriteEmptySizedBlock(stream);
  uint32_t nCountAt = stream.nPosition();
  stream.WriteInt32(0);
  // This counts the entries whether loaded or not: with five entries and three loaded, 5 is
  // written here and at most 3 is patched in before it.
  stream.WriteInt32(nEntries);
  uint32_t nWritten = 0;
  for (int32_t nComponent : loaded)
    if (bWriteVariables(stream, nComponent, pContext, pError)) ++nWritten;
  PatchInt32(stream, nCountAt, nWritten);
  stream.nEndSizedBlock(nOuter);
  return 0;
}
