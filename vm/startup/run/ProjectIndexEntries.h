#pragma once
// The entries of the project index: one per project, library project or
// container the machine opened. Start, end and dump of the application
// call their operations in turn; most pass a step on to the entry's module.
#include <cstddef>
#include <cstdint>
#include <string>

class CBinaryStream;
class CProjectIndexEntry;
class CXError;
class ICachedObject;
struct CElementRequest;

enum : int32_t {
  kEntryProject = 201,
  kEntryLibraryProject = 202,
  kEntryContainer = 203,
  kEntryComponentProject = 301,
  kEntryCodeHolder = 302,
};
// Requests whose element name is qualified by the entry's name.
constexpr uint32_t kRequestQualifiedName = 0x10000000;

// A request run on a module.
struct SEntryRequest {
  uint32_t nFlags = 0;
  std::u16string elementName;
};

// A listener list an entry hands callbacks to, with their two arguments.
using EntryCallback = void (*)(void* pFirst, void* pSecond);
class IEntryListeners {
 public:
  virtual void Pass(EntryCallback callback, void* pFirst, void* pSecond) noexcept = 0;

 protected:
  ~IEntryListeners() = default;
};

// The owning module's side: the record of one project or library.
class IIndexModule {
 public:
  virtual bool bMarkedWithCode() noexcept = 0;
  // The code of an event from the module's code holder (empty: none).
  virtual std::u16string EventCode(uint32_t nEvent) noexcept = 0;
  virtual bool bStartCode(bool bHasCode, uint32_t nEvent, int32_t nMode, CXError* pError) noexcept = 0;
  // One of the entry steps the module runs for its entries.
  virtual bool bEntryStep(int32_t nStep, CXError* pError) noexcept = 0;
  virtual bool bRunRequest(SEntryRequest& request, CXError* pError) noexcept = 0;
  virtual uint64_t nIdentity() noexcept = 0;
  virtual bool WriteOwnRecord(CBinaryStream& stream) noexcept = 0;
  // The start and end steps of the module: its first start step, its
  // closing pass, the closing of its code modules in order (the first
  // failure sets the error and fails) and, for a library project, its end
  // step.
  virtual bool bFirstStartStep(CXError* pError) noexcept = 0;
  virtual bool bClosingPass(CXError* pError) noexcept = 0;
  virtual bool bCloseCodeModules(CXError* pError) noexcept = 0;
  virtual bool bEndStep(CXError* pError) noexcept = 0;
  // The entries of what the module opened, in the order they were opened.
  virtual size_t nSubEntryCount() noexcept = 0;
  virtual CProjectIndexEntry* pSubEntry(size_t nIndex) noexcept = 0;
  // The module's numbered objects (null: none at that number).
  virtual ICachedObject* pObject(uint32_t nNumber) noexcept = 0;
  // The module's element requests, answering as its element lookup does
  // (kLookupFound, kLookupNotHere, kLookupFailed): the element loaded by
  // its name, or searched by its qualified name.
  virtual int32_t nLoadElement(CElementRequest& request, CXError* pError) noexcept = 0;
  virtual int32_t nSearchElement(CElementRequest& request, CXError* pError) noexcept = 0;

 protected:
  ~IIndexModule() = default;
};

// The mode the start of an entry's event code runs in.
constexpr int32_t kEventStartMode = 2;

class CProjectIndexEntry {
 public:
  CProjectIndexEntry(int32_t nKind, std::u16string name, std::u16string secondText, IIndexModule* pModule) noexcept
      : m_nKind(nKind), m_name(std::move(name)), m_secondText(std::move(secondText)), m_pModule(pModule) {}

  int32_t nKind() const noexcept { return m_nKind; }
  const std::u16string& Name() const noexcept { return m_name; }
  bool bDone() const noexcept { return m_bDone; }
  bool bInitialised() const noexcept { return m_bInitialised; }
  // Kind 301: its second name and date and time.
  void SetComponentDetails(std::u16string secondName, const uint32_t dateTime[4]) noexcept;

  // Kind 201: runs the start of the event's code once.
  bool bInitialiseOnce(uint32_t nEvent, CXError* pError) noexcept;
  void MarkDone() noexcept { m_bDone = true; }
  // Kind 201: the module's first start step.
  bool bFirstStartStep(CXError* pError) noexcept;
  // Kind 201: the module's closing pass, the closing of its code modules,
  // then its sub-entries asked to end, the last first (the first refusal
  // refuses). Kind 301: the module's end step. Other kinds: nothing.
  bool bEndStep(CXError* pError) noexcept;
  // Kinds 201 and 202: an entry step of the module; nothing once done.
  bool bEntryStep(int32_t nStep, CXError* pError) noexcept;
  // Kinds 201 and 301: whether there is code for the event.
  bool bHasCodeFor(uint32_t nEvent) noexcept;
  // Kinds 301 and 302: runs the request, its element name qualified by the
  // entry's name for the call when the request asks for it.
  bool bRunQualifiedRequest(SEntryRequest& request, CXError* pError) noexcept;
  // Kinds 201 and 202: the callback and its arguments handed to the
  // entry's listener list; false when it has none.
  void SetListeners(IEntryListeners* pListeners) noexcept { m_pListeners = pListeners; }
  bool bPassToListeners(EntryCallback callback, void* pFirst, void* pSecond) noexcept;
  // Kinds 201 and 301: the module's object number 1 (null for the others).
  ICachedObject* pObjectOne() noexcept;
  // Kinds 301 and 302: whether the module is the running project's one
  // (the module of the context's project: the same identity).
  bool bBelongsToRunningProject(IIndexModule* pContextModule) noexcept;
  // Kinds 301 and 302: an element request through the module, loaded by
  // its name or searched by its qualified name; the other kinds do not
  // hold the element (kLookupNotHere).
  enum class ElementRequestKind { Load, Search };
  int32_t nElementRequest(ElementRequestKind kind, CElementRequest& request, CXError* pError) noexcept;
  bool WriteDumpRecord(CBinaryStream& stream) const noexcept;

 private:
  bool WriteNameBlock(CBinaryStream& stream) const noexcept;
  bool WriteIdentityBlock(CBinaryStream& stream) const noexcept;

  int32_t m_nKind;
  std::u16string m_name;
  std::u16string m_secondText;
  IIndexModule* m_pModule;
  IEntryListeners* m_pListeners = nullptr;
  bool m_bDone = false;
  bool m_bInitialised = false;
  std::u16string m_secondName;
  uint32_t m_dateTime[4] = {0, 0, 0, 0};
};
