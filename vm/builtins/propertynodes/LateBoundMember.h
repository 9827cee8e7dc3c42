#pragma once
// Late-bound members: the element that stands for a member of an object
// whose class lets its component resolve members by name at run time. The
// element keeps the member's name with its folded form and reads and
// writes the member through the component's accessor.
#include <cstdint>

#include "common/strings/CRefString.h"
#include "vm/variables/model/ElementExternal.h"
#include "vm/types/variablemodel/VariableObject.h"

enum : int32_t { kElementKindLateBound = 26 };
enum : uint32_t { kErrLateBoundWrite = 1149, kErrLateBoundRead = 1150 };
// The parameter of the two errors.
inline constexpr uint32_t kLateBoundErrorParameter = 1024;

// Statuses of the accessor's operations.
enum : uint32_t {
  kAccessorDone = 0,
  kAccessorFailed = 0x80000001,        // the error is already set
  kAccessorUseTypedValue = 0x80000002,  // this form is not supported
};

// A member's name and its folded form (case and accents folded), each in
// its own storage.
struct CMemberNameRecord {
  const char16_t* name = u"";
  const char16_t* folded = u"";
  CRefString nameStorage;
  CRefString foldedStorage;

  // Folds the name into the folded storage; 0 or the allocation error.
  int MakeFolded() noexcept;
};

// Copies the non-empty texts of the source (name, folded name) into the
// record's storages.
int InitMemberName(CMemberNameRecord* pRecord, const char16_t* pszName, const char16_t* pszFolded) noexcept;
// The text folded (flags 3) into the string; empty for a missing or empty
// text. 0 or the allocation error.
int nSetFoldedText(CRefString* pString, const char16_t* pszText) noexcept;

// Where the accessor reads into or writes from a stack entry.
struct SEntrySink {
  CExecContext* context;
  CStackEntry* entry;
};

// The request record of every accessor call: seven 32-bit words on the
// device.
struct SLateBoundRequest {
  const void* table = nullptr;
  uint32_t size = 28;
  CExecContext* context = nullptr;
  uint32_t reserved[4] = {0, 0, 0, 0};
};
static_assert(sizeof(void*) != 4 || sizeof(SLateBoundRequest) == 28);

// The accessor a component gives for resolving members by name; its
// operations keep their positions in the table.
class ILateBoundAccessor {
 public:
  virtual void AddRef() noexcept = 0;                               // 0
  virtual void Release() noexcept = 0;                              // 1
  virtual uint32_t nReserved2() noexcept { return 0; }              // 2-6
  virtual uint32_t nReserved3() noexcept { return 0; }
  virtual uint32_t nReserved4() noexcept { return 0; }
  virtual uint32_t nReserved5() noexcept { return 0; }
  virtual uint32_t nReserved6() noexcept { return 0; }
  virtual uint32_t nReadToEntry(const CMemberNameRecord& name, SEntrySink* sink, uint32_t zero,
                                SLateBoundRequest* request, CXError* error) noexcept = 0;  // 7
  virtual uint32_t nReadToTypedValue(const CMemberNameRecord& name, CTypedValue* value, uint32_t zero,
                                     SLateBoundRequest* request, CXError* error) noexcept = 0;  // 8
  virtual uint32_t nWriteFromEntry(const CMemberNameRecord& name, SEntrySink* sink, uint32_t zero,
                                   SLateBoundRequest* request, CXError* error) noexcept = 0;  // 9
  virtual uint32_t nWriteFromTypedValue(const CMemberNameRecord& name, CTypedValue* value, uint32_t zero,
                                        SLateBoundRequest* request, CXError* error) noexcept = 0;  // 10

 protected:
  ~ILateBoundAccessor() = default;
};

class CLateBoundMember final : public CVariableObject {
 public:
  // A new element (count 1) taking over the caller's reference on the
  // accessor and copying the name; null (the accessor released) when no
  // memory is left.
  static CLateBoundMember* pCreate(ILateBoundAccessor* pAccessor, const char16_t* pszName,
                                   const char16_t* pszFolded) noexcept;

  int32_t nGetKind() noexcept override { return kElementKindLateBound; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kAnyValue; }
  // Fills *pOut with the member's type and no parameters; answers the code.
  uint16_t nGetValueTypeRecord(CValueType* pOut, CExecContext* pContext) noexcept;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  // The element is its own clone.
  IVariable* pDuplicate() noexcept override;
  const char16_t* pszGetName() noexcept override { return m_name.name; }
  IElementExternal* pGetExternal(CExecContext* pContext) noexcept override { return m_external.pGet(this, pContext); }
  void DeleteThis(bool bFree) noexcept override;
  const CMemberNameRecord& Name() const noexcept { return m_name; }

 private:
  static constexpr uint16_t kAnyValue = 31;
  explicit CLateBoundMember(ILateBoundAccessor* pAccessor) noexcept : m_pAccessor(pAccessor) {}
  ~CLateBoundMember();

  CExternalSlot m_external;
  ILateBoundAccessor* m_pAccessor;
  CMemberNameRecord m_name;
};
