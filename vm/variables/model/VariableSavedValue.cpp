// Saving a variable's value into a byte buffer and loading it back. The
// saved form is a packed byte-buffer stream whose first 8 bytes stay plain:
// a chunk header (12, version 2, oldest reader 2), the 16-bit value code and
// a sized block holding the value as a tagged typed value record.
#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr uint32_t kSavedVersion = 2;
constexpr uint32_t kPackOn = 1;
constexpr uint32_t kPlainPrefix = 8;
constexpr int32_t kTypedValueForm = -1;

// Codes saved through the serialization of composite values, which this
// runtime cannot write yet.
bool bSavedSerialized(uint16_t nCode) {
  switch (nCode) {
    case 34: case 36: case 37: case 62: case 113:
      return true;
    default:
      return false;
  }
}

bool bInitSavedStream(CBinaryStream& stream) {
  if (!stream.Init(0, kPackOn, 0, CBinaryStream::kSmallGrowthStep, nullptr)) return false;
  stream.SetPlainPrefix(kPlainPrefix);
  return true;
}

}  // namespace

bool CVariable::bSaveValue(CRefString* pOut, uint32_t, CExecContext* pContext, CXError* pError,
                           int32_t* pnKind) noexcept {
  if (bSavedSerialized(nBaseCode())) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return false;
  }
  CTypedValue value;
  if (IsFailure(nConvertToTypedValue(&value, pContext, pError))) return false;
  CBinaryStream stream;
  bool bDone = bInitSavedStream(stream) && stream.WriteChunkHeader(kSavedVersion, kSavedVersion) &&
               stream.WriteInt16(nBaseCode());
  uint32_t nBlock = stream.nBeginSizedBlock();
  bDone = bDone && value.WriteToStream(stream) && stream.nEndSizedBlock(nBlock) != 0;
  uint32_t nStored = bDone ? stream.nGetEncoded() : 0;
  if (nStored == 0 || IsFailure(pOut->nAssignBytes(stream.pData(), int32_t(nStored)))) {
    SetVmError(pError, kErrNoMemory);
    return false;
  }
  *pnKind = kTypedValueForm;
  return true;
}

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
  if (stream.ReadInt16() != nBaseCode() || stream.bReadPastEnd()) return 3;
  if (bSavedSerialized(nBaseCode())) {
    SetVmError(pError, kErrNoDescription, m_name.pszGet());
    return 0;
  }
  uint32_t nSize = 0;
  int64_t nEnd = stream.nReadInt32Checked(&nSize);
  CTypedValue value;
  if (nEnd < 0 || value.ReadTaggedFromStream(stream) != 0 || stream.nPosition() != uint64_t(nEnd)) {
    ReportConversionFailure(pError, kTypeEmpty, m_type.nCode());
    return 0;
  }
  CStackEntry entry;
  bool bLoaded = entry.bFromTypedValue(value) && bSetPropriete(entry, pContext, pError, 0);
  entry.Clear(pContext);
  if (!bLoaded) return 0;
  *pnKind = kTypedValueForm;
  return 1;
}
