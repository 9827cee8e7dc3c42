#pragma once
// Key images: the bytes an index stores for a key, built so that their
// byte order is the key's sort order (integers most significant byte
// first with the sign bit flipped, reals ordered by sign and magnitude,
// descending parts inverted). Collated wide texts stay as they are: their
// trees compare them through the item's collation.
#include <cstdint>

#include "database/records/RecordMemo.h"

class CItemDescription;
class CRecordBuffer;

// One part of kind `kind` (value bytes as stored) into the destination;
// flags are the part's order flags. The bytes written.
uint32_t nBuildKeyPart(const CItemDescription& keyItem, uint8_t* destination, uint32_t destinationLength,
                       const uint8_t* value, uint32_t valueLength, uint32_t kind, uint32_t flags);
// Options of nBuildKeyFromValue.
enum : uint32_t {
  kKeyPadLastPart = 0x2,  // the rest of the last part reached with 0xFF
  kKeyPadRest = 0x4,      // the rest of the key with 0xFF
};
// The key image of a value given in stored form (for a composite key, its
// parts one after the other) into the key buffer of the key's length; a
// value length of -1 is computed from the value. Answers the number of
// significant key bytes.
uint32_t nBuildKeyFromValue(const CItemDescription& keyItem, uint8_t* key, const uint8_t* value, int32_t valueLength,
                            uint32_t partFlags, uint32_t options);
// The key image of the key item (simple or composite) from a record; the
// key buffer holds the key length. Memo text parts take their text through
// the memo reader when one is given.
void BuildCompositeKeyFromRecord(const CItemDescription& keyItem, uint8_t* key, const CRecordBuffer& record,
                                 const KeyMemoReader& memos = {});
