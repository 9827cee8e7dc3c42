/*
 * Implements the storage behaviour of each kind of typed value as a constant table of functions.
 * Every table starts as a copy of kBase, whose defaults route text setters to nSetContent or
 * nSetRaw, and a Make function then replaces the entries in which the kind differs. pOpsForCode
 * maps a type byte to its table, and codes it does not list get the empty one. Copy operations
 * first give the target the right type, then fill it, then carry the Null and marker bits over.
 * What nSetRaw expects differs by kind: the address of the raw form for most, the text or numeric
 * itself for owned texts and numerics.
 */
#include "common/values/TypedValueOps.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

#include "common/strings/StringCodePages.h"
#include "common/values/NumericLink.h"

using namespace typedvalue;

// OwnOrEmpty hands these out when an owned text pointer is null, so readers get a terminated text
// without an allocation.
const char16_t kEmptyWide[1] = {0};
const char kEmptyAnsi[2] = {0, 0};

namespace {

constexpr int kOk = kResultOk;
constexpr int kNo = kResultNotSupported;

// ---- defaults shared by every kind but the empty one ----------------------

void DestroyPlain(CTypedValue* v) { Reset(v); }
// Suits kinds whose nSetRaw accepts the address of their own data. For counted objects that
// address holds the pointer, and nSetRaw adds the reference.
int CopyByRaw(const CTypedValue* v, CTypedValue* t) {
  t->SetType(v->m_nType & ~kTypeMarkerBits);
  int r = t->nSetRaw(v->m_data);
  // Comes after SetType, which stores the type without marks.
  CarryMarkers(v, t);
  return r;
}
int RawPtrData(CTypedValue* v, void** pp) {
  *pp = v->m_data;
  // The pointer leads into the value itself and is good only while the value lives and keeps its
  // kind.
  return kOk;
}
int ContentPtrData(CTypedValue* v, const void** pp) {
  *pp = v->m_data;
  return kOk;
}
// Sizes and copies of a raw form of N bytes at the start of the value.
template <uint32_t N>
int FixedSize(const CTypedValue*, uint32_t* p) {
  *p = N;
  return kOk;
}
template <uint32_t N>
int FixedGet(const CTypedValue* v, void* p) {
  // The caller's buffer must have room for N bytes; nGetRawSize or nGetContentSize tells how many.
  std::memcpy(p, v->m_data, N);
  return kOk;
}
// The output is left unwritten, so callers must look at the result before using it.
int NoTextA(CTypedValue*, const char**) { return kNo; }
int NoTextW(CTypedValue*, const char16_t**) { return kNo; }
int NoLength(const CTypedValue*, uint32_t*) { return kNo; }
// Also right for the unsigned numbers, which have no negative range.
int NonNegative(const CTypedValue*) { return 1; }
// Goes back through the value's table, so a kind that replaces nGetRawSize and nGetRaw gets
// matching data operations without further entries.
int DataSizeRaw(const CTypedValue* v, uint32_t* p) { return v->nGetRawSize(p); }
int CopyDataRaw(const CTypedValue* v, void* p) { return v->nGetRaw(p); }
int NoArithmetic(CTypedValue*) { return kNo; }
// The text defaults form a chain: a code page setter drops the code page and calls the plain text
// setter, which stores content or raw data. Replacing one link changes the setters that lead to
// it.
int TextAAsContent(CTypedValue* v, const char* t, uint32_t n) { return v->nSetContent(t, n); }
int TextAZAsRaw(CTypedValue* v, const char* t) { return v->nSetRaw(t); }
int TextWAsContent(CTypedValue* v, const char16_t* t, uint32_t n) { return v->nSetContent(t, n); }
int TextWZAsRaw(CTypedValue* v, const char16_t* t) { return v->nSetRaw(t); }
int TextACpAsTextA(CTypedValue* v, uint32_t, const char* t, uint32_t n) { return v->nSetTextA(t, n); }
int TextACpZAsTextAZ(CTypedValue* v, uint32_t, const char* t) { return v->nSetTextAZ(t); }
int TextWCpAsTextW(CTypedValue* v, uint32_t, const char16_t* t, uint32_t n) { return v->nSetTextW(t, n); }
int TextWCpZAsTextWZ(CTypedValue* v, uint32_t, const char16_t* t) { return v->nSetTextWZ(t); }
int TextExAsContent(CTypedValue* v, const void* t, uint32_t n, uint32_t) { return v->nSetContent(t, n); }

// The six null entries are the raw size, raw copy, content size, content copy, set content and set
// raw. Each Make function must fill them, since CTypedValue calls the table without testing for
// null.
constexpr STypedValueOps kBase = {
    DestroyPlain,  CopyByRaw,      nullptr,        RawPtrData,     nullptr,        nullptr,
    ContentPtrData, nullptr,       nullptr,        nullptr,        NoTextA,        NoTextW,
    NoLength,      NonNegative,    DataSizeRaw,    CopyDataRaw,    NoArithmetic,   NoArithmetic,
    TextAAsContent, TextAZAsRaw,   TextWAsContent, TextWZAsRaw,    TextACpAsTextA, TextACpZAsTextAZ,
    TextWCpAsTextW, TextWCpZAsTextWZ, TextExAsContent};

// ---- empty ---------------------------------------------------------------

int EmptyCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(kTypeEmpty);
  // An empty value can be Null as well, and its copy stays so.
  CarryMarkers(v, t);
  return kOk;
}
int EmptySize(const CTypedValue*, uint32_t*) { return kResultEmptyValue; }
int EmptyPtr(CTypedValue*, void**) { return kResultEmptyValue; }
int EmptyGet(const CTypedValue*, void*) { return kResultEmptyValue; }
int EmptyContentPtr(CTypedValue*, const void**) { return kResultEmptyValue; }
// Reading an empty value answers 102, but writing to one succeeds and drops the data.
int EmptySetContent(CTypedValue*, const void*, uint32_t) { return kOk; }
int EmptySetRaw(CTypedValue*, const void*) { return kOk; }

// Text setters need no entries here: through the defaults they end in EmptySetContent or
// EmptySetRaw.
constexpr STypedValueOps MakeEmpty() {
  STypedValueOps o = kBase;
  o.nCopyTo = EmptyCopy;
  o.nGetRawSize = EmptySize;
  o.nGetRawPtr = EmptyPtr;
  o.nGetRaw = EmptyGet;
  o.nGetContentSize = EmptySize;
  o.nGetContentPtr = EmptyContentPtr;
  o.nCopyContent = EmptyGet;
  o.nSetContent = EmptySetContent;
  o.nSetRaw = EmptySetRaw;
  o.nGetDataSize = EmptySize;
  o.nCopyData = EmptyGet;
  return o;
}

// ---- plain fixed-size values ----------------------------------------------

constexpr uint32_t PlainSize(uint8_t c) {
  // Native widths in bytes. Currency takes 10, and the default of 4 serves Boolean, UInt32, Int32,
  // Real32 and type 14.
  switch (c) {
    case 2: case 6: case 17: return 1;
    case 3: case 7: case 81: return 2;
    case 5: case 9: case 12: case 26: case 27: return 8;
    case 10: return 10;
    default: return 4;
  }
}

template <uint8_t C>
int PlainSetRaw(CTypedValue* v, const void* p) {
  // Reads the full width, so p must point to that many bytes; null keeps the present number.
  if (p) std::memcpy(v->m_data, p, PlainSize(C));
  return kOk;
}
// Never reads beyond the given count: missing bytes read as zero.
template <uint8_t C>
int PlainSetContent(CTypedValue* v, const void* p, uint32_t n) {
  // Clearing first makes short input well defined: the bytes 34 12 set into an Int32 give 0x1234
  // on a little-endian machine. Surplus bytes are ignored.
  std::memset(v->m_data, 0, PlainSize(C));
  if (p) std::memcpy(v->m_data, p, n < PlainSize(C) ? n : PlainSize(C));
  return kOk;
}
int BoolSetContent(CTypedValue* v, const void* p, uint32_t n) {
  std::memset(v->m_data, 0, 4);
  if (p) std::memcpy(v->m_data, p, n < 4 ? n : 4);
  return kOk;
}

int SignInt8(const CTypedValue* v) { return Get<int8_t>(v) >= 0; }
int SignInt16(const CTypedValue* v) { return Get<int16_t>(v) >= 0; }
int SignInt32(const CTypedValue* v) { return Get<int32_t>(v) >= 0; }
int SignInt64(const CTypedValue* v) { return Get<int64_t>(v) >= 0; }
// Written as "not below zero" so that a NaN, like minus zero, counts as non-negative.
int SignReal32(const CTypedValue* v) { return !(Get<float>(v) < 0); }
int SignReal64(const CTypedValue* v) { return !(Get<double>(v) < 0); }
// Byte 9 is the highest of the 80-bit number, and its top bit is the sign.
int SignCurrency(const CTypedValue* v) { return (v->m_data[9] & 0x80) == 0; }

// Unsigned and signed steps: the wrapped result is stored; 1 when the true
// result leaves the range.
template <class T>
int StepUnsigned(CTypedValue* v, int d) {
  T x = Get<T>(v);
  // For d = -1, T(d) has all bits set, so adding it subtracts one with wrap-around.
  T y = T(x + T(d));
  Put(v, y);
  // A wrap shows as a move in the wrong direction: for eight bits, 255 + 1 stores 0, which is
  // below 255, and 0 - 1 stores 255, which is above 0.
  return (d > 0 ? y < x : y > x) ? kResultOutOfRange : kOk;
}
template <class T>
int StepSigned(CTypedValue* v, int d) {
  T x = Get<T>(v);
  // The limit is tested on the old number, since after the step the wrapped result no longer shows
  // it.
  bool bOut = d > 0 ? x == std::numeric_limits<T>::max() : x == std::numeric_limits<T>::min();
  using U = std::make_unsigned_t<T>;
  // The sum is formed in the unsigned type because signed overflow is undefined: an Int8 of 127
  // becomes -128 and answers 1.
  Put(v, T(U(x) + U(d)));
  return bOut ? kResultOutOfRange : kOk;
}
int StepUInt64(CTypedValue* v, int d) {
  uint64_t y = Get<uint64_t>(v) + uint64_t(int64_t(d));
  Put(v, y);
  // The warning follows bit 63 of the result, so 0 - 1 gives all ones and answers 1.
  return (y >> 63) ? kResultOutOfRange : kOk;
}
int StepInt64(CTypedValue* v, int d) {
  // Wraps through unsigned arithmetic and reports no warning.
  Put(v, int64_t(uint64_t(Get<int64_t>(v)) + uint64_t(int64_t(d))));
  return kOk;
}
int StepReal32(CTypedValue* v, int d) {
  // The sum is formed in double so that the limit can be tested before rounding to float hides it.
  // The stored float may not move at all: 16777216 + 1 rounds back to 16777216.
  double x = double(Get<float>(v)) + d;
  Put(v, float(x));
  return std::fabs(x) > 3.4028234663852886e+38 ? kResultOutOfRange : kOk;
}
int StepReal64(CTypedValue* v, int d) {
  Put(v, Get<double>(v) + d);
  return kOk;
}
// The currency is an 80-bit two's complement number scaled by 1 000 000:
// one unit is added exactly; 1 when the sum leaves the 80 bits.
int StepCurrency(CTypedValue* v, int d) {
  bool bNegBefore = (v->m_data[9] & 0x80) != 0;
  uint32_t carry = 0;
  // One unit is 1 000 000 in the scaled number, so 1.5, held as 1500000, steps up to 2500000. A
  // step down adds the two's complement of the unit.
  uint64_t add = d > 0 ? 1000000u : uint64_t(0) - 1000000u;
  for (int i = 0; i < 10; ++i) {
    // The addend has 64 bits and the number 80, so bytes 8 and 9 extend its sign: 0 going up, 0xff
    // going down.
    uint32_t byte = i < 8 ? uint32_t((add >> (8 * i)) & 0xff) : (d > 0 ? 0 : 0xff);
    uint32_t s = v->m_data[i] + byte + carry;
    v->m_data[i] = uint8_t(s);
    // The carry runs from the lowest byte to the highest, so the loop order matters.
    carry = s >> 8;
  }
  bool bNegAfter = (v->m_data[9] & 0x80) != 0;
  // Only a sign change in the direction of the step is an overflow; going from -0.5 up to 0.5 also
  // changes sign but is a normal result.
  bool bOverflow = d > 0 ? (!bNegBefore && bNegAfter) : (bNegBefore && !bNegAfter);
  return bOverflow ? kResultOutOfRange : kOk;
}

template <int (*Step)(CTypedValue*, int)>
int Inc(CTypedValue* v) {
  // Binds the direction at compile time, because a table entry takes the value alone.
  return Step(v, 1);
}
template <int (*Step)(CTypedValue*, int)>
int Dec(CTypedValue* v) {
  return Step(v, -1);
}

template <uint8_t C>
constexpr STypedValueOps MakePlain(int (*sign)(const CTypedValue*), int (*step)(CTypedValue*, int)) {
  STypedValueOps o = kBase;
  o.nGetRawSize = FixedSize<PlainSize(C)>;
  o.nGetRaw = FixedGet<PlainSize(C)>;
  o.nGetContentSize = FixedSize<PlainSize(C)>;
  o.nCopyContent = FixedGet<PlainSize(C)>;
  o.nSetContent = C == kTypeBoolean ? BoolSetContent : PlainSetContent<C>;
  o.nSetRaw = PlainSetRaw<C>;
  // A kind without a sign test counts as non-negative.
  o.bIsNonNegative = sign ? sign : NonNegative;
  return o;
}

template <uint8_t C, int (*Step)(CTypedValue*, int)>
constexpr STypedValueOps MakeCounting(int (*sign)(const CTypedValue*)) {
  // Kinds built by MakePlain alone, such as Boolean and the date-time kinds, keep the default that
  // answers 105 to a step.
  STypedValueOps o = MakePlain<C>(sign, nullptr);
  o.nIncrement = Inc<Step>;
  o.nDecrement = Dec<Step>;
  return o;
}

// ---- characters 17 and 81 --------------------------------------------------

int CharTextA(CTypedValue* v, const char** pp) {
  *pp = reinterpret_cast<const char*>(v->m_data);
  return kOk;
}
int WideCharTextW(CTypedValue* v, const char16_t** pp) {
  *pp = reinterpret_cast<const char16_t*>(v->m_data);
  return kOk;
}
int LengthOne(const CTypedValue*, uint32_t* p) {
  *p = 1;
  // A character value counts as one character even when that character is zero.
  return kOk;
}
void PutChar(CTypedValue* v, uint8_t ch) {
  v->m_data[0] = ch;
  // The zero behind the character lets CharTextA return the data as a terminated text.
  v->m_data[1] = 0;
}
void PutWideChar(CTypedValue* v, char16_t ch) {
  Put(v, ch);
  // The same for the wide form: two zero bytes end the text that WideCharTextW returns.
  v->m_data[2] = v->m_data[3] = 0;
}
int CharFromText(CTypedValue* v, const char* t, uint32_t n) {
  // Only the first character is kept; null or empty text stores zero.
  PutChar(v, (t && n) ? uint8_t(t[0]) : 0);
  return kOk;
}
int CharFromTextZ(CTypedValue* v, const char* t) { return CharFromText(v, t, t ? 1 : 0); }
int CharFromWideCp(CTypedValue* v, uint32_t cp, const char16_t* t) {
  std::string narrow;
  // On failure the old character stays, because PutChar has not run yet.
  if (t && t[0] && !bCodePageFromWide(cp, t, 1, '?', &narrow)) return kNo;
  PutChar(v, narrow.empty() ? 0 : uint8_t(narrow[0]));
  return kOk;
}
int CharFromWideZ(CTypedValue* v, const char16_t* t) { return CharFromWideCp(v, kCodePage1252, t); }
// The byte count is not consulted: one character is read unless t is null.
int CharFromWideCpN(CTypedValue* v, uint32_t cp, const char16_t* t, uint32_t) { return CharFromWideCp(v, cp, t); }
int WideCharFromAnsiCp(CTypedValue* v, uint32_t cp, const char* t, uint32_t n) {
  std::u16string wide;
  // One byte is passed to the conversion whatever the length given.
  if (t && n && !bWideFromCodePage(cp, t, 1, &wide)) return kNo;
  PutWideChar(v, wide.empty() ? 0 : wide[0]);
  return kOk;
}
int WideCharFromAnsi(CTypedValue* v, const char* t, uint32_t n) { return WideCharFromAnsiCp(v, kCodePage1252, t, n); }
// Empty text is sent with length 0 and so stores a zero character without a conversion.
int WideCharFromAnsiZ(CTypedValue* v, const char* t) { return WideCharFromAnsi(v, t, t && t[0] ? 1 : 0); }
int WideCharFromAnsiCpZ(CTypedValue* v, uint32_t cp, const char* t) {
  return WideCharFromAnsiCp(v, cp, t, t && t[0] ? 1 : 0);
}

constexpr STypedValueOps MakeChar() {
  STypedValueOps o = MakePlain<kTypeChar>(nullptr, nullptr);
  o.nGetTextA = CharTextA;
  o.nGetLength = LengthOne;
  o.nSetTextA = CharFromText;
  o.nSetTextAZ = CharFromTextZ;
  // Wide text is converted to the 8-bit character, in 1252 unless the caller names a code page.
  o.nSetTextWZ = CharFromWideZ;
  o.nSetTextWCp = CharFromWideCpN;
  o.nSetTextWCpZ = CharFromWideCp;
  return o;
}

constexpr STypedValueOps MakeWideChar() {
  STypedValueOps o = MakePlain<kTypeWideChar>(nullptr, nullptr);
  o.nGetTextW = WideCharTextW;
  o.nGetLength = LengthOne;
  // 8-bit text must be widened first, whereas wide text uses the defaults, which copy the first
  // character as it stands.
  o.nSetTextA = WideCharFromAnsi;
  o.nSetTextAZ = WideCharFromAnsiZ;
  o.nSetTextACp = WideCharFromAnsiCp;
  o.nSetTextACpZ = WideCharFromAnsiCpZ;
  return o;
}

// ---- reference-counted strings 16, 19, 28, 148, 149 ------------------------

template <uint8_t C>
constexpr uint32_t TerminatorSize() {
  // Content includes the terminator of the kind: two bytes for wide text, one for 8-bit text, none
  // for a byte buffer, which may contain zeros.
  return C == kTypeAnsiString ? 1 : (C == kTypeBuffer ? 0 : 2);
}

void StrDestroy(CTypedValue* v) {
  // The string must be released while the data still refers to it, before Reset starts the value
  // over.
  Str(v).Release();
  Reset(v);
}
int StrCopy(const CTypedValue* v, CTypedValue* t) {
  uint8_t low = LowType(v->m_nType);
  // The name kinds 148 and 149 become plain strings when copied, so a copy no longer tells that it
  // came from an enumeration or combination.
  t->SetType(low == kTypeEnumName || low == kTypeCombinationNames ? uint8_t(kTypeString) : low);
  Str(t) = Str(v);
  CarryMarkers(v, t);
  return kOk;
}
// The output is assigned to, so p must point to a constructed CRefString and not to bare memory.
int StrGetRaw(const CTypedValue* v, void* p) {
  *static_cast<CRefString*>(p) = Str(v);
  return kOk;
}
template <uint8_t C>
int StrContentSize(const CTypedValue* v, uint32_t* p) {
  *p = Str(v).nByteLength() + TerminatorSize<C>();
  // For "ab" in type 16 this is 4 bytes of text plus 2, that is 6.
  return kOk;
}
int StrContentPtr(CTypedValue* v, const void** pp) {
  *pp = Str(v).pszGetA();
  return kOk;
}
template <uint8_t C>
int StrCopyContent(const CTypedValue* v, void* p) {
  const CRefString& s = Str(v);
  // The 8-bit accessor is used for wide strings too, since the copy is counted in bytes.
  std::memcpy(p, s.pszGetA(), s.nByteLength());
  std::memset(static_cast<char*>(p) + s.nByteLength(), 0, TerminatorSize<C>());
  return kOk;
}
template <uint8_t C>
int StrSetContent(CTypedValue* v, const void* p, uint32_t n) {
  // The byte count becomes a character count, so an odd last byte is dropped: 5 bytes give two
  // characters.
  if (C == kTypeString) return Str(v).nAssignWide(static_cast<const char16_t*>(p), int32_t(n / 2));
  // Tested before the count is narrowed to a signed number for nAssignBytes.
  if (n > kRefStringMaxLength) return kResultTooLong;
  return Str(v).nAssignBytes(p, int32_t(n));
}
int StrSetRaw(CTypedValue* v, const void* p) {
  // Takes a CRefString by address; null leaves the string as it is.
  if (p) Str(v) = *static_cast<const CRefString*>(p);
  return kOk;
}
int StrTextA(CTypedValue* v, const char** pp) {
  *pp = Str(v).pszGetA();
  return kOk;
}
int StrTextW(CTypedValue* v, const char16_t** pp) {
  *pp = Str(v).pszGet();
  return kOk;
}
template <uint8_t C>
int StrLength(const CTypedValue* v, uint32_t* p) {
  *p = C == kTypeString ? Str(v).nWideLength() : Str(v).nByteLength();
  // Characters for type 16, bytes for type 19; a terminator is not counted.
  return kOk;
}
// Unlike the content size this leaves the terminator out, and StrCopyData copies exactly this many
// bytes.
int StrDataSize(const CTypedValue* v, uint32_t* p) {
  *p = Str(v).nByteLength();
  return kOk;
}
int StrCopyData(const CTypedValue* v, void* p) {
  std::memcpy(p, Str(v).pszGetA(), Str(v).nByteLength());
  return kOk;
}
int WideFromAnsiCp(CTypedValue* v, uint32_t cp, const char* t, uint32_t n) {
  return Str(v).nAssignMultiByte(t, int32_t(n), cp, 0);
}
int WideFromAnsiCpZ(CTypedValue* v, uint32_t cp, const char* t) {
  // Null counts as length 0, which keeps strlen away from it.
  return Str(v).nAssignMultiByte(t, t ? int32_t(std::strlen(t)) : 0, cp, 0);
}
// Strings widen 8-bit text with the text service's code page, whereas the wide character and the
// owned wide text use 1252. The same bytes can therefore give different characters in different
// kinds.
int WideFromAnsi(CTypedValue* v, const char* t, uint32_t n) { return WideFromAnsiCp(v, nTextServiceCodePage(), t, n); }
int WideFromAnsiZ(CTypedValue* v, const char* t) { return WideFromAnsiCpZ(v, nTextServiceCodePage(), t); }
int AnsiStrFromText(CTypedValue* v, const char* t, uint32_t n) { return Str(v).nAssignAnsi(t, int32_t(n)); }

template <uint8_t C>
constexpr STypedValueOps MakeStr() {
  STypedValueOps o = kBase;
  o.Destroy = StrDestroy;
  o.nCopyTo = StrCopy;
  o.nGetRawSize = FixedSize<4>;
  o.nGetRaw = StrGetRaw;
  o.nGetContentSize = StrContentSize<C>;
  o.nGetContentPtr = StrContentPtr;
  o.nCopyContent = StrCopyContent<C>;
  o.nSetContent = StrSetContent<C>;
  o.nSetRaw = StrSetRaw;
  o.nGetDataSize = StrDataSize;
  o.nCopyData = StrCopyData;
  // A byte buffer matches neither branch: it answers 105 for text and length, and its counted
  // 8-bit setter stores the bytes unchanged.
  if (C == kTypeString) {
    o.nGetTextW = StrTextW;
    o.nGetLength = StrLength<C>;
    o.nSetTextA = WideFromAnsi;
    o.nSetTextAZ = WideFromAnsiZ;
    o.nSetTextACp = WideFromAnsiCp;
    o.nSetTextACpZ = WideFromAnsiCpZ;
  } else if (C == kTypeAnsiString) {
    o.nGetTextA = StrTextA;
    o.nGetLength = StrLength<C>;
    o.nSetTextA = AnsiStrFromText;
  }
  return o;
}

// ---- owned texts 18 and 110 ------------------------------------------------

template <class Ch>
Ch* OwnText(const CTypedValue* v) {
  // The data starts with a pointer to a malloc block owned by this value, or null for empty text.
  return Get<Ch*>(v);
}
template <class Ch>
uint32_t OwnLen(const CTypedValue* v) {
  // The length is not stored but counted each time, so its cost grows with the text.
  const Ch* p = OwnText<Ch>(v);
  uint32_t n = 0;
  if (p)
    while (p[n]) ++n;
  return n;
}
template <class Ch>
void FreeOwn(CTypedValue* v) {
  std::free(OwnText<Ch>(v));
  // Nulling the pointer keeps a later free or Destroy from releasing the block twice.
  Put<Ch*>(v, nullptr);
}
template <class Ch>
void SetOwn(CTypedValue* v, const void* t, uint32_t n) {
  // The old text goes first, so t must not point into it.
  FreeOwn<Ch>(v);
  // Empty text is kept as a null pointer instead of a block with a lone terminator.
  if (!t || n == 0) return;
  // Computed in size_t so that adding the terminator does not wrap a large 32-bit count where
  // size_t is wider.
  auto* p = static_cast<Ch*>(std::malloc((size_t(n) + 1) * sizeof(Ch)));
  if (!p) return;
  std::memcpy(p, t, size_t(n) * sizeof(Ch));
  p[n] = 0;
  Put(v, p);
}
template <class Ch>
uint32_t TextLen(const Ch* p) {
  // Unlike OwnLen this takes no null, so SetOwnZ tests for it first.
  uint32_t n = 0;
  while (p[n]) ++n;
  return n;
}
template <class Ch>
void SetOwnZ(CTypedValue* v, const void* t) {
  SetOwn<Ch>(v, t, t ? TextLen(static_cast<const Ch*>(t)) : 0);
}
template <class Ch>
void OwnDestroy(CTypedValue* v) {
  FreeOwn<Ch>(v);
  Reset(v);
}
template <class Ch>
int OwnCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(LowType(v->m_nType));
  // The copy gets a block of its own; sharing the pointer would have both values free it.
  SetOwnZ<Ch>(t, OwnText<Ch>(v));
  CarryMarkers(v, t);
  return kOk;
}
template <class Ch>
const Ch* OwnOrEmpty(const CTypedValue* v) {
  const Ch* p = OwnText<Ch>(v);
  if (p) return p;
  if constexpr (sizeof(Ch) == 1) return kEmptyAnsi;
  else return kEmptyWide;
}
template <class Ch>
int OwnGetRaw(const CTypedValue* v, void* p) {
  // Hands out a pointer that the value still owns: it must not be freed, and it ends with the next
  // change of the text. OwnSetRaw takes the text itself and not the address of such a pointer,
  // which is why these kinds have OwnCopy in place of CopyByRaw.
  const Ch* t = OwnOrEmpty<Ch>(v);
  std::memcpy(p, &t, sizeof t);
  return kOk;
}
template <class Ch>
int OwnContentSize(const CTypedValue* v, uint32_t* p) {
  *p = (OwnLen<Ch>(v) + 1) * sizeof(Ch);
  // Counted in bytes with the terminator: "abc" takes 8 as wide text and 4 as 8-bit text.
  return kOk;
}
template <class Ch>
int OwnContentPtr(CTypedValue* v, const void** pp) {
  *pp = OwnOrEmpty<Ch>(v);
  return kOk;
}
template <class Ch>
int OwnCopyContent(const CTypedValue* v, void* p) {
  // For a null pointer the length is 0, so exactly the terminator of the shared empty text is
  // copied.
  std::memcpy(p, OwnOrEmpty<Ch>(v), (OwnLen<Ch>(v) + 1) * sizeof(Ch));
  return kOk;
}
template <class Ch>
int OwnSetContent(CTypedValue* v, const void* p, uint32_t n) {
  // n is in bytes while SetOwn counts characters, so 5 bytes of wide text give two characters.
  SetOwn<Ch>(v, p, n / sizeof(Ch));
  return kOk;
}
template <class Ch>
int OwnSetRaw(CTypedValue* v, const void* p) {
  SetOwnZ<Ch>(v, p);
  return kOk;
}
int OwnTextA(CTypedValue* v, const char** pp) {
  *pp = OwnOrEmpty<char>(v);
  return kOk;
}
int OwnTextW(CTypedValue* v, const char16_t** pp) {
  *pp = OwnOrEmpty<char16_t>(v);
  return kOk;
}
template <class Ch>
int OwnLength(const CTypedValue* v, uint32_t* p) {
  *p = OwnLen<Ch>(v);
  return kOk;
}
template <class Ch>
int OwnDataSize(const CTypedValue* v, uint32_t* p) {
  *p = OwnLen<Ch>(v) * sizeof(Ch);
  // In bytes without the terminator, so "abc" gives 6 as wide text.
  return kOk;
}
template <class Ch>
int OwnCopyData(const CTypedValue* v, void* p) {
  std::memcpy(p, OwnOrEmpty<Ch>(v), OwnLen<Ch>(v) * sizeof(Ch));
  return kOk;
}
int OwnAnsiFromText(CTypedValue* v, const char* t, uint32_t n) {
  SetOwn<char>(v, t, n);
  return kOk;
}
int OwnAnsiFromTextZ(CTypedValue* v, const char* t) {
  SetOwnZ<char>(v, t);
  return kOk;
}
int OwnWideFromAnsiCp(CTypedValue* v, uint32_t cp, const char* t, uint32_t n) {
  std::u16string wide;
  // Converting before SetOwn keeps the old text when the conversion fails.
  if (t && n && !bWideFromCodePage(cp, t, n, &wide)) return kNo;
  // An empty result frees the old text and leaves the pointer null.
  SetOwn<char16_t>(v, wide.data(), uint32_t(wide.size()));
  return kOk;
}
int OwnWideFromAnsiCpZ(CTypedValue* v, uint32_t cp, const char* t) {
  return OwnWideFromAnsiCp(v, cp, t, t ? uint32_t(std::strlen(t)) : 0);
}
int OwnWideFromAnsi(CTypedValue* v, const char* t, uint32_t n) { return OwnWideFromAnsiCp(v, kCodePage1252, t, n); }
int OwnWideFromAnsiZ(CTypedValue* v, const char* t) { return OwnWideFromAnsiCpZ(v, kCodePage1252, t); }
template <class Ch>
int OwnSetTextEx(CTypedValue* v, const void* t, uint32_t n, uint32_t nOptions) {
  // Done before the option is looked at, so the old text is gone even when the allocation below
  // fails.
  FreeOwn<Ch>(v);
  if (!(nOptions & 1)) {
    SetOwn<Ch>(v, t, n);
    return kOk;
  }
  // With option bit 0 a block of n + 1 zeroed characters is made even when t is null or n is 0, so
  // the pointer is then not null. Here n counts characters in both widths.
  auto* p = static_cast<Ch*>(std::calloc(size_t(n) + 1, sizeof(Ch)));
  if (!p) return kResultNoMemory;
  if (t) std::memcpy(p, t, size_t(n) * sizeof(Ch));
  Put(v, p);
  return kOk;
}

template <class Ch>
constexpr SOwnTextOps MakeOwn() {
  STypedValueOps o = kBase;
  o.Destroy = OwnDestroy<Ch>;
  o.nCopyTo = OwnCopy<Ch>;
  o.nGetRawSize = FixedSize<4>;
  o.nGetRaw = OwnGetRaw<Ch>;
  o.nGetContentSize = OwnContentSize<Ch>;
  o.nGetContentPtr = OwnContentPtr<Ch>;
  o.nCopyContent = OwnCopyContent<Ch>;
  o.nSetContent = OwnSetContent<Ch>;
  // This also serves the zero-terminated setter of the text's own width, since its default passes
  // the text pointer to nSetRaw.
  o.nSetRaw = OwnSetRaw<Ch>;
  o.nGetLength = OwnLength<Ch>;
  o.nGetDataSize = OwnDataSize<Ch>;
  o.nCopyData = OwnCopyData<Ch>;
  o.nSetTextEx = OwnSetTextEx<Ch>;
  if constexpr (sizeof(Ch) == 1) {
    o.nGetTextA = OwnTextA;
    o.nSetTextA = OwnAnsiFromText;
    o.nSetTextAZ = OwnAnsiFromTextZ;
  } else {
    // Only 8-bit input needs converting here; wide input reaches SetOwn through the content
    // default, which turns bytes into characters.
    o.nGetTextW = OwnTextW;
    o.nSetTextA = OwnWideFromAnsi;
    o.nSetTextAZ = OwnWideFromAnsiZ;
    o.nSetTextACp = OwnWideFromAnsiCp;
    o.nSetTextACpZ = OwnWideFromAnsiCpZ;
  }
  return SOwnTextOps{o, SetOwn<Ch>, SetOwnZ<Ch>, FreeOwn<Ch>};
}

// ---- date and time texts 24, 25 (wide) and 128, 129 (8-bit) -----------------

template <uint8_t C>
struct DateText {
  using Ch = std::conditional_t<(C == kTypeDateText || C == kTypeTimeText), char16_t, char>;
  // Dates have eight characters and times nine. The longest form, a wide time with its terminator,
  // needs (9 + 1) * 2 = 20 bytes and fills the data exactly.
  static constexpr uint32_t kChars = (C == kTypeDateText || C == kTypeAnsiDateText) ? 8 : 9;
  static constexpr bool kTime = kChars == 9;

  // The text lies inside the value, so there is nothing to allocate or free and the plain Destroy
  // is enough.
  static Ch* Text(CTypedValue* v) { return reinterpret_cast<Ch*>(v->m_data); }
  static const Ch* Text(const CTypedValue* v) { return reinterpret_cast<const Ch*>(v->m_data); }
  // A text may be shorter than its kind allows, so counting stops at a zero or at the full width.
  static uint32_t Len(const CTypedValue* v) {
    uint32_t n = 0;
    while (n < kChars && Text(v)[n]) ++n;
    return n;
  }
  static void SetChars(CTypedValue* v, const Ch* p, uint32_t n) {
    // The zeroed buffer pads and ends short text: "2024" in a date is followed by zeros over
    // whatever was there. Building it aside also allows p to point into the value's own data.
    Ch buf[kChars + 1] = {};
    for (uint32_t i = 0; i < n && i < kChars && p[i]; ++i) buf[i] = p[i];
    std::memcpy(v->m_data, buf, sizeof buf);
  }
  // The raw form is without the terminator and the content form with it: 16 and 18 bytes for a
  // wide date.
  static constexpr uint32_t kRawBytes = kChars * sizeof(Ch);
  static constexpr uint32_t kContentBytes = (kChars + 1) * sizeof(Ch);
  static int SetContent(CTypedValue* v, const void* p, uint32_t n) {
    if (p) SetChars(v, static_cast<const Ch*>(p), n / sizeof(Ch));
    return kOk;
  }
  static int SetRaw(CTypedValue* v, const void* p) {
    // The source need not be full length, since SetChars stops at its terminator.
    if (p) SetChars(v, static_cast<const Ch*>(p), kChars);
    return kOk;
  }
  static int TextPtr(CTypedValue* v, const Ch** pp) {
    *pp = Text(v);
    return kOk;
  }
  // A time reports the characters it really has, a date its full eight: a wide time "1230" gives 8
  // bytes and an empty wide date 16.
  static int DataSize(const CTypedValue* v, uint32_t* p) {
    *p = (kTime ? Len(v) : kChars) * sizeof(Ch);
    return kOk;
  }
  // Wide kinds from 8-bit text and 8-bit kinds from wide text, in 1252.
  static int FromOther(CTypedValue* v, const void* t, uint32_t n) {
    Ch buf[kChars] = {};
    uint32_t m = 0;
    if constexpr (sizeof(Ch) == 2) {
      auto* s = static_cast<const char*>(t);
      // Stops at a zero, at the given count or at the width of the kind, so buf needs no
      // terminator; SetChars adds it.
      for (; t && m < n && m < kChars && s[m]; ++m) buf[m] = nAnsi1252ToWideChar(uint8_t(s[m]));
    } else {
      auto* s = static_cast<const char16_t*>(t);
      std::string narrow;
      uint32_t k = 0;
      while (t && k < n && k < kChars && s[k]) ++k;
      // Refused text returns before SetChars, so the old text stays.
      if (k && !bCodePageFromWide(kCodePage1252, s, k, '?', &narrow)) return kNo;
      // Code page 1252 uses a single byte per character, so at most kChars bytes arrive.
      for (; m < narrow.size(); ++m) buf[m] = narrow[m];
    }
    SetChars(v, buf, m);
    return kOk;
  }
  static int FromAnsi(CTypedValue* v, const char* t, uint32_t n) { return FromOther(v, t, n); }
  // The width of the kind stands in for the missing length, and reading still ends at the
  // terminator.
  static int FromAnsiZ(CTypedValue* v, const char* t) { return FromOther(v, t, kChars); }
  static int FromWideZ(CTypedValue* v, const char16_t* t) { return FromOther(v, t, kChars); }
  static int FromWideCpZ(CTypedValue* v, uint32_t, const char16_t* t) { return FromOther(v, t, kChars); }

  static constexpr STypedValueOps Make() {
    STypedValueOps o = kBase;
    o.nGetRawSize = FixedSize<kRawBytes>;
    o.nGetRaw = FixedGet<kRawBytes>;
    o.nGetContentSize = FixedSize<kContentBytes>;
    o.nCopyContent = FixedGet<kContentBytes>;
    o.nSetContent = SetContent;
    o.nSetRaw = SetRaw;
    o.nGetDataSize = DataSize;
    o.nCopyData = FixedGet<kContentBytes>;
    // Each width gets converters for the other width only; text of its own width reaches
    // SetContent or SetRaw through the defaults.
    if constexpr (sizeof(Ch) == 2) {
      o.nGetTextW = TextPtr;
      o.nSetTextA = FromAnsi;
      o.nSetTextAZ = FromAnsiZ;
    } else {
      o.nGetTextA = TextPtr;
      o.nSetTextWZ = FromWideZ;
      o.nSetTextWCpZ = FromWideCpZ;
    }
    return o;
  }
};

// ---- memory reference 29 ---------------------------------------------------

int MemContentSize(const CTypedValue* v, uint32_t* p) {
  *p = Get<SMemoryRef>(v).nBytes;
  return kOk;
}
int MemContentPtr(CTypedValue* v, const void** pp) {
  *pp = Get<SMemoryRef>(v).pData;
  return kOk;
}
int MemCopyContent(const CTypedValue* v, void* p) {
  SMemoryRef m = Get<SMemoryRef>(v);
  // Reads the foreign block at this moment, so its owner must have kept it alive.
  if (m.pData) std::memcpy(p, m.pData, m.nBytes);
  return kOk;
}
int MemSetContent(CTypedValue* v, const void* p, uint32_t n) {
  // Stores the pointer and count without copying, and the plain Destroy later frees nothing.
  Put(v, SMemoryRef{p, n});
  return kOk;
}
// A bare pointer brings no length, so the reference gets a count of 0.
int MemSetRaw(CTypedValue* v, const void* p) { return MemSetContent(v, p, 0); }
int MemCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(kTypeMemoryRef);
  // Both parts are passed on explicitly, because MemSetRaw would take the address of the source's
  // data for the block itself. The two values then refer to the same memory.
  SMemoryRef m = Get<SMemoryRef>(v);
  MemSetContent(t, m.pData, m.nBytes);
  CarryMarkers(v, t);
  return kOk;
}

constexpr STypedValueOps MakeMem() {
  STypedValueOps o = kBase;
  o.nCopyTo = MemCopy;
  o.nGetRawSize = FixedSize<sizeof(SMemoryRef)>;
  o.nGetRaw = FixedGet<sizeof(SMemoryRef)>;
  o.nGetContentSize = MemContentSize;
  o.nGetContentPtr = MemContentPtr;
  o.nCopyContent = MemCopyContent;
  o.nSetContent = MemSetContent;
  o.nSetRaw = MemSetRaw;
  o.nGetDataSize = MemContentSize;
  o.nCopyData = MemCopyContent;
  return o;
}

// ---- counted objects 30, 50, 65 and interfaces -------------------------------

constexpr uint32_t kPointerBytes = 4 < sizeof(void*) ? sizeof(void*) : 4;
void CountedDestroy(CTypedValue* v) {
  // Gives back this value's reference, which deletes the object if it was the last one.
  if (auto* o = Get<ICountedObject*>(v)) o->Release();
  Reset(v);
}
int CountedSetRaw(CTypedValue* v, const void* p) {
  ICountedObject* o = nullptr;
  // p is the address of a pointer, not the object; a null address clears the value.
  if (p) std::memcpy(&o, p, sizeof o);
  // The new reference is taken before the old one is released, so setting the object already held
  // cannot drop its count to zero.
  if (o) o->AddRef();
  if (auto* old = Get<ICountedObject*>(v)) old->Release();
  Put(v, o);
  return kOk;
}
int CountedSetContent(CTypedValue* v, const void* p, uint32_t) { return CountedSetRaw(v, p); }

void InterfaceDestroy(CTypedValue* v) {
  if (auto* i = Get<IValueInterface*>(v)) i->Release();
  Reset(v);
}
int InterfaceSetRaw(CTypedValue* v, const void* p) {
  IValueInterface* i = nullptr;
  if (p) std::memcpy(&i, p, sizeof i);
  if (auto* old = Get<IValueInterface*>(v)) old->Release();
  Put(v, i);
  if (i) i->AddRef();
  return kOk;
}
int InterfaceSetContent(CTypedValue* v, const void* p, uint32_t) { return InterfaceSetRaw(v, p); }
int InterfaceCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(LowType(v->m_nType));
  // Takes a further reference for the target; an interface it already held is released.
  InterfaceSetRaw(t, v->m_data);
  // The copy has the bare type, so a Null mark on the source is not carried over.
  t->m_nType = LowType(v->m_nType);
  return kOk;
}

constexpr STypedValueOps MakeCounted(bool bInterface) {
  STypedValueOps o = kBase;
  // The two families differ in their virtual functions, so each needs its own release and add.
  o.Destroy = bInterface ? InterfaceDestroy : CountedDestroy;
  o.nCopyTo = bInterface ? InterfaceCopy : CopyByRaw;
  o.nGetRawSize = FixedSize<4>;
  o.nGetRaw = FixedGet<kPointerBytes>;
  o.nGetContentSize = FixedSize<4>;
  o.nCopyContent = FixedGet<kPointerBytes>;
  o.nSetContent = bInterface ? InterfaceSetContent : CountedSetContent;
  o.nSetRaw = bInterface ? InterfaceSetRaw : CountedSetRaw;
  return o;
}

// ---- numerics 13 -------------------------------------------------------------

void* Numeric(const CTypedValue* v) { return Get<void*>(v); }
void NumericDestroy(CTypedValue* v) {
  // The object came from the bound factory and has to go back through the same link; a null
  // pointer means there is nothing to release.
  if (Numeric(v) && BoundNumerics().Release) BoundNumerics().Release(Numeric(v));
  Reset(v);
}
// Replaces the held numeric by a copy of another (or the default numeric).
int NumericReplace(CTypedValue* v, const void* pSource) {
  const SNumericLink& n = BoundNumerics();
  if (!n.pCreate) return kNo;
  // The copy is made before the old numeric goes, so a failure keeps the old number and pSource
  // may be the held numeric itself.
  void* p = n.pCreate(pSource);
  if (!p) return kResultNoMemory;
  // Called without a test, so a link that supplies pCreate must supply Release too.
  if (Numeric(v)) n.Release(Numeric(v));
  Put(v, p);
  return kOk;
}
int NumericCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(kTypeNumeric, true);
  Put<void*>(t, nullptr);
  int r = Numeric(v) ? NumericReplace(t, Numeric(v)) : kOk;
  CarryMarkers(v, t);
  return r;
}
// The 18-byte form is produced on request by NumericStore, so there is no content inside the value
// to point to.
int NumericContentPtr(CTypedValue*, const void**) { return kNo; }
int NumericStore(const CTypedValue* v, void* p) {
  // Answers 105 with the buffer unwritten when there is no numeric or no bound function.
  if (!Numeric(v) || !BoundNumerics().Store) return kNo;
  BoundNumerics().Store(Numeric(v), static_cast<uint8_t*>(p));
  return kOk;
}
int NumericSetContent(CTypedValue* v, const void* p, uint32_t n) {
  // nLoad fills an existing object, so a value without one first gets the default numeric.
  if (!Numeric(v)) {
    int r = NumericReplace(v, nullptr);
    if (r) return r;
  }
  if (!BoundNumerics().nLoad) return kNo;
  return BoundNumerics().nLoad(Numeric(v), static_cast<const uint8_t*>(p), n);
}
// p is the source numeric itself and is copied; nConvert relies on this when it takes the pointer
// out of its temporary block.
int NumericSetRaw(CTypedValue* v, const void* p) { return p ? NumericReplace(v, p) : kOk; }
int NumericSign(const CTypedValue* v) {
  // With no object or no bound test the value counts as non-negative.
  if (!Numeric(v) || !BoundNumerics().bIsNegative) return 1;
  return !BoundNumerics().bIsNegative(Numeric(v));
}

constexpr STypedValueOps MakeNumeric() {
  STypedValueOps o = kBase;
  o.Destroy = NumericDestroy;
  o.nCopyTo = NumericCopy;
  o.nGetRawSize = FixedSize<4>;
  o.nGetRaw = FixedGet<kPointerBytes>;
  // Content and data sizes describe the stored form, while the raw form is just the pointer.
  o.nGetContentSize = FixedSize<kNumericStoredSize>;
  o.nGetContentPtr = NumericContentPtr;
  o.nCopyContent = NumericStore;
  o.nSetContent = NumericSetContent;
  o.nSetRaw = NumericSetRaw;
  o.bIsNonNegative = NumericSign;
  o.nGetDataSize = FixedSize<kNumericStoredSize>;
  o.nCopyData = NumericStore;
  return o;
}

// ---- arrays 83 ---------------------------------------------------------------

void FreeArray(CValueArray a) {
  // The elements were built in malloc memory, so their destructors must be run by hand before the
  // block is freed.
  for (uint32_t i = 0; i < a.nCount; ++i) a.pElements[i].~CTypedValue();
  std::free(a.pElements);
}
int ArrayFrom(CTypedValue* v, const CTypedValue* p, uint32_t n) {
  CValueArray a{nullptr, 0};
  if (n) {
    a.pElements = static_cast<CTypedValue*>(std::malloc(size_t(n) * sizeof(CTypedValue)));
    if (!a.pElements) return kResultNoMemory;
    // Each element is copy-constructed, since assigning would first destroy whatever the bare
    // memory holds.
    for (; a.nCount < n; ++a.nCount) new (&a.pElements[a.nCount]) CTypedValue(p[a.nCount]);
  }
  // Freed only when the new block is complete, so p may point into the old array, and lack of
  // memory leaves that array in place.
  FreeArray(Get<CValueArray>(v));
  Put(v, a);
  return kOk;
}
void ArrayDestroy(CTypedValue* v) {
  FreeArray(Get<CValueArray>(v));
  Reset(v);
}
// Counts elements, not bytes, and ArraySetContent takes its n the same way.
int ArrayCount(const CTypedValue* v, uint32_t* p) {
  *p = Get<CValueArray>(v).nCount;
  return kOk;
}
int ArrayContentPtr(CTypedValue* v, const void** pp) {
  *pp = Get<CValueArray>(v).pElements;
  return kOk;
}
int ArrayCopyContent(const CTypedValue* v, void* p) {
  CValueArray a = Get<CValueArray>(v);
  // Assign destroys what the target holds, so p must point to at least nCount constructed values.
  for (uint32_t i = 0; i < a.nCount; ++i) static_cast<CTypedValue*>(p)[i].Assign(a.pElements[i]);
  return kOk;
}
int ArraySetContent(CTypedValue* v, const void* p, uint32_t n) {
  return ArrayFrom(v, static_cast<const CTypedValue*>(p), p ? n : 0);
}
// The raw form is read as one typed value and gives an array of one element; null gives an empty
// array.
int ArraySetRaw(CTypedValue* v, const void* p) { return ArrayFrom(v, static_cast<const CTypedValue*>(p), p ? 1 : 0); }
int ArrayCopy(const CTypedValue* v, CTypedValue* t) {
  t->SetType(kTypeValueArray);
  CValueArray a = Get<CValueArray>(v);
  // A deep copy: the target gets its own block and its own copy of each element.
  int r = ArrayFrom(t, a.pElements, a.nCount);
  CarryMarkers(v, t);
  return r;
}

constexpr STypedValueOps MakeArray() {
  STypedValueOps o = kBase;
  o.Destroy = ArrayDestroy;
  o.nCopyTo = ArrayCopy;
  o.nGetRawSize = FixedSize<sizeof(CValueArray)>;
  o.nGetRaw = FixedGet<sizeof(CValueArray)>;
  o.nGetContentSize = ArrayCount;
  o.nGetContentPtr = ArrayContentPtr;
  o.nCopyContent = ArrayCopyContent;
  o.nSetContent = ArraySetContent;
  o.nSetRaw = ArraySetRaw;
  o.nGetDataSize = FixedSize<sizeof(CValueArray)>;
  // Copies the pointer and count; the elements remain the property of this value.
  o.nCopyData = FixedGet<sizeof(CValueArray)>;
  return o;
}

// ---- the tables ----------------------------------------------------------------

constexpr STypedValueOps kBooleanOps = MakePlain<kTypeBoolean>(nullptr, nullptr);
// The unsigned kinds pass no sign test and so answer non-negative.
constexpr STypedValueOps kUInt8Ops = MakeCounting<kTypeUInt8, StepUnsigned<uint8_t>>(nullptr);
constexpr STypedValueOps kUInt16Ops = MakeCounting<kTypeUInt16, StepUnsigned<uint16_t>>(nullptr);
constexpr STypedValueOps kUInt32Ops = MakeCounting<kTypeUInt32, StepUnsigned<uint32_t>>(nullptr);
constexpr STypedValueOps kUInt64Ops = MakeCounting<kTypeUInt64, StepUInt64>(nullptr);
constexpr STypedValueOps kInt8Ops = MakeCounting<kTypeInt8, StepSigned<int8_t>>(SignInt8);
constexpr STypedValueOps kInt16Ops = MakeCounting<kTypeInt16, StepSigned<int16_t>>(SignInt16);
constexpr STypedValueOps kInt32Ops = MakeCounting<kTypeInt32, StepSigned<int32_t>>(SignInt32);
constexpr STypedValueOps kInt64Ops = MakeCounting<kTypeInt64, StepInt64>(SignInt64);
constexpr STypedValueOps kCurrencyOps = MakeCounting<kTypeCurrency, StepCurrency>(SignCurrency);
constexpr STypedValueOps kReal32Ops = MakeCounting<kTypeReal32, StepReal32>(SignReal32);
constexpr STypedValueOps kReal64Ops = MakeCounting<kTypeReal64, StepReal64>(SignReal64);
// Type 14 is held and stepped as a 32-bit integer here.
constexpr STypedValueOps kInt32WideOps = MakeCounting<kTypeInt32Wide, StepSigned<int32_t>>(SignInt32);
constexpr STypedValueOps kDateTimeOps = MakePlain<kTypeDateTime>(nullptr, nullptr);
constexpr STypedValueOps kDurationOps = MakePlain<kTypeDuration>(nullptr, nullptr);
constexpr STypedValueOps kNumericOps = MakeNumeric();
constexpr STypedValueOps kStringOps = MakeStr<kTypeString>();
constexpr STypedValueOps kAnsiStringOps = MakeStr<kTypeAnsiString>();
constexpr STypedValueOps kBufferOps = MakeStr<kTypeBuffer>();
constexpr STypedValueOps kCharOps = MakeChar();
constexpr STypedValueOps kWideCharOps = MakeWideChar();
constexpr SOwnTextOps kOwnAnsiOps = MakeOwn<char>();
constexpr SOwnTextOps kOwnWideOps = MakeOwn<char16_t>();
constexpr STypedValueOps kDateTextOps = DateText<kTypeDateText>::Make();
constexpr STypedValueOps kTimeTextOps = DateText<kTypeTimeText>::Make();
constexpr STypedValueOps kAnsiDateTextOps = DateText<kTypeAnsiDateText>::Make();
constexpr STypedValueOps kAnsiTimeTextOps = DateText<kTypeAnsiTimeText>::Make();
constexpr STypedValueOps kMemoryRefOps = MakeMem();
// One table serves types 30, 50 and 65, and the next one the interface kinds; callers such as
// bHoldsReference compare these addresses to recognise the family.
constexpr STypedValueOps kCountedOps = MakeCounted(false);
constexpr STypedValueOps kInterfaceOps = MakeCounted(true);
constexpr STypedValueOps kArrayOps = MakeArray();

}  // namespace

// Built at compile time, so values created during static initialisation elsewhere can already use
// it. SetType compares against its address to detect codes without a kind.
const STypedValueOps typedvalue::kEmptyOps = MakeEmpty();

const STypedValueOps* typedvalue::pOpsForCode(uint8_t nLow) noexcept {
  switch (nLow) {
    case kTypeBoolean: return &kBooleanOps;
    case kTypeUInt8: return &kUInt8Ops;
    case kTypeUInt16: return &kUInt16Ops;
    case kTypeUInt32: return &kUInt32Ops;
    case kTypeUInt64: return &kUInt64Ops;
    case kTypeInt8: return &kInt8Ops;
    case kTypeInt16: return &kInt16Ops;
    // Type 15 shares the table of type 8, and SetType stores it as 8.
    case kTypeInt32: case kTypeInt32Alias: return &kInt32Ops;
    case kTypeInt64: return &kInt64Ops;
    case kTypeCurrency: return &kCurrencyOps;
    case kTypeReal32: return &kReal32Ops;
    case kTypeReal64: return &kReal64Ops;
    case kTypeNumeric: return &kNumericOps;
    case kTypeInt32Wide: return &kInt32WideOps;
    // The name kinds use the string operations unchanged; their code tells them apart until they
    // are copied.
    case kTypeString: case kTypeEnumName: case kTypeCombinationNames: return &kStringOps;
    case kTypeChar: return &kCharOps;
    // Returns the common part of the larger table; the three further operations are not reachable
    // through this type.
    case kTypeOwnAnsiText: return &kOwnAnsiOps.base;
    case kTypeAnsiString: return &kAnsiStringOps;
    case kTypeDateText: return &kDateTextOps;
    case kTypeTimeText: return &kTimeTextOps;
    case kTypeDateTime: return &kDateTimeOps;
    case kTypeDuration: return &kDurationOps;
    case kTypeBuffer: return &kBufferOps;
    case kTypeMemoryRef: return &kMemoryRefOps;
    case kTypeSharedData: case kTypeCountedObject: case kTypeFont: return &kCountedOps;
    case kTypeWideChar: return &kWideCharOps;
    case kTypeValueArray: return &kArrayOps;
    case kTypeElementRef: case kTypeTypeValue: case kTypeEnumeration: case kTypeCombination:
    case kTypeInterface141: case kTypeInterface142: case kTypeInterface143: return &kInterfaceOps;
    case kTypeOwnWideText: return &kOwnWideOps.base;
    case kTypeAnsiDateText: return &kAnsiDateTextOps;
    case kTypeAnsiTimeText: return &kAnsiTimeTextOps;
    // Codes such as 31 and the text codes 121 to 131, apart from 128 and 129, end here, so a value
    // set to one of them becomes empty.
    default: return &kEmptyOps;
  }
}
