/*
 * Keeps keyed elements in a hash table whose entries also form a list in insertion order. Entries
 * lie in one block and link to each other by number, index plus one, with 0 for none, so the links
 * stay valid when the block moves. A key is normalised, hashed and mapped to a bucket, which holds
 * the number of the first entry of a chain. Insertion takes an entry from the free list and grows
 * the table when that list is empty; removal puts the entry back. bInitialise has to succeed
 * before elements are stored, and registered cursors are told when entries move or are dropped.
 */
#include "vm/variables/assocarrays/AssociativeArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/text/TextCompare.h"
#include "vm/variables/arrays/ElementStorage.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/assocarrays/AssociativeCursor.h"
#include "vm/variables/assocarrays/AssociativeErrors.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/types/values/ValueExports.h"

// Bucket counts, each about twice the one before except the last, which is the largest prime below
// 2^32. A table remembers its position here, and growth moves one position on.
const uint32_t kAssocPrimes[kAssocPrimeCount] = {
    17,       53,       97,        193,       389,       769,       1543,      3079,       6151,       12289,
    24593,    49157,    98317,     196613,    393241,    786433,    1572869,   3145739,    6291469,    12582917,
    25165843, 50331653, 100663319, 201326611, 402653189, 805306457, 1610612741, 3221225473, 4294967291};

// Gives 2^64 / d rounded up, the multiplier nFastModulo expects; the divisor must not be 0. For 17
// it is 1085102592571150096.
uint64_t nModuloReciprocal(uint32_t nDivisor) noexcept { return UINT64_MAX / nDivisor + 1; }

// a mod d through the reciprocal (exact for every 32-bit a and d > 0): the
// high bits of (m x a mod 2^64) x d, without a division.
uint32_t nFastModulo(uint32_t a, uint64_t nReciprocal, uint32_t d) noexcept {
  // The product is meant to wrap: what is left of it is the fraction of a / d, scaled to 2^64.
  // Multiplying that by d gives the remainder in the bits above 64. For a = 20 and d = 17 the
  // fraction is about 3/17, and times 17 it yields 3.
  const uint64_t nLow = nReciprocal * a;
  // The 64 x 32 bit product is built from two halves, since it may need 96 bits; the carry out of
  // the low half is added before the last shift.
  const uint64_t nProductLow = uint64_t(uint32_t(nLow)) * d;
  const uint64_t nProductHigh = uint64_t(uint32_t(nLow >> 32)) * d;
  return uint32_t((nProductHigh + (nProductLow >> 32)) >> 32);
}

bool bNextBucketPosition(uint32_t nPosition, uint32_t* pNext) noexcept {
  // At the last prime the answer is false and *pNext keeps its value.
  if (nPosition + 1 >= kAssocPrimeCount) return false;
  *pNext = nPosition + 1;
  return true;
}

namespace {

constexpr uint32_t kDefaultCapacity = 8;

// Key types an array accepts.
bool bIsKeyType(uint16_t nCode) {
  switch (nCode) {
    case 4: case 5: case 8: case 9: case 10: case 12: case 13: case 16: case 19:
    case 24: case 25: case 26: case 128: case 129:
      return true;
    default:
      return false;
  }
}

// Element types whose default is the null marker (integer 0 with the null bit).
bool bIsReferenceLike(uint16_t nCode) {
  switch (nCode) {
    case 34: case 36: case 37: case 62: case 113: case 4130: case 4132: case 4133: case 16421:
      return true;
    default:
      return false;
  }
}

// Element types whose default is an empty value of their own low type. Types that neither this nor
// bIsReferenceLike accepts keep the empty text set by the constructor.
bool bConvertsDefault(uint16_t nCode) {
  const uint8_t nLow = LowType(nCode);
  if (nLow != 0 && nLow < 32) return true;
  switch (nLow) {
    case 73: case 81: case 110: case 128: case 129: case 134: return true;
    default: return false;
  }
}

// The text of a text key, read inline: a null string is the shared empty
// text; the terminator (two bytes wide, one 8-bit) follows the length.
const CRefString& KeyText(const CTypedValue& key) {
  // The string object was constructed inside the key's data bytes, hence the launder. The key must
  // have type 16 or 19.
  return *std::launder(reinterpret_cast<const CRefString*>(key.pData()));
}
uint32_t nTextBytes(const CRefString& text) { return text.pText() ? RefStringHeaderOf(text.pText())->nLength : 0; }
// A null string yields a pointer to a static terminator, so callers can read the terminator or
// compare zero bytes without testing for null.
const uint8_t* pTextBytes(const CRefString& text, bool bWide) {
  if (text.pText()) return reinterpret_cast<const uint8_t*>(text.pText());
  return bWide ? reinterpret_cast<const uint8_t*>(kEmptyWide) : reinterpret_cast<const uint8_t*>(kEmptyAnsi);
}

// Key bytes for hashing and comparing, without copying when the value
// exposes them.
class CKeyBytes {
 public:
  // Tries the cheapest source first: the key's own storage, then a content pointer from the value,
  // then a copy. Copies up to 32 bytes stay in m_abLocal and longer ones go to the heap. A failed
  // size query, allocation or copy leaves a size of 0 with a valid pointer, so the key then counts
  // as empty bytes. The key must outlive this object, as m_pBytes may point into it.
  explicit CKeyBytes(const CTypedValue& key) noexcept {
    if (bDirect(key)) return;
    auto& value = const_cast<CTypedValue&>(key);
    if (IsFailure(value.nGetContentSize(&m_nSize))) m_nSize = 0;
    const void* p = nullptr;
    if (m_nSize && !IsFailure(value.nGetContentPtr(&p)) && p) {
      m_pBytes = static_cast<const uint8_t*>(p);
      return;
    }
    if (m_nSize > sizeof m_abLocal) m_pHeap = static_cast<uint8_t*>(std::malloc(m_nSize));
    uint8_t* pBuffer = m_pHeap ? m_pHeap : m_abLocal;
    if (m_nSize > sizeof m_abLocal && !m_pHeap) m_nSize = 0;
    if (m_nSize && IsFailure(value.nCopyContent(pBuffer))) m_nSize = 0;
    m_pBytes = pBuffer;
  }
  ~CKeyBytes() {
    if (m_pHeap) std::free(m_pHeap);
  }
  // Not copyable: m_pBytes may point into this object's own buffer, and the heap block has one
  // owner.
  CKeyBytes(const CKeyBytes&) = delete;
  CKeyBytes& operator=(const CKeyBytes&) = delete;

  const uint8_t* pBytes() const noexcept { return m_pBytes; }
  uint32_t nSize() const noexcept { return m_nSize; }

 private:
  // The usual key types give the same bytes as their content operations
  // without going through them.
  bool bDirect(const CTypedValue& key) noexcept {
    // Compares the whole type code, so a key with marker bits falls to the default and takes the
    // content operations.
    switch (key.nType()) {
      case 4: case 8: m_nSize = 4; break;
      case 5: case 9: case 12: m_nSize = 8; break;
      case 16: case 19: {
        // The text and its terminator.
        const bool bWide = key.nType() == 16;
        m_pBytes = pTextBytes(KeyText(key), bWide);
        // The length is in bytes, so three wide characters give 6 + 2 = 8 and three 8-bit ones 3 +
        // 1 = 4.
        m_nSize = nTextBytes(KeyText(key)) + (bWide ? 2 : 1);
        return true;
      }
      default: return false;
    }
    m_pBytes = key.pData();
    return true;
  }

  uint32_t m_nSize = 0;
  const uint8_t* m_pBytes = nullptr;
  uint8_t* m_pHeap = nullptr;
  uint8_t m_abLocal[32];
};

// Types whose equal values always have equal bytes, so differing bytes
// decide without the value layer.
bool bBytesDecide(uint16_t nCode) {
  switch (LowType(nCode)) {
    case 4: case 5: case 8: case 9: case 16: case 19: case 24: case 25: case 26: case 128: case 129:
      return true;
    default:
      return false;
  }
}

// h = h x 65599 + byte + t over the bytes from the last to the first, four
// steps at a time as one sum of powers (the same value, shorter chains); the
// four additions of t of a step are gathered into one constant.
uint32_t nHashBytes(const uint8_t* p, uint32_t n, uint32_t t) {
  // Arithmetic wraps at 32 bits throughout, which keeps the grouped form equal to the one-byte
  // recurrence. With t = 16 the bytes 1, 2 give first 2 + 16 = 18, then 18 x 65599 + 1 + 16 =
  // 1180799. No bytes give 0.
  constexpr uint32_t k = 65599u, k2 = k * k, k3 = k2 * k, k4 = k3 * k;
  const uint32_t t4 = t * (k3 + k2 + k + 1);
  uint32_t h = 0;
  // Five bytes take p[4] to p[1] in one step here and leave p[0] to the loop below.
  for (; n >= 4; n -= 4) h = h * k4 + p[n - 1] * k3 + p[n - 2] * k2 + p[n - 3] * k + p[n - 4] + t4;
  while (n-- > 0) h = h * k + p[n] + t;
  return h;
}

// Bytes of the fixed-size integer key types (0 for other types).
inline uint32_t nIntegerKeyBytes(uint16_t nType) {
  switch (nType) {
    case 4: case 8: return 4;
    case 5: case 9: return 8;
    default: return 0;
  }
}

// The hash of a key: integers by their bytes' word value, every other key
// byte-wise over its storage bytes.
inline uint32_t nKeyHash(const CTypedValue& key) {
  // The type goes into both hashes. nBucketOfHash splits keys by the same nIntegerKeyBytes test,
  // so the two must change together.
  if (const uint32_t n = nIntegerKeyBytes(key.nType())) return nHashInteger(key.pData(), n, key.nType());
  const CKeyBytes bytes(key);
  return nHashBytes(bytes.pBytes(), bytes.nSize(), key.nLowType());
}

// Texts of one type are equal when they share their block or have the same
// bytes.
bool bSameText(const CTypedValue& a, const CTypedValue& b) {
  const CRefString& left = KeyText(a);
  const CRefString& right = KeyText(b);
  // Also covers two null strings. A null string and an allocated one of length 0 are equal through
  // the comparison below, with n = 0.
  if (left.pText() == right.pText()) return true;
  const uint32_t n = nTextBytes(left);
  return n == nTextBytes(right) && std::memcmp(pTextBytes(left, true), pTextBytes(right, true), n) == 0;
}

// Two normalised keys are the same: identical type codes without the null
// bit, and equal values.
inline bool bKeysEqual(const CTypedValue& a, const CTypedValue& b) {
  // A null key equals nothing, not even another null key.
  if (a.nType() != b.nType() || a.bIsNull() || b.bIsNull()) return false;
  switch (a.nType()) {  // fixed-size integers and texts: the bytes decide
    case 4: case 8: return std::memcmp(a.pData(), b.pData(), 4) == 0;
    case 5: case 9: return std::memcmp(a.pData(), b.pData(), 8) == 0;
    case 16: case 19: return bSameText(a, b);
    default: break;
  }
  const CKeyBytes left(a), right(b);
  // Equal bytes settle the matter for every type. Differing bytes settle it only where
  // bBytesDecide says so; otherwise nEgaliteEx compares the values, and a failed comparison counts
  // as different.
  if (left.nSize() == right.nSize() && std::memcmp(left.pBytes(), right.pBytes(), left.nSize()) == 0) return true;
  if (bBytesDecide(a.nType())) return false;
  int32_t bEqual = 0;
  uint32_t nReport = 0;
  const int r = nEgaliteEx(a.pData(), a.nType(), b.pData(), b.nType(), &bEqual, 0, &nReport);
  return !IsFailure(r) && bEqual != 0;
}

// Copies a key into a key slot. Integer and text keys are built field by
// field, as the copy constructor builds them but without its general type
// change; any other key goes through the constructor.
void ConstructKey(uint8_t* pSlot, const CTypedValue& key) {
  switch (key.nType()) {  // exact codes: marker bits take the constructor
    case 4: case 5: case 8: case 9: case 16: case 19: break;
    default: new (pSlot) CTypedValue(key); return;
  }
  // Starts from a default-constructed value, so the members not set below are valid too.
  auto* pKey = new (pSlot) CTypedValue;
  pKey->m_pOps = key.m_pOps;
  pKey->m_nType = key.m_nType;
  if (const uint32_t n = nIntegerKeyBytes(key.nType())) {
    std::memcpy(pKey->m_data, key.m_data, n);
  } else {
    // Reached for types 16 and 19 only, since the switch above sent other non-integer keys to the
    // constructor.
    new (pKey->m_data) CRefString(KeyText(key));
  }
}

// Ends a key whose memory is freed next: integer keys own nothing, so only
// the others run their destructor.
void DestroyKeyBeforeFree(CTypedValue* pKey) {
  if (!nIntegerKeyBytes(pKey->nType())) pKey->~CTypedValue();
}

// Picks the first prime, from kAssocFirstPrime on, that is at least twice the capacity, so a full
// table has no more than one entry for two buckets. A capacity of 100 needs 200 buckets: 193 is
// too few and 389 is taken. The product is 64 bits wide so that it cannot wrap; when no prime is
// large enough, the last one is returned.
uint32_t nFirstPrimeFor(uint32_t nCapacity) {
  uint32_t i = kAssocFirstPrime;
  while (i + 1 < kAssocPrimeCount && kAssocPrimes[i] < uint64_t(nCapacity) * 2) ++i;
  return i;
}

// Replaces the key's text by its form under the compare flags, so that texts equal under them get
// the same bytes and hash. Only the text up to its first zero character is folded.
template <class Char>
bool bFoldText(CTypedValue* pKey, uint32_t nFlags) {
  const Char* pText = nullptr;
  uint32_t nLength = 0;
  if constexpr (sizeof(Char) == 2) {
    if (IsFailure(pKey->nGetTextW(&pText))) return false;
  } else {
    if (IsFailure(pKey->nGetTextA(&pText))) return false;
  }
  while (pText && pText[nLength]) ++nLength;
  // One character more than the text, so the buffer exists for an empty text too. The result is
  // built apart because pText belongs to the key that is about to be overwritten.
  std::vector<Char> folded(nLength + 1, Char(0));
  int32_t nWritten = 0;
  if constexpr (sizeof(Char) == 2) {
    nWritten = nNormaliseForCompare(nFlags, pText, int32_t(nLength), folded.data(), int32_t(nLength + 1));
  } else {
    nWritten = nNormaliseForCompareAnsi(nFlags, pText, int32_t(nLength), folded.data(), int32_t(nLength + 1));
  }
  // A negative result becomes an empty text, and a count beyond the original length is cut to it.
  nWritten = std::clamp<int32_t>(nWritten, 0, int32_t(nLength));
  const uint16_t nCode = pKey->nLowType();
  pKey->SetType(nCode);
  // The wide setter takes bytes, the other characters: five characters are passed as 10 and as 5.
  const int r = sizeof(Char) == 2 ? pKey->nSetTextW(reinterpret_cast<const char16_t*>(folded.data()),
                                                    uint32_t(nWritten) * 2)
                                  : pKey->nSetTextA(reinterpret_cast<const char*>(folded.data()), uint32_t(nWritten));
  // Lookup switches on exact type codes, so a marker bit left on the key would send it down
  // another path.
  pKey->ClearMarkerBits();
  return !IsFailure(r);
}

}  // namespace

// Makes a description without storage: entries and buckets appear in bInitialise.
CAssociativeArray::CAssociativeArray(const CValueType& elementType, uint16_t nKeyType, uint32_t nOptions,
                                     uint32_t nCapacityHint) noexcept
    : m_nKeyType(nKeyType), m_nOptions(nOptions), m_nCapacityHint(nCapacityHint) {
  m_nRefs.store(0, std::memory_order_relaxed);  // a description is not counted yet
  m_elementType.Assign(elementType);
  m_defaultValue.SetString(u"");
}

// The elements are released too, so that dropping the last reference
// without a context loses nothing it owns.
CAssociativeArray::~CAssociativeArray() {
  // The element type is released last because DestroyStorage still needs it to free the elements.
  DestroyStorage(m_pEntries, m_nCapacity, true, nullptr);
  std::free(m_pBuckets);
  m_elementType.Release();
}

// Copies the description and the default value but no elements, so the clone needs bInitialise as
// well. Options of -1 keep the present ones. The clone starts with one reference, which belongs to
// the caller; null means no memory.
CAssociativeArray* CAssociativeArray::pClone(int64_t nOptions) const noexcept {
  const uint32_t nNewOptions = nOptions == -1 ? m_nOptions : uint32_t(nOptions);
  auto* pCopy = new (std::nothrow) CAssociativeArray(m_elementType, m_nKeyType, nNewOptions, m_nCapacityHint);
  if (!pCopy) return nullptr;
  pCopy->m_defaultValue = m_defaultValue;
  pCopy->m_nRefs.store(1, std::memory_order_relaxed);
  return pCopy;
}

bool CAssociativeArray::bInitialise(CXError* pError) noexcept {
  m_nElementSize = m_elementType.nStorageSize();
  // An element type read from outside may declare any size: entries of the
  // smallest table must stay within an allocation, their sizes within 32 bits.
  if (m_nElementSize > kAssocMaxElementBytes) {
    SetAssocError(pError, kErrAssocNoMemory);
    return false;
  }
  // Rounds to a multiple of four strictly above the element size: 6 gives 8, 8 gives 12, and 0
  // gives 4. No slot is empty.
  m_nSlotSize = (m_nElementSize / 4 + 1) * 4;
  m_bPlainElements = bIsPlainScalar(m_elementType.nCode());
  if (!bIsKeyType(m_nKeyType & 0xfeff)) {
    ReportBadKeyType(pError, m_nKeyType);
    return false;
  }
  const uint16_t nElement = m_elementType.nCode();
  if (bIsReferenceLike(nElement & 0xfeff)) {
    m_defaultValue.SetInt32(0);
    m_defaultValue.SetMarkerBits(kTypeNullBit);
  } else if (bConvertsDefault(nElement)) {
    CTypedValue empty;
    empty.SetType(LowType(nElement));
    m_defaultValue = empty;
  }
  // InitStorage returns no result, so a failed allocation shows as a null m_pEntries. The slot
  // size has to be known by now.
  InitStorage();
  if (!m_pEntries) {
    SetAssocError(pError, kErrAssocNoMemory);
    return false;
  }
  const uint16_t nKey = m_nKeyType & 0xfeff;
  // Set last, so it stays untouched when initialisation fails. It needs unique keys, plain
  // elements and one of two key types.
  if (!bAllowsDuplicates() && m_bPlainElements && (nKey == kTypeInt32 || nKey == 4)) m_nInlineKeyType = nKey;
  return true;
}

void CAssociativeArray::DeleteThis(bool) noexcept { delete this; }

int32_t CAssociativeArray::ReleaseWithContext(CExecContext* pContext) noexcept {
  const int32_t nLeft = nChangeCount(m_nRefs, -1);
  if (nLeft == 0) {
    // Clear frees the elements while the context is still at hand; the destructor, which has none,
    // then finds an empty table.
    Clear(pContext);
    delete this;
  }
  return nLeft;
}

// Options count in full because they include the flags that shape stored keys. bCopyFrom relies on
// this test when it takes over hashes and chains unchanged.
bool CAssociativeArray::bSameDescription(const CAssociativeArray& other) const noexcept {
  return m_elementType.bEqual(other.m_elementType) && (m_nKeyType & 0xfeff) == (other.m_nKeyType & 0xfeff) &&
         m_nOptions == other.m_nOptions;
}

// ---- storage ----

bool CAssociativeArray::bAllocateStorage(uint32_t nCapacity, uint32_t nPrimePosition) noexcept {
  const uint32_t nBuckets = kAssocPrimes[nPrimePosition];
  // Keeps the whole entry block within INT32_MAX bytes.
  if (nCapacity > INT32_MAX / nEntrySize()) return false;
  // Zeroed buckets mean empty chains. Zeroed entries are not marked free yet, so the caller must
  // run ChainFree or fill in the links itself.
  auto* pEntries = static_cast<uint8_t*>(std::calloc(nCapacity, nEntrySize()));
  auto* pBuckets = static_cast<uint32_t*>(std::calloc(nBuckets, sizeof(uint32_t)));
  if (!pEntries || !pBuckets) {
    std::free(pEntries);
    std::free(pBuckets);
    return false;
  }
  // The fields change only once both blocks exist, so a failure leaves the old table in use. The
  // old pointers are overwritten without being freed; callers keep copies and release them.
  m_pEntries = pEntries;
  m_nCapacity = nCapacity;
  SetBuckets(pBuckets, nPrimePosition);
  return true;
}

// Count, reciprocal and position change together: a reciprocal of another count would send keys to
// wrong buckets.
void CAssociativeArray::SetBuckets(uint32_t* pBuckets, uint32_t nPrimePosition) noexcept {
  m_pBuckets = pBuckets;
  m_nBuckets = kAssocPrimes[nPrimePosition];
  m_nBucketReciprocal = nModuloReciprocal(m_nBuckets);
  m_nPrimePosition = nPrimePosition;
}

// Takes entry numbers, both ends included. ChainFree(1, 8) links 1 to 2 and so on up to 8, which
// gets 0 as the end. A nChainPrev of -1 marks an entry as free.
void CAssociativeArray::ChainFree(uint32_t nFrom, uint32_t nTo) noexcept {
  for (uint32_t n = nFrom; n <= nTo; ++n) {
    SAssocEntry* p = pEntry(int32_t(n - 1));
    p->nChainNext = n < nTo ? n + 1 : 0;
    p->nChainPrev = -1;
  }
}

// Drops the old pointers without freeing them, so the caller must hold them. If the allocation
// fails, the array has no buckets and no free entry; lookup and removal test the bucket count for
// this case.
void CAssociativeArray::InitStorage() noexcept {
  const uint32_t nCapacity = m_nCapacityHint < 9 ? kDefaultCapacity : m_nCapacityHint;
  m_pEntries = nullptr;
  m_pBuckets = nullptr;
  m_nCapacity = m_nCount = m_nBuckets = 0;
  m_nFreeHead = 0;
  m_nFirst = m_nLast = -1;
  if (!bAllocateStorage(nCapacity, nFirstPrimeFor(nCapacity))) return;
  ChainFree(1, nCapacity);
  m_nFreeHead = 1;
}

bool CAssociativeArray::ResetToSize(uint32_t n) noexcept {
  const uint32_t nPosition = nFirstPrimeFor(n);
  // The capacity is half the prime, not n: a request for 100 entries gets 389 buckets and room for
  // 194.
  const uint32_t nCapacity = std::max<uint32_t>(kAssocPrimes[nPosition] / 2, 1);
  uint8_t* pOldEntries = m_pEntries;
  uint32_t* pOldBuckets = m_pBuckets;
  const uint32_t nOldCapacity = m_nCapacity;
  // Allocates before anything is dropped, so on failure the content and the cursors stay as they
  // were.
  if (!bAllocateStorage(nCapacity, nPosition)) return false;
  DropCursors();
  DestroyStorage(pOldEntries, nOldCapacity, true, nullptr);
  std::free(pOldBuckets);
  ChainFree(1, nCapacity);
  m_nFreeHead = 1;
  m_nCount = 0;
  m_nFirst = m_nLast = -1;
  return true;
}

// Visits the whole capacity because free entries may lie between used ones. It takes the block as
// a parameter so that callers can first install a new one. With bReleaseValues false the elements
// are left alone and only keys and memory go.
void CAssociativeArray::DestroyStorage(uint8_t* pEntries, uint32_t nCapacity, bool bReleaseValues,
                                       CExecContext* pContext) noexcept {
  if (!pEntries) return;
  const uint32_t nSize = nEntrySize();
  for (uint32_t i = 0; i < nCapacity; ++i) {
    auto* p = reinterpret_cast<SAssocEntry*>(pEntries + size_t(i) * nSize);
    if (p->bIsFree()) continue;
    if (bReleaseValues && !m_bPlainElements) FreeElements(m_elementType, p->pSlot(), 1, pContext);
    DestroyKeyBeforeFree(p->pKey());
    DestroyKeyBeforeFree(p->pGivenKey());
  }
  std::free(pEntries);
}

// Must run with an empty free list, as pInsertHashed ensures: the free head is overwritten below,
// and entries still on the list would be lost.
bool CAssociativeArray::bGrow(CXError* pError) noexcept {
  // The last prime is the largest table: growth stops there.
  uint32_t nPosition = 0;
  if (!bNextBucketPosition(m_nPrimePosition, &nPosition)) {
    SetAssocError(pError, kErrAssocNoMemory);
    return false;
  }
  const uint32_t nBuckets = kAssocPrimes[nPosition];
  const uint32_t nNewCapacity = nBuckets / 2;
  const uint32_t nOldCapacity = m_nCapacity;
  const size_t nOldBytes = size_t(nOldCapacity) * nEntrySize();
  // The buckets come first, so the realloc is the last step that can fail; once it succeeds, the
  // old entry pointer is no longer valid. The size test keeps the byte count from wrapping.
  auto* pBuckets = nNewCapacity <= SIZE_MAX / nEntrySize()
                       ? static_cast<uint32_t*>(std::calloc(nBuckets, sizeof(uint32_t)))
                       : nullptr;
  // The entries are reallocated: large blocks move without copying their
  // pages, and the old block stays whole when the allocation fails.
  const auto nOldEntries = reinterpret_cast<uintptr_t>(m_pEntries);
  auto* pEntries = pBuckets ? static_cast<uint8_t*>(std::realloc(m_pEntries, size_t(nNewCapacity) * nEntrySize()))
                            : nullptr;
  if (!pEntries) {
    std::free(pBuckets);
    SetAssocError(pError, kErrAssocNoMemory);
    return false;
  }
  // realloc does not clear the added part, while new slots are expected to be zero as after
  // calloc.
  std::memset(pEntries + nOldBytes, 0, size_t(nNewCapacity) * nEntrySize() - nOldBytes);
  std::free(m_pBuckets);
  m_pEntries = pEntries;
  m_nCapacity = nNewCapacity;
  SetBuckets(pBuckets, nPosition);
  // Structures held in the entries keep their references pointing at them.
  if (reinterpret_cast<uintptr_t>(pEntries) != nOldEntries && (m_elementType.nCode() & 0xfeff) == kVtStructure)
    CStructRef::Repoint(nOldEntries, nOldBytes, pEntries);
  // Growing from 389 to 769 buckets takes 194 entries to 384, so numbers 195 to 384 become the
  // free list, with 195 at its head.
  ChainFree(nOldCapacity + 1, nNewCapacity);
  m_nFreeHead = nOldCapacity + 1;
  // The bucket count has changed, so every chain is rebuilt. Cursors are told afterwards, when the
  // table is consistent again.
  Rehash();
  for (CAssociativeCursor* p = m_pCursors; p; p = p->m_pNextCursor) p->EntriesMoved();
  return true;
}

// Appends the entry to its bucket's chain. The first entry's nChainPrev holds the number of the
// last one, so no walk is needed. With a chain of 3 and 7, adding 9 sets the next of 7 to 9, the
// previous of 9 to 7 and that of 3 to 9. An entry alone points to itself. Key and stored hash must
// already be in place.
void CAssociativeArray::LinkIntoChain(int32_t nIndex) noexcept {
  SAssocEntry* p = pEntry(nIndex);
  const uint32_t nBucket = nBucketOfHash(p->nKeyHash(), p->pKey()->nType());
  const uint32_t nNumber = uint32_t(nIndex) + 1;
  p->nChainNext = 0;
  if (!m_pBuckets[nBucket]) {
    m_pBuckets[nBucket] = nNumber;
    p->nChainPrev = int32_t(nNumber);
    return;
  }
  SAssocEntry* pFirst = pEntry(int32_t(m_pBuckets[nBucket] - 1));
  SAssocEntry* pLastInChain = pEntry(pFirst->nChainPrev - 1);
  pLastInChain->nChainNext = nNumber;
  p->nChainPrev = pFirst->nChainPrev;
  pFirst->nChainPrev = int32_t(nNumber);
}

// Uses the stored hashes and walks in insertion order, so equal keys keep that order within a
// chain. Free entries are not on the order list and stay untouched.
void CAssociativeArray::Rehash() noexcept {
  std::memset(m_pBuckets, 0, size_t(m_nBuckets) * sizeof(uint32_t));
  for (int32_t i = m_nFirst; i >= 0; i = int32_t(pEntry(i)->nOrderNext) - 1) LinkIntoChain(i);
}

uint8_t* CAssociativeArray::pInsertEntry(const CTypedValue& key, const CTypedValue& givenKey, int32_t* pnIndex,
                                         CXError* pError) noexcept {
  return pInsertHashed(key, givenKey, nKeyHash(key), pnIndex, pError);
}

// Adds an entry without looking for an equal key; that is up to the caller. bGrow may move the
// entries before the keys are copied, so neither key may refer into them. The returned slot
// pointer is valid until the next growth.
uint8_t* CAssociativeArray::pInsertHashed(const CTypedValue& key, const CTypedValue& givenKey, uint32_t h,
                                          int32_t* pnIndex, CXError* pError) noexcept {
  if (!m_nFreeHead && !bGrow(pError)) return nullptr;
  const int32_t nIndex = int32_t(m_nFreeHead - 1);
  SAssocEntry* p = pEntry(nIndex);
  // Read before LinkIntoChain, which overwrites nChainNext.
  m_nFreeHead = p->nChainNext;
  ConstructKey(p->abKey, key);
  ConstructKey(p->abGivenKey, givenKey);
  p->SetKeyHash(h);
  LinkIntoChain(nIndex);
  p->nOrderNext = 0;
  if (m_nLast < 0) {
    p->nOrderPrev = 0;
    m_nFirst = nIndex;
  } else {
    // m_nLast is an index and the links are numbers: after index 4 the new entry gets nOrderPrev
    // 5.
    pEntry(m_nLast)->nOrderNext = uint32_t(nIndex) + 1;
    p->nOrderPrev = uint32_t(m_nLast) + 1;
  }
  m_nLast = nIndex;
  ++m_nCount;
  if (pnIndex) *pnIndex = nIndex;
  return p->pSlot();
}

// Finds match n, counted from 0, among equal keys. pnMatches receives the matches seen: with three
// equal keys, n = 1 gives the second and reports 2, while n = 5 gives -1 and reports 3.
int32_t CAssociativeArray::nFindKey(const CTypedValue& key, int32_t n, int32_t* pnMatches) const noexcept {
  return nFindHashedKey(key, nKeyHash(key), n, pnMatches);
}

int32_t CAssociativeArray::nFindHashedKey(const CTypedValue& key, uint32_t h, int32_t n,
                                          int32_t* pnMatches) const noexcept {
  if (m_nBuckets) {
    switch (nIntegerKeyBytes(key.nType())) {
      case 4: return nFindIntegerKey<4>(key, h, n, pnMatches);
      case 8: return nFindIntegerKey<8>(key, h, n, pnMatches);
      default: break;
    }
  }
  return nFindOtherKey(key, h, n, pnMatches);
}

int32_t CAssociativeArray::nFindOtherKey(const CTypedValue& key, uint32_t h, int32_t n,
                                         int32_t* pnMatches) const noexcept {
  int32_t nMatches = 0;
  if (m_nBuckets) {
    // Where the bytes decide, keys of another hash differ: the stored hash
    // spares reading their data.
    const bool bHashDecides = bBytesDecide(key.nType());
    for (uint32_t nNumber = m_pBuckets[nFastModulo(h, m_nBucketReciprocal, m_nBuckets)]; nNumber;) {
      SAssocEntry* p = pEntry(int32_t(nNumber - 1));
      // The order of the conditions matters: nMatches advances only for an equal key. Where bytes
      // do not decide, the hash test is skipped and each key of the chain is compared.
      if ((!bHashDecides || p->nKeyHash() == h) && bKeysEqual(*p->pKey(), key) && nMatches++ == n) {
        if (pnMatches) *pnMatches = nMatches;
        return int32_t(nNumber - 1);
      }
      nNumber = p->nChainNext;
    }
  }
  if (pnMatches) *pnMatches = nMatches;
  return -1;
}

// Takes an entry out of its chain and the order list, ends its keys and puts it on the free list.
// nBucket must be the entry's own bucket. The element is not released here, so ReleaseElement
// comes first.
void CAssociativeArray::UnlinkEntry(int32_t nIndex, uint32_t nBucket) noexcept {
  SAssocEntry* p = pEntry(nIndex);
  const uint32_t nNumber = uint32_t(nIndex) + 1;
  SAssocEntry* pFirst = pEntry(int32_t(m_pBuckets[nBucket] - 1));
  if (m_pBuckets[nBucket] == nNumber) {
    if (!p->nChainNext) {
      m_pBuckets[nBucket] = 0;
    } else {
      // The second entry becomes the first and inherits the number of the chain's last. If it is
      // now alone, that number is its own.
      m_pBuckets[nBucket] = p->nChainNext;
      pEntry(int32_t(p->nChainNext - 1))->nChainPrev = p->nChainPrev;  // the chain's last
    }
  } else {
    SAssocEntry* pPrevious = pEntry(p->nChainPrev - 1);
    pPrevious->nChainNext = p->nChainNext;
    if (p->nChainNext)
      pEntry(int32_t(p->nChainNext - 1))->nChainPrev = p->nChainPrev;
    else
      pFirst->nChainPrev = p->nChainPrev;  // the previous entry is the chain's last now
  }
  // Insertion order.
  if (p->nOrderPrev) pEntry(int32_t(p->nOrderPrev - 1))->nOrderNext = p->nOrderNext;
  else m_nFirst = int32_t(p->nOrderNext) - 1;
  if (p->nOrderNext) pEntry(int32_t(p->nOrderNext - 1))->nOrderPrev = p->nOrderPrev;
  else m_nLast = int32_t(p->nOrderPrev) - 1;
  p->pKey()->~CTypedValue();
  p->pGivenKey()->~CTypedValue();
  // The entry becomes the head of the free list, so the next insertion reuses it; the links are
  // overwritten only after both lists have been repaired.
  p->nChainNext = m_nFreeHead;
  p->nChainPrev = -1;
  p->nOrderNext = p->nOrderPrev = 0;
  m_nFreeHead = nNumber;
  --m_nCount;
}

// Removes the first equal key, or all of them when duplicates are allowed, and returns how many
// went. In the latter case the walk compares with key after entries were destroyed, so key must
// not be one of the stored keys.
int32_t CAssociativeArray::nRemoveKey(const CTypedValue& key, CExecContext* pContext) noexcept {
  if (!m_nBuckets) return 0;
  const uint32_t nBucket = nBucketOf(key);
  int32_t nRemoved = 0;
  for (uint32_t nNumber = m_pBuckets[nBucket]; nNumber;) {
    SAssocEntry* p = pEntry(int32_t(nNumber - 1));
    // Saved first, because UnlinkEntry turns nChainNext into a free-list link.
    const uint32_t nNext = p->nChainNext;
    if (bSameKey(*p->pKey(), key)) {
      ReleaseElement(p->pSlot(), pContext);
      UnlinkEntry(int32_t(nNumber - 1), nBucket);
      ++nRemoved;
      if (!bAllowsDuplicates()) break;
    }
    nNumber = nNext;
  }
  return nRemoved;
}

void CAssociativeArray::ReleaseElement(uint8_t* pSlot, CExecContext* pContext) noexcept {
  if (!m_bPlainElements) FreeElements(m_elementType, pSlot, 1, pContext);
  // Clears the slot so that it holds no stale value when the entry is reused.
  std::memset(pSlot, 0, m_nSlotSize);
}

void CAssociativeArray::DropCursors() noexcept {
  for (CAssociativeCursor* p = m_pCursors; p; p = p->m_pNextCursor) p->EntriesDropped();
}

// Puts in an empty table before the old elements are freed, so anything that looks at this array
// during their release finds it empty and not half destroyed.
void CAssociativeArray::Clear(CExecContext* pContext) noexcept {
  DropCursors();
  uint8_t* pOldEntries = m_pEntries;
  uint32_t* pOldBuckets = m_pBuckets;
  const uint32_t nOldCapacity = m_nCapacity;
  InitStorage();
  DestroyStorage(pOldEntries, nOldCapacity, true, pContext);
  std::free(pOldBuckets);
}

// Copies the table position by position, so entry numbers stay the same and no key is hashed
// again. The old content goes first: after a failure past the description check the array is
// empty, not restored.
bool CAssociativeArray::bCopyFrom(const CAssociativeArray& source, const char16_t* pszName, CExecContext* pContext,
                                  CXError* pError) noexcept {
  // An array assigned to itself keeps its content.
  if (&source == this) return true;
  if (!bSameDescription(source)) {
    SetAssocError(pError, kErrAssocDifferentDescription);
    return false;
  }
  Clear(pContext);
  uint8_t* pOldEntries = m_pEntries;
  uint32_t* pOldBuckets = m_pBuckets;
  const uint32_t nOldCapacity = m_nCapacity;
  // Same capacity and same prime, without which the copied bucket numbers and links would not fit.
  if (!bAllocateStorage(source.m_nCapacity, source.m_nPrimePosition)) {
    SetAssocError(pError, kErrAssocNoMemory);
    return false;
  }
  // Clear has just run, so this table has no elements to release.
  DestroyStorage(pOldEntries, nOldCapacity, false, nullptr);
  std::free(pOldBuckets);
  std::memcpy(m_pBuckets, source.m_pBuckets, size_t(m_nBuckets) * sizeof(uint32_t));
  m_nFreeHead = source.m_nFreeHead;
  m_nFirst = source.m_nFirst;
  m_nLast = source.m_nLast;
  m_nCount = 0;
  for (uint32_t i = 0; i < m_nCapacity; ++i) {
    SAssocEntry* pFrom = source.pEntry(int32_t(i));
    SAssocEntry* pTo = pEntry(int32_t(i));
    // Copies the first 16 bytes of the entry. A free entry needs nothing more; a used one gets its
    // keys, hash and element below.
    std::memcpy(pTo, pFrom, 4 * sizeof(uint32_t));
    if (pFrom->bIsFree()) continue;
    ConstructKey(pTo->abKey, *pFrom->pKey());
    ConstructKey(pTo->abGivenKey, *pFrom->pGivenKey());
    pTo->SetKeyHash(pFrom->nKeyHash());
    ++m_nCount;
    if (!bCopyConstructElements(m_elementType, pTo->pSlot(), pFrom->pSlot(), 1, pszName, pContext, pError)) {
      // The failed slot holds nothing now, and entries not reached yet hold
      // no keys: drop them, keep the array sound.
      std::memset(pTo->pSlot(), 0, m_nSlotSize);
      // Without this mark, the links copied or zeroed so far could make Clear end keys that were
      // never constructed.
      for (uint32_t j = i + 1; j < m_nCapacity; ++j) pEntry(int32_t(j))->nChainPrev = -1;
      Clear(pContext);
      return false;
    }
  }
  return true;
}

// Expects each live entry's index exactly once; one left out would be missed by Rehash and no
// longer found. For {2, 0, 1}, entry 0 gets previous 3 and next 2, and entry 1 ends the list with
// next 0.
void CAssociativeArray::Reorder(const std::vector<int32_t>& order) noexcept {
  if (order.empty()) return;
  m_nFirst = order.front();
  m_nLast = order.back();
  for (size_t i = 0; i < order.size(); ++i) {
    SAssocEntry* p = pEntry(order[i]);
    p->nOrderPrev = i ? uint32_t(order[i - 1]) + 1 : 0;
    p->nOrderNext = i + 1 < order.size() ? uint32_t(order[i + 1]) + 1 : 0;
  }
  // Rebuilds the chains so that equal keys are found in the new order as well.
  Rehash();
}

// Returns indexes from 0, the form Reorder takes.
std::vector<int32_t> CAssociativeArray::LiveEntriesInOrder() const {
  std::vector<int32_t> order;
  order.reserve(m_nCount);
  for (int32_t i = m_nFirst; i >= 0; i = int32_t(pEntry(i)->nOrderNext) - 1) order.push_back(i);
  return order;
}

// ---- keys ----

uint32_t CAssociativeArray::nHashKey(const CTypedValue& key) const noexcept { return nKeyHash(key); }

uint32_t CAssociativeArray::nBucketOf(const CTypedValue& key) const noexcept {
  return nBucketOfHash(nKeyHash(key), key.nType());
}

// Integer hashes are scaled to the bucket count, other hashes taken modulo it.
uint32_t CAssociativeArray::nBucketOfHash(uint32_t h, uint16_t nKeyType) const noexcept {
  // Insertion and removal both choose buckets here, and nFindOtherKey repeats the modulo half; a
  // change must reach both places.
  return nIntegerKeyBytes(nKeyType) ? nScaleToBuckets(h, m_nBuckets) : nFastModulo(h, m_nBucketReciprocal, m_nBuckets);
}

bool CAssociativeArray::bSameKey(const CTypedValue& a, const CTypedValue& b) noexcept { return bKeysEqual(a, b); }

// Brings a key, in place, into the form in which keys are stored and compared. Lookup and
// insertion do not call it themselves, so it has to run before them.
bool CAssociativeArray::bNormaliseKey(CTypedValue* pKey, CXError* pError) const noexcept {
  // Noted before the conversion changes it, since the error report names the original type.
  const uint16_t nFrom = pKey->nType();
  const uint32_t nFlags = m_nOptions & kAssocKeyCompareFlags;
  if (nFrom == m_nKeyType && !nFlags) return true;  // already in the key's form
  const int r = pKey->nConvert(m_nKeyType & 0xfeff, 1, nullptr);
  if (IsFailure(r)) {
    ReportKeyConversionFailure(pError, nFrom, m_nKeyType);
    return false;
  }
  // Null keys are not folded. The flags affect text keys only; other key types return true below,
  // just converted.
  if (!nFlags || pKey->bIsNull()) return true;
  if ((m_nKeyType & 0xfeff) == kTypeString && pKey->nType() == kTypeString) return bFoldText<char16_t>(pKey, nFlags);
  if ((m_nKeyType & 0xfeff) == kTypeAnsiString && pKey->nType() == kTypeAnsiString)
    return bFoldText<char>(pKey, nFlags);
  return true;
}
