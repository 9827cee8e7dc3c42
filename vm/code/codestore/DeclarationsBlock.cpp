// Reader of the declarations block. Every sized block is kept inside its
// parent and the stream; readers of a declaration see only its own bytes.
#include "vm/code/codestore/DeclarationsBlock.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/ValuePair.h"
#include "vm/code/containers/LibraryContainer.h"

namespace {

enum : uint32_t {
  kNameMarker = 0xE1E1E1E1,
  kDeclarationsMarker = 0xE2E2E2E2,
  kAttributesMarker = 0xE3E3E3E3,
};

enum : uint16_t { kTagClass = 36, kTagTypeDeclaration = 135, kTagThirdKind = 136 };

// The end of the sized block whose size word is read at the cursor, kept
// within [cursor, limit]; false when the size is not even its own word.
bool bBlockEnd(CBinaryStream& stream, uint32_t nLimit, uint32_t* pEnd) {
  const uint32_t nAt = stream.nPosition();
  const uint32_t nSize = stream.ReadInt32();
  if (stream.bReadPastEnd() || nSize < 4) return false;
  *pEnd = nSize > nLimit - nAt ? nLimit : nAt + nSize;
  return true;
}

bool bReadDeclaration(CBinaryStream& stream, uint32_t nLimit, CCodeSource& source, IClassDeclarations& classes) {
  uint32_t nEnd = 0;
  std::u16string name;
  if (!bBlockEnd(stream, nLimit, &nEnd) || !bReadStoredText(stream, name)) return false;
  const uint16_t nTag = stream.ReadInt16();
  if (stream.bReadPastEnd() || stream.nPosition() > nEnd) return false;
  CBinaryStream body(CBinaryStream::kSmallGrowthStep);
  const uint32_t nBodySize = nEnd - stream.nPosition();
  if (!body.WriteBytes(stream.pData() + stream.nPosition(), nBodySize)) return false;
  body.nRewind();
  bool bRead = true;
  switch (nTag) {
    case kTagClass: bRead = classes.bAddClass(name, body); break;
    case kTagTypeDeclaration: bRead = classes.bReadTypeDeclaration(name, source, body); break;
    case kTagThirdKind: bRead = classes.bReadThirdKindDeclaration(name, source, body); break;
    default: break;
  }
  stream.bSetPosition(nEnd);
  return bRead;
}

bool bReadNameBlock(CBinaryStream& stream, uint32_t nLimit, CCodeSource& source) {
  uint32_t nEnd = 0;
  if (!bBlockEnd(stream, nLimit, &nEnd) || !bReadStoredText(stream, source.name)) return false;
  source.foldedName = FoldedName(source.name.c_str());
  source.nKind = stream.ReadInt32();
  if (stream.bReadPastEnd() || stream.nPosition() > nEnd) return false;
  stream.bSetPosition(nEnd);
  return true;
}

bool bReadMarker(CBinaryStream& stream, uint32_t nMarker) {
  return stream.ReadInt32() == nMarker && !stream.bReadPastEnd();
}

}  // namespace

bool bReadDeclarationsBlock(CBinaryStream& stream, CCodeSource& source, IClassDeclarations& classes) noexcept {
  source.stringMode = SStringMode{1, 16};
  uint32_t nVersion = 0;
  if (stream.nReadChunkHeader(3, 1, &nVersion) != kChunkAccepted) return false;
  uint32_t nEnd = 0;
  if (!bBlockEnd(stream, stream.nSize(), &nEnd)) return false;
  if (!bReadMarker(stream, kNameMarker) || !bReadNameBlock(stream, nEnd, source)) return false;
  if (!bReadMarker(stream, kDeclarationsMarker)) return false;
  // A missing count reads as none.
  const uint32_t nCount = stream.nRemaining() >= 4 ? stream.ReadInt32() : 0;
  for (uint32_t i = 0; i < nCount; ++i)
    if (stream.nPosition() >= nEnd || !bReadDeclaration(stream, nEnd, source, classes)) return false;
  if (nVersion >= 2) {
    if (!bReadMarker(stream, kAttributesMarker) || !CAttributeList::bRead(&source.pAttributes, stream))
      return false;
  }
  if (nVersion >= 3) {
    // The string mode: the pair record after the declarations.
    SValuePair mode;
    if (!bReadValuePair(mode, stream) || stream.nPosition() > nEnd) return false;
    source.stringMode = SStringMode{uint32_t(mode.nFirst), uint32_t(mode.nSecond)};
  }
  stream.bSetPosition(nEnd);
  return true;
}
