#pragma once
// Element link objects: they tie properties of one element (the own side)
// to properties of other elements (the partners), so that values are copied
// from the partners to the own side (pull) or back (push), for every link or
// through the main link. The links are described by a text of element paths
// (own path, tab, partner path, one link a line) and resolved against the
// application's elements on first use. A component sees the IElementLink
// interface; its operations keep their positions in the table.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "vm/code/paths/LinkDescriptions.h"

class CExecContext;
class CTypedValue;
class CXError;
class IElementExternal;
class IElementLink;
class ILanguageTarget;
class IPathNode;
class IVariable;

enum : uint32_t {
  kErrLinkDescriptions = 3401,  // the descriptions could not be read for the name (and prefix)
  kErrLinkPartnerNotFound = 3402,
};

// Flags of one side of a link.
enum : uint32_t { kLinkMain = 1, kLinkReadable = 2, kLinkWritable = 4 };

// Option bit of the transfers: the value read is handed on as it is, not
// dereferenced.
constexpr uint32_t kLinkKeepReferences = 0x1;

// The object a link object is made for: it yields the own element of a
// bound link object and is told when the link object is made and when it
// goes.
class IElementLinkSource {
 public:
  // The own element, with a reference for the caller; null when none.
  virtual IVariable* pGetLinkElement() noexcept = 0;
  virtual void LinkObjectMade(IElementLink* pLink) noexcept = 0;
  virtual void LinkObjectGone(IElementLink* pLink) noexcept = 0;

 protected:
  ~IElementLinkSource() = default;
};

// The partner element a description names, found from the own element's
// context (one reference for the caller), null when none.
// Installed at library start; answers the finder it replaces.
using PFN_LinkPartnerFinder = IVariable* (*)(CExecContext* pContext, const CLinkDescription& description) noexcept;
PFN_LinkPartnerFinder SetLinkPartnerFinder(PFN_LinkPartnerFinder pfnFind) noexcept;
// The path of the element a description's partner side names: its names
// but the last (the property); a path of one name is the element alone.
// False when memory runs out.
bool bLinkPartnerPath(const CLinkDescription& description, std::u16string* pOut) noexcept;

// A bound link object (count 1) whose own element the source yields, or a
// bare one (slots 0-10) for an object that only takes part as a partner.
IElementLink* pNewBoundElementLink(IElementLinkSource* pSource) noexcept;
IElementLink* pNewBareElementLink(IElementLinkSource* pSource) noexcept;

// Elements are handed in as external element interfaces, as a control (its
// gate node is taken) or as an object (its own-property node is taken).
// Every transfer answers true or false and reports in the error object.
class IElementLink {
 public:
  virtual int32_t AddRef() noexcept = 0;                                                        // 0
  virtual int32_t Release() noexcept = 0;                                                       // 1
  virtual int32_t nQuery2() noexcept { return 0; }                                              // 2
  virtual int32_t nQuery3() noexcept { return 1; }                                              // 3
  virtual void Reserved4() noexcept {}                                                          // 4
  virtual void Reserved5() noexcept {}                                                          // 5
  virtual int32_t nQuery6() noexcept = 0;                                                       // 6
  // 7: *pnSingle 1 when the one link resolved is the main link.
  virtual bool bBind(const char16_t* pszName, int32_t* pnSingle, CXError* pError) noexcept = 0;
  virtual bool bBindWithPartner(IElementExternal* pPartner, const char16_t* pszPrefix, const char16_t* pszName,
                                int32_t* pnSingle, CXError* pError) noexcept = 0;              // 8
  // 9: a bound object drops its links and answers null; a bare one answers
  // the object it was made for.
  virtual void* Unbind() noexcept = 0;
  // 10: a bound object pulls every link; a bare one drops its links.
  virtual bool bPullAll(uint32_t nOptions, CXError* pError) noexcept = 0;
  virtual bool bPull(IElementExternal* pPartner, IElementExternal* pOwn, uint32_t nOptions,
                     CXError* pError) noexcept = 0;                                            // 11
  virtual bool bPullToControl(IElementExternal* pPartner, ILanguageTarget* pControl, uint32_t nOptions,
                              CXError* pError) noexcept = 0;                                   // 12
  virtual int32_t nQuery13() noexcept { return 0; }                                             // 13
  virtual bool bPullToObject(IElementExternal* pPartner, ILanguageTarget* pObject, uint32_t nOptions,
                             CXError* pError) noexcept = 0;                                    // 14
  virtual bool bReadMain(CTypedValue* pOut, uint32_t nOptions, CXError* pError) noexcept = 0;  // 15
  virtual bool bReadMainFrom(IElementExternal* pPartner, CTypedValue* pOut, uint32_t nOptions,
                             CXError* pError) noexcept = 0;                                    // 16
  virtual bool bPushAll(uint32_t nOptions, CXError* pError) noexcept = 0;                      // 17
  virtual bool bPush(IElementExternal* pPartner, IElementExternal* pOwn, uint32_t nOptions,
                     CXError* pError) noexcept = 0;                                            // 18
  virtual bool bPushFromControl(IElementExternal* pPartner, ILanguageTarget* pControl, uint32_t nOptions,
                                CXError* pError) noexcept = 0;                                 // 19
  virtual int32_t nQuery20() noexcept { return 0; }                                             // 20
  virtual bool bPushFromObject(IElementExternal* pPartner, ILanguageTarget* pObject, uint32_t nOptions,
                               CXError* pError) noexcept = 0;                                  // 21
  virtual bool bWriteMain(const CTypedValue& value, uint32_t nOptions, CXError* pError) noexcept = 0;  // 22
  virtual bool bWriteMainTo(IElementExternal* pPartner, const CTypedValue& value, uint32_t nOptions,
                            CXError* pError) noexcept = 0;                                     // 23
  virtual int32_t nQuery24() noexcept { return 0; }                                             // 24
  // 25, 26, 28: the element is taken and released; 0.
  virtual int32_t nTakeElement(IElementExternal* pElement) noexcept = 0;                       // 25
  virtual int32_t nTakeControl(ILanguageTarget* pControl) noexcept = 0;                        // 26
  virtual int32_t nQuery27() noexcept { return 0; }                                             // 27
  virtual int32_t nTakeObject(ILanguageTarget* pObject) noexcept = 0;                          // 28
  // 29-38: the partner's property at the index (-1: none).
  virtual bool bPullAt(int32_t nIndex, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept = 0;  // 29
  virtual bool bPullAtToControl(int32_t nIndex, ILanguageTarget* pControl, uint32_t nOptions,
                                CXError* pError) noexcept = 0;                                 // 30
  virtual int32_t nQuery31() noexcept { return 0; }                                             // 31
  virtual bool bPullAtToObject(int32_t nIndex, ILanguageTarget* pObject, uint32_t nOptions,
                               CXError* pError) noexcept = 0;                                  // 32
  virtual bool bReadMainAt(int32_t nIndex, CTypedValue* pOut, uint32_t nOptions, CXError* pError) noexcept = 0;  // 33
  virtual bool bPushAt(int32_t nIndex, IElementExternal* pOwn, uint32_t nOptions, CXError* pError) noexcept = 0;  // 34
  virtual bool bPushAtFromControl(int32_t nIndex, ILanguageTarget* pControl, uint32_t nOptions,
                                  CXError* pError) noexcept = 0;                               // 35
  virtual int32_t nQuery36() noexcept { return 0; }                                             // 36
  virtual bool bPushAtFromObject(int32_t nIndex, ILanguageTarget* pObject, uint32_t nOptions,
                                 CXError* pError) noexcept = 0;                                // 37
  virtual bool bWriteMainAt(int32_t nIndex, const CTypedValue& value, uint32_t nOptions,
                            CXError* pError) noexcept = 0;                                     // 38
  // 39: the path rebased from the prefix onto the replacement.
  virtual void RebasePath(CRefString* pOut, const char16_t* pszPath, const char16_t* pszPrefix,
                          const char16_t* pszReplacement) noexcept = 0;
  virtual bool bAnyPartnerReadable() noexcept = 0;                                              // 40
  virtual bool bAnyPartnerWritable() noexcept = 0;                                              // 41

 protected:
  virtual ~IElementLink() = default;
};
