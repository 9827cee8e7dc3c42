// A field's description as bytes, its kind code first: copies between
// fields of one kind (the whole description, or only the appearance part
// after the kind code), and the description as a buffer value in either
// direction. A buffer is read into a scratch field of the same kind first,
// so a damaged one leaves the field as it was.
#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/fields/Field.h"

namespace {

bool bLoad(CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
  return stream.WriteBytes(bytes.data(), uint32_t(bytes.size())) && stream.bSetPosition(0);
}

std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// Positions the stream after the kind code when it is the field's.
bool bAtDescriptionOf(CField* field, CBinaryStream& stream, const std::vector<uint8_t>& bytes) {
  return bLoad(stream, bytes) && stream.nRemaining() >= 4 && stream.ReadInt32() == field->nGetControlType();
}

// Whether the kind's reader takes the description without an error, using
// up exactly its bytes.
bool bKindAccepts(uint32_t kind, const std::vector<uint8_t>& description) {
  IFieldWindowPart* made = nullptr;
  if (nCreateObjectOfType(kind, &made) != 0) return false;
  CField* scratch = pFieldOfInterface(made);
  if (!scratch) return false;
  CBinaryStream stream;
  bool accepted = bAtDescriptionOf(scratch, stream, description);
  if (accepted) {
    const bool wasPending = bHasPendingError();
    scratch->ReadDescription(stream);
    if (stream.bReadPastEnd() || stream.nRemaining() != 0) {
      accepted = false;
    } else if (!wasPending && bHasPendingError()) {
      accepted = false;
      if (CXError* error = pTakePendingError()) error->Release();
    }
  }
  scratch->nReleaseReference();
  return accepted;
}

}  // namespace

bool CField::CopyDescriptionTo(std::vector<uint8_t>& buffer) noexcept {
  try {
    CBinaryStream stream;
    if (!bWriteDescription(stream)) return false;
    buffer = Bytes(stream);
    return true;
  } catch (...) {
    return false;
  }
}

void CField::ReadDescriptionFrom(const std::vector<uint8_t>& buffer) noexcept {
  CBinaryStream stream;
  if (bAtDescriptionOf(this, stream, buffer)) ReadDescription(stream);
}

bool CField::CopyAppearanceTo(std::vector<uint8_t>& buffer) noexcept {
  try {
    CBinaryStream stream;
    if (!stream.WriteInt32(nGetControlType())) return false;
    if (pAppearance && !pAppearance->bWrite(stream)) return false;
    buffer = Bytes(stream);
    return true;
  } catch (...) {
    return false;
  }
}

void CField::ReadAppearanceFrom(const std::vector<uint8_t>& buffer) noexcept {
  CBinaryStream stream;
  if (!pAppearance || !bLoad(stream, buffer) || stream.nRemaining() < 4) return;
  stream.ReadInt32();
  pAppearance->Read(stream);
  pAppearance->Apply(*this);
}

void CField::GetDescriptionBuffer(CTypedValue* out) noexcept {
  try {
    CBinaryStream stream;
    if (!bWriteDescription(stream)) return;
    out->nSetFromBytes(stream.pData(), stream.nSize(), kTypeBuffer);
  } catch (...) {
  }
}

bool CField::bSetDescriptionBuffer(CTypedValue* value) noexcept {
  try {
    const void* content = nullptr;
    uint32_t size = 0;
    const bool isBuffer = value && value->nType() == kTypeBuffer && value->nGetContentPtr(&content) == 0 &&
                          value->nGetContentSize(&size) == 0 && content;
    if (isBuffer) {
      const auto* bytes = static_cast<const uint8_t*>(content);
      const std::vector<uint8_t> description(bytes, bytes + size);
      if (bKindAccepts(nGetControlType(), description)) {
        ReadDescriptionFrom(description);
        if (hWnd()) {
          if (pAppearance) pAppearance->Apply(*this);
          InvalidateField(nullptr, 0);
          byFlags |= kFlagRedoLayout;
        }
        return true;
      }
    }
  } catch (...) {
  }
  SetPendingError(kErrInvalidDescriptionBuffer);
  return false;
}
