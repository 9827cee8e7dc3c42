#pragma once
// CObjectSlot: the 12 bytes inside instance data, structure data or a
// variable that hold an object of a class: the instance, the member-table
// node of the slot's declared class inside that instance's tree, and the slot
// flags. The bytes carry no alignment, so they are read and written with
// memcpy through this view.
#include <cstdint>

class CAttributeList;
class CClassDescription;
class CExecContext;
class CInstance;
class IInstanceHolder;
class CMemberTable;
class CXError;

// Bits of the slot flags.
enum : uint32_t {
  kSlotWeak = 0x1,         // only the storage count is held
  kSlotFixed = 0x2,        // the slot can only be emptied
  kSlotComposition = 0x4,
  kSlotAssociation = 0x8,
};

class CObjectSlot {
 public:
  static constexpr uint32_t kSize = 12;

  explicit CObjectSlot(void* pBytes) noexcept : m_pBytes(static_cast<uint8_t*>(pBytes)) {}

  CInstance* pInstance() const noexcept;
  CMemberTable* pNode() const noexcept;
  uint32_t nFlags() const noexcept;
  void SetFlags(uint32_t nFlags) noexcept;

  // Stores the instance (counted as the flags say) and its node after
  // releasing the old instance; no class check.
  bool bAssignUnchecked(CInstance* pInstance, CMemberTable* pNode, CExecContext* pContext,
                        IInstanceHolder* pHolder = nullptr) noexcept;

  // Creates an instance of the class into the slot (the old one released):
  // slot flags from the fixed-slot option and the attributes (fixed,
  // composition, association), the constructor run when asked, the
  // composition or association registered with the holder. False on any
  // failure, the slot then empty.
  bool bNew(CClassDescription* pDescription, bool bCallConstructor, const char16_t* pszName,
            const CAttributeList* pAttributes, IInstanceHolder* pHolder, CExecContext* pContext,
            CXError* pError) noexcept;

  // Stores an instance seen as the declared class (null: any class, seen
  // through its own root). The node is searched in pSourceTable first, then
  // in the instance's own tree. A null or destroyed instance empties the
  // slot. An instance of an unrelated class is refused with error 2406 and
  // the slot keeps its old content; a fixed slot refuses any instance with
  // error 2426 and, given none, destroys its old object at once.
  // A composition or association slot then registers with the holder.
  bool bAssign(const CClassDescription* pDeclared, CMemberTable* pSourceTable, CInstance* pInstance,
               CExecContext* pContext, CXError* pError, IInstanceHolder* pHolder = nullptr) noexcept;

 private:
  void Store(CInstance* pInstance, CMemberTable* pNode) noexcept;
  bool bRegister(CInstance* pInstance, IInstanceHolder* pHolder, CXError* pError) noexcept;
  void TakeCount(CInstance* pInstance) const noexcept;

  uint8_t* m_pBytes;
};

class CValueType;

// Whether stored values of the type are object slots (37, 4133, 16421).
bool bIsObjectSlotType(const CValueType& type) noexcept;

// Slot flags of a declared object variable or member: weak (attribute 6),
// composition (32), association (33).
uint32_t nDeclaredSlotFlags(const CAttributeList* pAttributes) noexcept;

// An empty slot with the flags.
void InitObjectSlot(void* pStorage, uint32_t nFlags) noexcept;
// Releases the slot's instance with the slot's flags (the holder gives the
// owner a composition slot is removed from) and clears the slot.
void ReleaseObjectSlot(void* pStorage, IInstanceHolder* pHolder, CExecContext* pContext) noexcept;
// The same for a slot that stays in use: it keeps its flags. Answers the
// release's result (0 when the instance's destructor failed).
int32_t nEmptyObjectSlot(void* pStorage, IInstanceHolder* pHolder, CExecContext* pContext) noexcept;

// The virtual machine's option that makes slots filled by CObjectSlot::bNew
// start as fixed.
void SetNewObjectSlotsFixed(bool bFixed) noexcept;
bool bNewObjectSlotsFixed() noexcept;
