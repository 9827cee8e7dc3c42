#include "vm/builtins/declarations/DeclarationRecords.h"

#include "common/binarystream/BinaryStream.h"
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
