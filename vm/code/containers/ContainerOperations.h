#pragma once
// ILibraryContainer: the operation table of a library container as other
// libraries call it (the object pQueryProxy hands out for class ids 13 and
// 113). The slots are in the fixed order that callers bind to; each
// "Unavailable" slot answers 0. Operations that CLibraryContainer already
// has under the same name and signature are implemented by it directly;
// CContainerOperations implements the others over the container's methods.
#include <cstdint>

class CBinaryStream;
class CLibraryContainer;
class CXError;
class IElementVisitor;
class IXStream;
struct CLibraryElement;

class ILibraryContainer {
 public:
  virtual uint32_t nAnswer48() noexcept = 0;
  virtual uint32_t nAnswer4() noexcept = 0;
  virtual uint32_t Unavailable1() noexcept = 0;
  virtual ILibraryContainer* pSelf1() noexcept = 0;
  virtual ILibraryContainer* pSelf2() noexcept = 0;
  virtual ILibraryContainer* pSelf3() noexcept = 0;
  virtual void Destroy() noexcept = 0;
  virtual bool bOpenResource(const void* module, const char16_t* type, uint32_t identifier) noexcept = 0;
  virtual bool bOpen(const char16_t* path, uint64_t position) noexcept = 0;
  virtual void CloseAll() noexcept = 0;
  virtual void Reset() noexcept = 0;
  virtual CLibraryElement* pElementAt(uint32_t index) const noexcept = 0;
  virtual CLibraryElement* pFindElementByNameOrPath(const char16_t* name, const char16_t* path) noexcept = 0;
  virtual uint64_t nAuxiliaryPosition() const noexcept = 0;
  virtual const char16_t* pszElementName(const CLibraryElement* element) noexcept = 0;
  virtual const char16_t* pszElementPath(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t nElementKind(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t nFirstMainPartSize(const CLibraryElement* element) noexcept = 0;
  virtual uint64_t nFirstMainPartPosition(const CLibraryElement* element) noexcept = 0;
  virtual bool bReadMainPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language,
                             uint32_t* partLanguage) noexcept = 0;
  virtual uint32_t Unavailable2() noexcept = 0;
  virtual uint32_t Unavailable3() noexcept = 0;
  virtual uint32_t Unavailable4() noexcept = 0;
  virtual uint32_t Unavailable5() noexcept = 0;
  virtual uint32_t Unavailable6() noexcept = 0;
  virtual uint32_t nElementCount() const noexcept = 0;
  virtual CXError* pStreamError() noexcept = 0;
  virtual uint32_t Unavailable7() noexcept = 0;
  virtual uint32_t nMainPartSize(const CLibraryElement* element, uint32_t index) noexcept = 0;
  virtual uint64_t nMainPartPosition(const CLibraryElement* element, uint32_t index) noexcept = 0;
  virtual int32_t nMainPartForLanguage(const CLibraryElement* element, uint32_t language) noexcept = 0;
  virtual uint32_t nElementStorageKind(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t Unavailable8() noexcept = 0;
  virtual uint32_t Unavailable9() noexcept = 0;
  virtual bool bReadSecondPart(CLibraryElement* element, CBinaryStream& buffer, uint32_t language) noexcept = 0;
  virtual uint32_t nSecondPartSize(const CLibraryElement* element, uint32_t index) noexcept = 0;
  virtual uint64_t nSecondPartPosition(const CLibraryElement* element, uint32_t index) noexcept = 0;
  virtual int32_t nSecondPartForLanguage(const CLibraryElement* element, uint32_t language) noexcept = 0;
  virtual uint32_t Unavailable10() noexcept = 0;
  virtual bool bReadBlockA(CLibraryElement* element, CBinaryStream& buffer) noexcept = 0;
  virtual uint32_t nBlockASize(const CLibraryElement* element) noexcept = 0;
  virtual uint64_t nBlockAPosition(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t Unavailable11() noexcept = 0;
  virtual bool bReadBlockB(CLibraryElement* element, CBinaryStream& buffer) noexcept = 0;
  virtual uint32_t nBlockBSize(const CLibraryElement* element) noexcept = 0;
  virtual uint64_t nBlockBPosition(const CLibraryElement* element) noexcept = 0;
  virtual void SetFlag80(bool on) noexcept = 0;
  virtual bool bFlag80() noexcept = 0;
  virtual uint32_t Unavailable12() noexcept = 0;
  virtual void SetInfoText1(const char16_t* text) noexcept = 0;
  virtual void SetInfoText2(const char16_t* text) noexcept = 0;
  virtual void SetInfoText3(const char16_t* text) noexcept = 0;
  virtual void SetInfoText4(const char16_t* text) noexcept = 0;
  virtual void SetInfoText5(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText1() noexcept = 0;
  virtual const char16_t* pszInfoText2() noexcept = 0;
  virtual const char16_t* pszInfoText3() noexcept = 0;
  virtual const char16_t* pszVersionText() noexcept = 0;
  virtual const char16_t* pszInfoText5() noexcept = 0;
  virtual bool bClosesBetweenUses() noexcept = 0;
  virtual uint32_t nDirectoryMode() const noexcept = 0;
  virtual ILibraryContainer* pSelf4() noexcept = 0;
  virtual ILibraryContainer* pSelf5() noexcept = 0;
  virtual void SetInfoText6(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszOldestAcceptedVersion() noexcept = 0;
  virtual void SetInfoText7(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText7() noexcept = 0;
  virtual uint32_t nInfoNumberA() noexcept = 0;
  virtual void SetInfoNumberA(uint32_t value) noexcept = 0;
  virtual bool bCopyInfoData1(CBinaryStream& buffer) noexcept = 0;
  virtual void SetFlag100(bool on) noexcept = 0;
  virtual bool bFlag100() noexcept = 0;
  virtual void SetFlag200(bool on) noexcept = 0;
  virtual bool bFlag200() noexcept = 0;
  virtual void SetFlag400(bool on) noexcept = 0;
  virtual bool bFlag400() noexcept = 0;
  virtual uint32_t Unavailable13() noexcept = 0;
  virtual uint32_t nInfoNumberB() noexcept = 0;
  virtual uint32_t nInfoNumberC() noexcept = 0;
  virtual const char16_t* pszShortInfoText() noexcept = 0;
  virtual uint32_t nAnswer20a() noexcept = 0;
  virtual uint32_t nAnswer20b() noexcept = 0;
  virtual const char16_t* pszFixedVersionText() noexcept = 0;
  virtual void SetInfoNumberD(uint32_t value) noexcept = 0;
  virtual uint32_t nInfoNumberD() noexcept = 0;
  virtual void SetIdentity(const uint8_t identity[16]) noexcept = 0;
  virtual void SetFlag800(bool on) noexcept = 0;
  virtual void SetFlag10000(bool on) noexcept = 0;
  virtual void SetFlag2000(bool on) noexcept = 0;
  virtual void SetFlag4000() noexcept = 0;
  virtual bool bFlag4000() noexcept = 0;
  virtual void SetInfoNumberE(uint32_t value) noexcept = 0;
  virtual ILibraryContainer* pSelf6() noexcept = 0;
  virtual bool bOption0() noexcept = 0;
  virtual bool bOption1() noexcept = 0;
  virtual const char16_t* pszInfoText8() noexcept = 0;
  virtual ILibraryContainer* pSelf7() noexcept = 0;
  virtual CLibraryElement* pFindElementWithoutQualifier(const char16_t* name, const char16_t* path,
                                                        const char16_t* fileName, uint32_t kind,
                                                        bool skipHidden) noexcept = 0;
  virtual uint32_t Unavailable14() noexcept = 0;
  virtual bool bReadInfoData2(CBinaryStream& buffer) noexcept = 0;
  virtual void SetInfoText9(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText9() noexcept = 0;
  virtual void SetInfoText10(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText10() noexcept = 0;
  virtual void SetInfoText11(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText11() noexcept = 0;
  virtual uint32_t Unavailable15() noexcept = 0;
  virtual void SetFlag8000() noexcept = 0;
  virtual bool bFlag8000() noexcept = 0;
  virtual void SetFlag1000() noexcept = 0;
  virtual bool bFlag1000() noexcept = 0;
  virtual uint32_t Unavailable16() noexcept = 0;
  virtual uint32_t nElementNumber(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t Unavailable17() noexcept = 0;
  virtual uint32_t Unavailable18() noexcept = 0;
  virtual bool bReadBlockC(CLibraryElement* element, CBinaryStream& buffer) noexcept = 0;
  virtual bool bOpenEx(const char16_t* path, uint64_t position, uint32_t flags) noexcept = 0;
  virtual void SetInfoTexts12And13(const char16_t* text12, const char16_t* text13) noexcept = 0;
  virtual void SetInfoText14(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText14() noexcept = 0;
  virtual void SetFlags20000And40000(uint32_t clear40000) noexcept = 0;
  virtual bool bFlag40000Clear() noexcept = 0;
  virtual uint32_t Unavailable19() noexcept = 0;
  virtual void SetInfoNumberH(uint32_t value) noexcept = 0;
  virtual uint32_t Unavailable20() noexcept = 0;
  virtual uint32_t Unavailable21() noexcept = 0;
  // The element walk (ElementWalk.h): 0 done, 2 aborted by the visitor.
  virtual uint32_t nWalkElements(IElementVisitor* visitor) noexcept = 0;
  virtual bool bFlag200000() noexcept = 0;
  virtual void SetFlag200000(bool on) noexcept = 0;
  virtual void AddListNumber(uint32_t value) noexcept = 0;
  virtual uint32_t nListNumberCount() noexcept = 0;
  virtual uint32_t nListNumber(uint32_t index) noexcept = 0;
  virtual uint32_t Unavailable22() noexcept = 0;
  virtual ILibraryContainer* pSelf8() noexcept = 0;
  virtual int32_t nCompanionStatus() noexcept = 0;
  virtual bool bOpenStandard(const char16_t* path) noexcept = 0;
  virtual void SetFlag800000() noexcept = 0;
  virtual uint32_t Unavailable23() noexcept = 0;
  virtual uint32_t Unavailable24() noexcept = 0;
  virtual uint32_t Unavailable25() noexcept = 0;
  virtual uint32_t Unavailable26() noexcept = 0;
  virtual void SetFlag1000000() noexcept = 0;
  virtual bool bFlag1000000() noexcept = 0;
  virtual const uint8_t* pIdentity() noexcept = 0;
  virtual CLibraryElement* pFindElement(const char16_t* name, const char16_t* path, const char16_t* fileName,
                                        const char16_t* qualifier, uint32_t kind, bool skipHidden) noexcept = 0;
  virtual void SetFlag2000000() noexcept = 0;
  virtual bool bFlag2000000() noexcept = 0;
  virtual void SetFlag4000000() noexcept = 0;
  virtual bool bFlag4000000Clear() noexcept = 0;
  virtual void SetInfoText15(const char16_t* text) noexcept = 0;
  virtual const char16_t* pszInfoText15() noexcept = 0;
  virtual uint64_t nMainPartsTotal(const CLibraryElement* element) noexcept = 0;
  virtual uint64_t nSecondPartsTotal(const CLibraryElement* element) noexcept = 0;
  virtual void SetInfoNumberI(uint32_t value) noexcept = 0;
  virtual bool bOpenOnStream(IXStream* stream) noexcept = 0;
  virtual ILibraryContainer* pSelf9() noexcept = 0;
  virtual void SetStringMode(uint32_t characterMode, uint32_t attributeWord) noexcept = 0;
  virtual uint32_t Unavailable27() noexcept = 0;
  virtual uint32_t Unavailable28() noexcept = 0;
  virtual uint32_t Unavailable29() noexcept = 0;
  virtual uint32_t nSecondPartCount(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t nExtraNumber1(const CLibraryElement* element) noexcept = 0;
  virtual const char16_t* pszExtraText1(const CLibraryElement* element) noexcept = 0;
  virtual uint32_t nExtraNumber2(const CLibraryElement* element) noexcept = 0;
  virtual const char16_t* pszExtraText2(const CLibraryElement* element) noexcept = 0;
  virtual ILibraryContainer* pSelf10() noexcept = 0;
  virtual ILibraryContainer* pSelf11() noexcept = 0;
  virtual ILibraryContainer* pSelf12() noexcept = 0;
  virtual bool bFlag100000Again() noexcept = 0;
  virtual bool bFlag100000() noexcept = 0;
  virtual uint32_t nInfoNumberH() noexcept = 0;

 protected:
  ~ILibraryContainer() = default;  // destroyed through Destroy
};

// The operations of the table that CLibraryContainer does not carry under
// the same name; CLibraryContainer derives from this class.
class CContainerOperations : public ILibraryContainer {
 public:
  uint32_t nAnswer48() noexcept override;
  uint32_t nAnswer4() noexcept override;
  uint32_t Unavailable1() noexcept override;
  ILibraryContainer* pSelf1() noexcept override;
  ILibraryContainer* pSelf2() noexcept override;
  ILibraryContainer* pSelf3() noexcept override;
  void Destroy() noexcept override;
  const char16_t* pszElementName(const CLibraryElement* element) noexcept override;
  const char16_t* pszElementPath(const CLibraryElement* element) noexcept override;
  uint32_t nElementKind(const CLibraryElement* element) noexcept override;
  uint32_t nFirstMainPartSize(const CLibraryElement* element) noexcept override;
  uint64_t nFirstMainPartPosition(const CLibraryElement* element) noexcept override;
  uint32_t Unavailable2() noexcept override;
  uint32_t Unavailable3() noexcept override;
  uint32_t Unavailable4() noexcept override;
  uint32_t Unavailable5() noexcept override;
  uint32_t Unavailable6() noexcept override;
  CXError* pStreamError() noexcept override;
  uint32_t Unavailable7() noexcept override;
  uint32_t nMainPartSize(const CLibraryElement* element, uint32_t index) noexcept override;
  uint64_t nMainPartPosition(const CLibraryElement* element, uint32_t index) noexcept override;
  int32_t nMainPartForLanguage(const CLibraryElement* element, uint32_t language) noexcept override;
  uint32_t nElementStorageKind(const CLibraryElement* element) noexcept override;
  uint32_t Unavailable8() noexcept override;
  uint32_t Unavailable9() noexcept override;
  uint32_t nSecondPartSize(const CLibraryElement* element, uint32_t index) noexcept override;
  uint64_t nSecondPartPosition(const CLibraryElement* element, uint32_t index) noexcept override;
  int32_t nSecondPartForLanguage(const CLibraryElement* element, uint32_t language) noexcept override;
  uint32_t Unavailable10() noexcept override;
  uint32_t nBlockASize(const CLibraryElement* element) noexcept override;
  uint64_t nBlockAPosition(const CLibraryElement* element) noexcept override;
  uint32_t Unavailable11() noexcept override;
  uint32_t nBlockBSize(const CLibraryElement* element) noexcept override;
  uint64_t nBlockBPosition(const CLibraryElement* element) noexcept override;
  void SetFlag80(bool on) noexcept override;
  bool bFlag80() noexcept override;
  uint32_t Unavailable12() noexcept override;
  void SetInfoText1(const char16_t* text) noexcept override;
  void SetInfoText2(const char16_t* text) noexcept override;
  void SetInfoText3(const char16_t* text) noexcept override;
  void SetInfoText4(const char16_t* text) noexcept override;
  void SetInfoText5(const char16_t* text) noexcept override;
  const char16_t* pszInfoText1() noexcept override;
  const char16_t* pszInfoText2() noexcept override;
  const char16_t* pszInfoText3() noexcept override;
  const char16_t* pszVersionText() noexcept override;
  const char16_t* pszInfoText5() noexcept override;
  bool bClosesBetweenUses() noexcept override;
  ILibraryContainer* pSelf4() noexcept override;
  ILibraryContainer* pSelf5() noexcept override;
  void SetInfoText6(const char16_t* text) noexcept override;
  const char16_t* pszOldestAcceptedVersion() noexcept override;
  void SetInfoText7(const char16_t* text) noexcept override;
  const char16_t* pszInfoText7() noexcept override;
  uint32_t nInfoNumberA() noexcept override;
  void SetInfoNumberA(uint32_t value) noexcept override;
  bool bCopyInfoData1(CBinaryStream& buffer) noexcept override;
  void SetFlag100(bool on) noexcept override;
  bool bFlag100() noexcept override;
  void SetFlag200(bool on) noexcept override;
  bool bFlag200() noexcept override;
  void SetFlag400(bool on) noexcept override;
  bool bFlag400() noexcept override;
  uint32_t Unavailable13() noexcept override;
  uint32_t nInfoNumberB() noexcept override;
  uint32_t nInfoNumberC() noexcept override;
  const char16_t* pszShortInfoText() noexcept override;
  uint32_t nAnswer20a() noexcept override;
  uint32_t nAnswer20b() noexcept override;
  const char16_t* pszFixedVersionText() noexcept override;
  void SetInfoNumberD(uint32_t value) noexcept override;
  uint32_t nInfoNumberD() noexcept override;
  void SetIdentity(const uint8_t identity[16]) noexcept override;
  void SetFlag800(bool on) noexcept override;
  void SetFlag10000(bool on) noexcept override;
  void SetFlag2000(bool on) noexcept override;
  void SetFlag4000() noexcept override;
  bool bFlag4000() noexcept override;
  void SetInfoNumberE(uint32_t value) noexcept override;
  ILibraryContainer* pSelf6() noexcept override;
  bool bOption0() noexcept override;
  bool bOption1() noexcept override;
  const char16_t* pszInfoText8() noexcept override;
  ILibraryContainer* pSelf7() noexcept override;
  CLibraryElement* pFindElementWithoutQualifier(const char16_t* name, const char16_t* path,
                                                const char16_t* fileName, uint32_t kind,
                                                bool skipHidden) noexcept override;
  uint32_t Unavailable14() noexcept override;
  void SetInfoText9(const char16_t* text) noexcept override;
  const char16_t* pszInfoText9() noexcept override;
  void SetInfoText10(const char16_t* text) noexcept override;
  const char16_t* pszInfoText10() noexcept override;
  void SetInfoText11(const char16_t* text) noexcept override;
  const char16_t* pszInfoText11() noexcept override;
  uint32_t Unavailable15() noexcept override;
  void SetFlag8000() noexcept override;
  bool bFlag8000() noexcept override;
  void SetFlag1000() noexcept override;
  bool bFlag1000() noexcept override;
  uint32_t Unavailable16() noexcept override;
  uint32_t nElementNumber(const CLibraryElement* element) noexcept override;
  uint32_t Unavailable17() noexcept override;
  uint32_t Unavailable18() noexcept override;
  void SetInfoTexts12And13(const char16_t* text12, const char16_t* text13) noexcept override;
  void SetInfoText14(const char16_t* text) noexcept override;
  const char16_t* pszInfoText14() noexcept override;
  void SetFlags20000And40000(uint32_t clear40000) noexcept override;
  bool bFlag40000Clear() noexcept override;
  uint32_t Unavailable19() noexcept override;
  void SetInfoNumberH(uint32_t value) noexcept override;
  uint32_t Unavailable20() noexcept override;
  uint32_t Unavailable21() noexcept override;
  uint32_t nWalkElements(IElementVisitor* visitor) noexcept override;
  bool bFlag200000() noexcept override;
  void SetFlag200000(bool on) noexcept override;
  void AddListNumber(uint32_t value) noexcept override;
  uint32_t nListNumberCount() noexcept override;
  uint32_t nListNumber(uint32_t index) noexcept override;
  uint32_t Unavailable22() noexcept override;
  ILibraryContainer* pSelf8() noexcept override;
  void SetFlag800000() noexcept override;
  uint32_t Unavailable23() noexcept override;
  uint32_t Unavailable24() noexcept override;
  uint32_t Unavailable25() noexcept override;
  uint32_t Unavailable26() noexcept override;
  void SetFlag1000000() noexcept override;
  bool bFlag1000000() noexcept override;
  const uint8_t* pIdentity() noexcept override;
  void SetFlag2000000() noexcept override;
  bool bFlag2000000() noexcept override;
  void SetFlag4000000() noexcept override;
  bool bFlag4000000Clear() noexcept override;
  void SetInfoText15(const char16_t* text) noexcept override;
  const char16_t* pszInfoText15() noexcept override;
  uint64_t nMainPartsTotal(const CLibraryElement* element) noexcept override;
  uint64_t nSecondPartsTotal(const CLibraryElement* element) noexcept override;
  void SetInfoNumberI(uint32_t value) noexcept override;
  ILibraryContainer* pSelf9() noexcept override;
  void SetStringMode(uint32_t characterMode, uint32_t attributeWord) noexcept override;
  uint32_t Unavailable27() noexcept override;
  uint32_t Unavailable28() noexcept override;
  uint32_t Unavailable29() noexcept override;
  uint32_t nSecondPartCount(const CLibraryElement* element) noexcept override;
  uint32_t nExtraNumber1(const CLibraryElement* element) noexcept override;
  const char16_t* pszExtraText1(const CLibraryElement* element) noexcept override;
  uint32_t nExtraNumber2(const CLibraryElement* element) noexcept override;
  const char16_t* pszExtraText2(const CLibraryElement* element) noexcept override;
  ILibraryContainer* pSelf10() noexcept override;
  ILibraryContainer* pSelf11() noexcept override;
  ILibraryContainer* pSelf12() noexcept override;
  bool bFlag100000Again() noexcept override;
  bool bFlag100000() noexcept override;
  uint32_t nInfoNumberH() noexcept override;

 protected:
  CContainerOperations() noexcept = default;
  ~CContainerOperations() = default;

 private:
  CLibraryContainer& Self() noexcept;
};

// The class ids under which the virtual machine's object query hands out a
// new empty container through this table.
enum : uint32_t {
  kProxyLibraryContainer = 13,
  kProxyLibraryContainerToo = 113,
};
// A new empty container for those ids (the caller ends it with Destroy);
// null for any other id or when out of memory.
ILibraryContainer* pQueryContainerProxy(uint32_t classId) noexcept;
