// Saving a variable's value into a byte buffer and loading it back. The
// saved form is a packed byte-buffer stream whose first 8 bytes stay plain:
// a chunk header (12, version 2, oldest reader 2), the 16-bit value code and
// a sized block holding the value: arrays, structures, class instances,
// associative arrays and sequences in the binary serialization form, every
// other value as a tagged typed value record.
#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/serialization/BinarySerializer.h"

namespace {

// Turns a variable's value into a packed buffer and back, with bSaveValue and nLoadValue as mirror
// images: same stream settings, same header, the value code, then one sized block. The variable's
// base code alone picks the form of the block, through bSavedSerialized, on both sides. Serialized
// values pass through a temporary buffer variable, because the serializer works on a variable and
// the stream on raw bytes. Other values are converted before the stream is built, and on loading
// are assigned after their record has been read to its end.
constexpr uint32_t kSavedVersion = 2;
constexpr uint32_t kPackOn = 1;
constexpr uint32_t kPlainPrefix = 8;
// The two forms are reported through pnKind and are not written into the buffer.
constexpr int32_t kTypedValueForm = -1;
constexpr int32_t kSerializedForm = 1;

// Codes saved in the binary serialization form.
bool bSavedSerialized(uint16_t nCode) {
  // The buffer does not record which form was used, so moving a code in or out of this list makes
  // buffers already saved with that code unreadable.
  switch (nCode) {
    case 34: case 36: case 37: case 62: case 113:
      return true;
    default:
      return false;
  }
}

// Shared by saving and loading: the encoded bytes are fed back into a stream set up the same way,
// so a change to the packing or the plain prefix affects both directions.
bool bInitSavedStream(CBinaryStream& stream) {
  if (!stream.Init(0, kPackOn, 0, CBinaryStream::kSmallGrowthStep, nullptr)) return false;
  stream.SetPlainPrefix(kPlainPrefix);
  return true;
}

// A buffer variable over its own storage: what the serializer writes into
// and reads from.
class CSerializedBytes {
 public:
  CSerializedBytes() noexcept : m_pVariable(pAllocVariable(CValueType(kTypeBuffer, 0), m_storage, nullptr, 0)) {}
  ~CSerializedBytes() {
    // The allocation may have failed, which is why users of this class test pVariable() first.
    if (!m_pVariable) return;
    m_pVariable->FreeVariableStorage();
    m_pVariable->Release();
  }
  // The variable points into m_storage of this very object; a copy would release the same variable
  // a second time.
  CSerializedBytes(const CSerializedBytes&) = delete;
  CSerializedBytes& operator=(const CSerializedBytes&) = delete;
  CVariable* pVariable() const noexcept { return m_pVariable; }

 private:
  // Must stay declared before m_pVariable: members are initialized in this order, so the bytes are
  // zeroed before pAllocVariable receives their address.
  alignas(8) uint8_t m_storage[sizeof(void*)] = {};
  CVariable* m_pVariable;
};

// The value of the storage in the binary serialization form.
bool bWriteSerialized(CBinaryStream& stream, const void* pStorage, const CValueType& type, CExecContext* pContext,
                      CXError* pError) {
  CSerializedBytes bytes;
  const void* pBytes = nullptr;
  uint32_t nBytes = 0;
  CBinarySerializer writer(pContext, pError, kSerializeBinary);
  // The order matters: pBytes and nBytes are filled by bGetBufferEx before WriteBytes uses them,
  // and the variable lives until the function returns. A failed allocation gives false with no
  // error set, which bSaveValue then reports.
  return bytes.pVariable() && writer.bSerialize(pStorage, type, bytes.pVariable()) &&
         bytes.pVariable()->bGetBufferEx(&pBytes, &nBytes, pError) && stream.WriteBytes(pBytes, nBytes);
}

bool bReadSerialized(const uint8_t* pBytes, uint32_t nBytes, void* pStorage, const CValueType& type,
                     CExecContext* pContext, CXError* pError) {
  CSerializedBytes bytes;
  CBinarySerializer reader(pContext, pError, kSerializeBinary);
  return bytes.pVariable() && bytes.pVariable()->bSetBufferEx(pBytes, nBytes, pError) &&
         reader.bDeserialize(bytes.pVariable(), pStorage, type);
}

}  // namespace

// pOut and pnKind must be valid; pnKind is written on success only.
bool CVariable::bSaveValue(CRefString* pOut, uint32_t, CExecContext* pContext, CXError* pError,
                           int32_t* pnKind) noexcept {
  const bool bSerialized = bSavedSerialized(nBaseCode());
  CTypedValue value;
  if (!bSerialized && IsFailure(nConvertToTypedValue(&value, pContext, pError))) return false;
  CBinaryStream stream;
  if (!bInitSavedStream(stream) || !stream.WriteChunkHeader(kSavedVersion, kSavedVersion) ||
      !stream.WriteInt16(nBaseCode())) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  const uint32_t nBlock = stream.nBeginSizedBlock();
  if (bSerialized ? !bWriteSerialized(stream, m_pStorage, m_type, pContext, pError)
                  : !value.WriteToStream(stream)) {
    // An error set by the serializer is kept; a failure that left none is reported as lack of
    // memory.
    if (!pError || !pError->bIsError()) SetVmError(pError, kErrNoMemory);
    return false;
  }
  // The block has to be closed before the encoded length is taken. A close that returns 0 makes
  // nStored 0, and so counts as a failure below.
  const uint32_t nStored = stream.nEndSizedBlock(nBlock) != 0 ? stream.nGetEncoded() : 0;
  if (nStored == 0 || IsFailure(pOut->nAssignBytes(stream.pData(), int32_t(nStored)))) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  *pnKind = bSerialized ? kSerializedForm : kTypedValueForm;
  return true;
}

// Returns 1 when loaded, 0 for a failure while preparing the stream or reading the value, 2 for a
// header that is not accepted and 3 for another value code. Codes 2 and 3 leave the variable
// untouched and report nothing here.
int CVariable::nLoadValue(const CRefString& saved, uint32_t, CExecContext* pContext, CXError* pError,
                          int32_t* pnKind) noexcept {
  CBinaryStream stream;
  if (!bInitSavedStream(stream) || !stream.WriteEncodedBytes(saved.pBytes(), saved.nByteLength())) {
    SetVmError(pError, kErrNoMemory);
    return 0;
  }
  uint32_t nVersion = 0;
  if (stream.nRewind() == 0 || stream.nReadChunkHeader(kSavedVersion, kSavedVersion, &nVersion) != kChunkAccepted ||
      nVersion != kSavedVersion)
    return 2;
  // The second test catches a buffer that ends inside the code, even if the number read happens to
  // match.
  if (stream.ReadInt16() != nBaseCode() || stream.bReadPastEnd()) return 3;
  uint32_t nSize = 0;
  const int64_t nEnd = stream.nReadInt32Checked(&nSize);
  if (nEnd < 0) {
    ReportConversionFailure(pError, kTypeEmpty, m_type.nCode());
    return 0;
  }
  if (bSavedSerialized(nBaseCode())) {
    // nEnd is a position in the stream, not a length: with an end at 120 and a position of 30, the
    // block has 90 bytes left.
    const uint32_t nBytes = uint32_t(uint64_t(nEnd) - stream.nPosition());
    const uint8_t* pBytes = stream.pData() + stream.nPosition();
    if (!bReadSerialized(pBytes, nBytes, m_pStorage, m_type, pContext, pError)) return 0;
    *pnKind = kSerializedForm;
    return 1;
  }
  CTypedValue value;
  // The record has to end exactly where the block does; one that is shorter or longer is refused
  // before the variable is changed.
  if (value.ReadTaggedFromStream(stream) != 0 || stream.nPosition() != uint64_t(nEnd)) {
    ReportConversionFailure(pError, kTypeEmpty, m_type.nCode());
    return 0;
  }
  CStackEntry entry;
  bool bLoaded = entry.bFromTypedValue(value) && bSetPropriete(entry, pContext, pError, 0);
  // Cleared before the result is tested, so the entry's value is dropped on failure too.
  entry.Clear(pContext);
  if (!bLoaded) return 0;
  *pnKind = kTypedValueForm;
  return 1;
}
