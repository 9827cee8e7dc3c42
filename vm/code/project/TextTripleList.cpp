/*
 * Reads a counted list of sized entries from a binary stream and hands each one to the target as
 * soon as it is complete.
 */
#include "vm/code/project/TextTripleList.h"

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"

bool ReadTextTripleList(ITextTripleTarget& target, CBinaryStream& stream, uint32_t nVersion,
                         uintptr_t nContext) noexcept {
  const uint32_t nCount = stream.ReadInt32();
  if (stream.bReadPastEnd()) return false;
  for (uint32_t i = 0; i < nCount; ++i) {
    uint32_t nSize = 0;
    const int64_t nEnd = stream.nReadInt32Checked(&nSize);
    if (nEnd < 0) return false;
    CRefString texts[3];
    for (CRefString& text : texts)
      if (!stream.bReadRefString(text)) return false;
    const uint32_t nWord = nVersion >= kTripleWordVersion ? stream.ReadInt32() : 0;
    // An entry may use less than its block but not more. With nEnd at 40, stopping at 36 is
    // accepted and the last 4 bytes are skipped, while 44 fails.
    if (stream.bReadPastEnd() || stream.nPosition() > uint64_t(nEnd)) return false;
    stream.bSetPosition(uint32_t(nEnd));  // fields a newer writer added
    CXError error;
    // The texts go out of scope with this pass, so the target has to copy what it keeps.
    target.Add(nContext, texts[0].pszGet(), texts[1].pszGet(), texts[2].pszGet(), nWord, &error);
  }
  return true;
}
