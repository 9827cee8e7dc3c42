#include "vm/builtins/declarations/DeclarationRecords.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/builtins/declarations/StoredForms.h"

namespace {

constexpr uint32_t kDeclarationVersion = 3;
constexpr uint32_t kFirstVersionWithAttributes = 2;
constexpr uint32_t kTypeOptions = 0;

}  // namespace

bool CDeclarationRecord::bEqual(const CDeclarationRecord& other) const noexcept {
  return nWord1 == other.nWord1 && nWord2 == other.nWord2 && type.bEqual(other.type);
}

bool WriteDeclarationRecord(const CDeclarationRecord& record, CBinaryStream& stream) noexcept {
  if (!stream.WriteInt32(kDeclarationVersion))
    return false;
  const uint32_t block = stream.nBeginSizedBlock();
  const bool written = record.type.Write(stream, kTypeOptions, nullptr) && stream.WriteInt32(uint32_t(record.nWord1)) &&
                       record.defaultValue.WriteToStream(stream) && stream.WriteInt32(uint32_t(record.nWord2)) &&
                       WriteAttributeList(record.pAttributes.get(), stream);
  stream.nEndSizedBlock(block);
  return written;
}

bool bReadDeclarationRecord(CDeclarationRecord& record, CBinaryStream& stream, uint32_t nCodePage) noexcept {
  int32_t version = 0;
  CSizedBlockReader block(stream);
  if (!bReadStoredInt32(stream, &version) || !block.bOpen())
    return false;
  bool read = record.type.bRead(stream, kTypeOptions, nullptr, nullptr) && block.bInside(4);
  if (read) {
    record.nWord1 = int32_t(stream.ReadInt32());
    read = record.defaultValue.ReadTaggedFromStream(stream) == 0 && block.bInside(4);
  }
  if (read) {
    record.nWord2 = int32_t(stream.ReadInt32());
    if (uint32_t(version) >= kFirstVersionWithAttributes)
      read = bReadAttributeList(&record.pAttributes, stream, nCodePage);
  }
  read = read && stream.nPosition() <= block.nEnd();
  block.End();
  return read;
}

bool WriteArrayBounds(const CArrayBounds& bounds, CBinaryStream& stream) noexcept {
  bool written = bounds.dimensions.size() <= UINT8_MAX && stream.WriteByte(uint8_t(bounds.dimensions.size()));
  for (int32_t dimension : bounds.dimensions)
    written = written && stream.WriteInt32(uint32_t(dimension));
  return written && bounds.type.Write(stream, kTypeOptions, nullptr);
}

bool bReadArrayBounds(CArrayBounds& bounds, CBinaryStream& stream, uint32_t nFlags, CXError* pError) noexcept {
  if (stream.nRemaining() < 1)
    return false;
  const uint8_t count = stream.ReadByte();
  bounds.dimensions.clear();
  for (uint8_t i = 0; i < count; ++i) {
    int32_t dimension = 0;
    if (!bReadStoredInt32(stream, &dimension))
      return false;
    if (dimension < 0 && !(nFlags & kBoundsAcceptNegative)) {
      if (pError)
        pError->SetError(VmModuleInfo(), kErrNegativeDimension, dimension);
      return false;
    }
    bounds.dimensions.push_back(dimension);
  }
  if (!bounds.type.bRead(stream, kTypeOptions, nullptr, nullptr))
    return false;
  bounds.nElementSize = bounds.type.nCode() == 0 ? 0 : bounds.type.nStorageSize();
  return true;
}
