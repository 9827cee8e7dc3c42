// The operations of the container's table that forward to its methods.
#include "vm/code/containers/ContainerOperations.h"

#include <algorithm>
#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/ElementWalk.h"
#include "vm/code/containers/LibraryContainer.h"

namespace {

const SPartRecord* pPart(const CLibraryElement* e, bool second, uint32_t index) {
  if (!e || index >= (second ? e->secondCount : e->mainCount)) return nullptr;
  return second ? &e->secondParts[index] : &e->mainParts[index];
}

uint64_t nPosition(const CLibraryElement* e, uint64_t offset) {
  return e->owner ? e->owner->nAbsolute(offset) : offset;
}

// Index of the part for the language in the array of the element (or
// companion) that holds it; -1 without parts.
int32_t nPartIndex(const CLibraryContainer& c, const CLibraryElement* e, uint32_t language, bool second) {
  const CLibraryElement* holder = e;
  const SPartRecord* part = c.pPartForLanguage(e, language, second, &holder);
  if (!part) return -1;
  return static_cast<int32_t>(part - (second ? holder->secondParts : holder->mainParts));
}

}  // namespace

CLibraryContainer& CContainerOperations::Self() noexcept { return static_cast<CLibraryContainer&>(*this); }

// ---- fixed answers ----

uint32_t CContainerOperations::nAnswer48() noexcept { return 48; }
uint32_t CContainerOperations::nAnswer4() noexcept { return 4; }
uint32_t CContainerOperations::nAnswer20a() noexcept { return 20; }
uint32_t CContainerOperations::nAnswer20b() noexcept { return 20; }
const char16_t* CContainerOperations::pszFixedVersionText() noexcept { return u"06F200051m"; }
uint32_t CContainerOperations::nWalkElements(IElementVisitor* visitor) noexcept {
  return visitor ? nWalkContainerElements(Self(), *visitor) : 0;
}

#define KP_UNAVAILABLE(n) \
  uint32_t CContainerOperations::Unavailable##n() noexcept { return 0; }
KP_UNAVAILABLE(1) KP_UNAVAILABLE(2) KP_UNAVAILABLE(3) KP_UNAVAILABLE(4) KP_UNAVAILABLE(5) KP_UNAVAILABLE(6)
KP_UNAVAILABLE(7) KP_UNAVAILABLE(8) KP_UNAVAILABLE(9) KP_UNAVAILABLE(10) KP_UNAVAILABLE(11) KP_UNAVAILABLE(12)
KP_UNAVAILABLE(13) KP_UNAVAILABLE(14) KP_UNAVAILABLE(15) KP_UNAVAILABLE(16) KP_UNAVAILABLE(17) KP_UNAVAILABLE(18)
KP_UNAVAILABLE(19) KP_UNAVAILABLE(20) KP_UNAVAILABLE(21) KP_UNAVAILABLE(22) KP_UNAVAILABLE(23) KP_UNAVAILABLE(24)
KP_UNAVAILABLE(25) KP_UNAVAILABLE(26) KP_UNAVAILABLE(27) KP_UNAVAILABLE(28) KP_UNAVAILABLE(29)
#undef KP_UNAVAILABLE

#define KP_SELF(n) \
  ILibraryContainer* CContainerOperations::pSelf##n() noexcept { return this; }
KP_SELF(1) KP_SELF(2) KP_SELF(3) KP_SELF(4) KP_SELF(5) KP_SELF(6) KP_SELF(7) KP_SELF(8) KP_SELF(9) KP_SELF(10)
KP_SELF(11) KP_SELF(12)
#undef KP_SELF

void CContainerOperations::Destroy() noexcept { delete &Self(); }
CXError* CContainerOperations::pStreamError() noexcept { return &Self().Error(); }

// ---- elements ----

const char16_t* CContainerOperations::pszElementName(const CLibraryElement* e) noexcept { return e ? e->name : u""; }
const char16_t* CContainerOperations::pszElementPath(const CLibraryElement* e) noexcept { return e ? e->path : u""; }
uint32_t CContainerOperations::nElementKind(const CLibraryElement* e) noexcept { return e ? e->kind : 0; }
uint32_t CContainerOperations::nElementStorageKind(const CLibraryElement* e) noexcept {
  return e ? e->nStorageKind() : 0;
}
uint32_t CContainerOperations::nElementNumber(const CLibraryElement* e) noexcept { return e ? e->number : 0; }

uint32_t CContainerOperations::nFirstMainPartSize(const CLibraryElement* e) noexcept { return nMainPartSize(e, 0); }
uint64_t CContainerOperations::nFirstMainPartPosition(const CLibraryElement* e) noexcept {
  return nMainPartPosition(e, 0);
}
uint32_t CContainerOperations::nMainPartSize(const CLibraryElement* e, uint32_t index) noexcept {
  const SPartRecord* part = pPart(e, false, index);
  return part ? part->size : 0;
}
uint64_t CContainerOperations::nMainPartPosition(const CLibraryElement* e, uint32_t index) noexcept {
  const SPartRecord* part = pPart(e, false, index);
  return part ? nPosition(e, part->offset) : 0;
}
int32_t CContainerOperations::nMainPartForLanguage(const CLibraryElement* e, uint32_t language) noexcept {
  return nPartIndex(Self(), e, language, false);
}
uint32_t CContainerOperations::nSecondPartCount(const CLibraryElement* e) noexcept { return e ? e->secondCount : 0; }
uint32_t CContainerOperations::nSecondPartSize(const CLibraryElement* e, uint32_t index) noexcept {
  const SPartRecord* part = pPart(e, true, index);
  return part ? part->size : 0;
}
uint64_t CContainerOperations::nSecondPartPosition(const CLibraryElement* e, uint32_t index) noexcept {
  const SPartRecord* part = pPart(e, true, index);
  return part ? nPosition(e, part->offset) : 0;
}
int32_t CContainerOperations::nSecondPartForLanguage(const CLibraryElement* e, uint32_t language) noexcept {
  return nPartIndex(Self(), e, language, true);
}
uint64_t CContainerOperations::nMainPartsTotal(const CLibraryElement* e) noexcept {
  return e ? Self().nTotalSize(e, false) : 0;
}
uint64_t CContainerOperations::nSecondPartsTotal(const CLibraryElement* e) noexcept {
  return e ? Self().nTotalSize(e, true) : 0;
}

uint32_t CContainerOperations::nBlockASize(const CLibraryElement* e) noexcept { return e ? e->blockASize : 0; }
uint64_t CContainerOperations::nBlockAPosition(const CLibraryElement* e) noexcept {
  return e ? nPosition(e, e->blockAOffset) : 0;
}
uint32_t CContainerOperations::nBlockBSize(const CLibraryElement* e) noexcept { return e ? e->blockBSize : 0; }
uint64_t CContainerOperations::nBlockBPosition(const CLibraryElement* e) noexcept {
  return e ? nPosition(e, e->blockBOffset) : 0;
}

uint32_t CContainerOperations::nExtraNumber1(const CLibraryElement* e) noexcept {
  return e && e->extra ? e->extra->number1 : 0;
}
const char16_t* CContainerOperations::pszExtraText1(const CLibraryElement* e) noexcept {
  return e && e->extra ? e->extra->text1 : u"";
}
uint32_t CContainerOperations::nExtraNumber2(const CLibraryElement* e) noexcept {
  return e && e->extra ? e->extra->number2 : 0;
}
const char16_t* CContainerOperations::pszExtraText2(const CLibraryElement* e) noexcept {
  return e && e->extra ? e->extra->text2 : u"";
}

CLibraryElement* CContainerOperations::pFindElementWithoutQualifier(const char16_t* name, const char16_t* path,
                                                                    const char16_t* fileName, uint32_t kind,
                                                                    bool skipHidden) noexcept {
  return Self().pFindElement(name, path, fileName, nullptr, kind, skipHidden);
}

// ---- container flags ----

#define KP_FLAG_SWITCH(bit)                                                                      \
  void CContainerOperations::SetFlag##bit(bool on) noexcept { Self().SetFlag(0x##bit, on); } \
  bool CContainerOperations::bFlag##bit() noexcept { return Self().bHasFlag(0x##bit); }
KP_FLAG_SWITCH(80) KP_FLAG_SWITCH(100) KP_FLAG_SWITCH(200) KP_FLAG_SWITCH(400) KP_FLAG_SWITCH(200000)
#undef KP_FLAG_SWITCH

#define KP_FLAG_SET(bit) \
  void CContainerOperations::SetFlag##bit() noexcept { Self().SetFlag(0x##bit, true); }
KP_FLAG_SET(4000) KP_FLAG_SET(8000) KP_FLAG_SET(1000) KP_FLAG_SET(800000) KP_FLAG_SET(1000000)
KP_FLAG_SET(2000000) KP_FLAG_SET(4000000)
#undef KP_FLAG_SET

void CContainerOperations::SetFlag800(bool on) noexcept { Self().SetFlag(0x800, on); }
void CContainerOperations::SetFlag10000(bool on) noexcept { Self().SetFlag(0x10000, on); }
void CContainerOperations::SetFlag2000(bool on) noexcept { Self().SetFlag(0x2000, on); }
bool CContainerOperations::bFlag4000() noexcept { return Self().bHasFlag(0x4000); }
bool CContainerOperations::bFlag8000() noexcept { return Self().bHasFlag(0x8000); }
bool CContainerOperations::bFlag1000() noexcept { return Self().bHasFlag(0x1000); }
bool CContainerOperations::bFlag1000000() noexcept { return Self().bHasFlag(0x1000000); }
bool CContainerOperations::bFlag2000000() noexcept { return Self().bHasFlag(0x2000000); }
bool CContainerOperations::bFlag4000000Clear() noexcept { return !Self().bHasFlag(0x4000000); }
bool CContainerOperations::bFlag40000Clear() noexcept { return !Self().bHasFlag(0x40000); }
bool CContainerOperations::bFlag100000Again() noexcept { return bFlag100000(); }
bool CContainerOperations::bFlag100000() noexcept { return Self().bHasFlag(0x100000); }
bool CContainerOperations::bClosesBetweenUses() noexcept { return Self().bHasFlag(0x20); }
void CContainerOperations::SetFlags20000And40000(uint32_t clear40000) noexcept {
  Self().SetFlag(0x20000, true);
  Self().SetFlag(0x40000, clear40000 == 0);
}

// ---- information block ----

#define KP_INFO_TEXT(n)                                                                          \
  void CContainerOperations::SetInfoText##n(const char16_t* text) noexcept {                  \
    Self().Info().texts[n] = text ? text : u"";                                                \
  }
KP_INFO_TEXT(1) KP_INFO_TEXT(2) KP_INFO_TEXT(3) KP_INFO_TEXT(4) KP_INFO_TEXT(5) KP_INFO_TEXT(6) KP_INFO_TEXT(7)
KP_INFO_TEXT(9) KP_INFO_TEXT(10) KP_INFO_TEXT(11) KP_INFO_TEXT(14) KP_INFO_TEXT(15)
#undef KP_INFO_TEXT

#define KP_INFO_TEXT_GET(name, n) \
  const char16_t* CContainerOperations::name() noexcept { return Self().Info().texts[n].c_str(); }
KP_INFO_TEXT_GET(pszInfoText1, 1) KP_INFO_TEXT_GET(pszInfoText2, 2) KP_INFO_TEXT_GET(pszInfoText3, 3)
KP_INFO_TEXT_GET(pszVersionText, 4) KP_INFO_TEXT_GET(pszInfoText5, 5)
KP_INFO_TEXT_GET(pszOldestAcceptedVersion, 6) KP_INFO_TEXT_GET(pszInfoText7, 7)
KP_INFO_TEXT_GET(pszInfoText8, 8) KP_INFO_TEXT_GET(pszInfoText9, 9) KP_INFO_TEXT_GET(pszInfoText10, 10)
KP_INFO_TEXT_GET(pszInfoText11, 11) KP_INFO_TEXT_GET(pszInfoText14, 14) KP_INFO_TEXT_GET(pszInfoText15, 15)
#undef KP_INFO_TEXT_GET

void CContainerOperations::SetInfoTexts12And13(const char16_t* text12, const char16_t* text13) noexcept {
  Self().Info().texts[12] = text12 ? text12 : u"";
  Self().Info().texts[13] = text13 ? text13 : u"";
}
const char16_t* CContainerOperations::pszShortInfoText() noexcept { return Self().Info().shortText.c_str(); }

uint32_t CContainerOperations::nInfoNumberA() noexcept { return Self().Info().numberA; }
void CContainerOperations::SetInfoNumberA(uint32_t value) noexcept { Self().Info().numberA = value; }
uint32_t CContainerOperations::nInfoNumberB() noexcept { return Self().Info().numberB; }
uint32_t CContainerOperations::nInfoNumberC() noexcept { return Self().Info().numberC; }
void CContainerOperations::SetInfoNumberD(uint32_t value) noexcept { Self().Info().numberD = value; }
uint32_t CContainerOperations::nInfoNumberD() noexcept { return Self().Info().numberD; }
void CContainerOperations::SetInfoNumberE(uint32_t value) noexcept { Self().Info().numberE = value; }
void CContainerOperations::SetInfoNumberH(uint32_t value) noexcept { Self().Info().numberH = value; }
uint32_t CContainerOperations::nInfoNumberH() noexcept { return Self().Info().numberH; }
void CContainerOperations::SetInfoNumberI(uint32_t value) noexcept { Self().Info().numberI = value; }
bool CContainerOperations::bOption0() noexcept { return (Self().Info().options & 1) != 0; }
bool CContainerOperations::bOption1() noexcept { return (Self().Info().options & 2) != 0; }

void CContainerOperations::SetIdentity(const uint8_t identity[16]) noexcept {
  if (identity) std::memcpy(Self().Info().identity, identity, sizeof(Self().Info().identity));
}
const uint8_t* CContainerOperations::pIdentity() noexcept { return Self().Info().identity; }

void CContainerOperations::SetStringMode(uint32_t characterMode, uint32_t attributeWord) noexcept {
  Self().Info().characterMode = characterMode;
  Self().Info().attributeWord = attributeWord;
}

bool CContainerOperations::bCopyInfoData1(CBinaryStream& buffer) noexcept {
  const std::vector<uint8_t>& data = Self().Info().data1;
  buffer.Init(0, 0, 0, 0, nullptr);
  bool ok = data.empty() || buffer.WriteBytes(data.data(), static_cast<uint32_t>(data.size()));
  buffer.nRewind();
  return ok;
}

void CContainerOperations::AddListNumber(uint32_t value) noexcept {
  std::vector<uint32_t>& list = Self().Info().numberList;
  if (std::find(list.begin(), list.end(), value) != list.end()) return;
  try {
    list.push_back(value);
  } catch (...) {
    // Out of memory: the list stays as it was.
  }
}
uint32_t CContainerOperations::nListNumberCount() noexcept {
  return static_cast<uint32_t>(Self().Info().numberList.size());
}
uint32_t CContainerOperations::nListNumber(uint32_t index) noexcept {
  const std::vector<uint32_t>& list = Self().Info().numberList;
  return index < list.size() ? list[index] : 0;
}
