#pragma once
// Procedure lists of the events of windows and fields. A field that has
// event lists has one owner record holding them; an event's list starts
// with the event's compiled code, and adding or removing procedures tells
// the field so that it hooks or unhooks the event. Language code reaches a
// list through an event procedure list variable (value kind 37): the list
// itself, or its before (property 36) or after (property 37) list.
#include <cstdint>
#include <vector>

#include "vm/variables/procedures/ProcedureList.h"
#include "vm/types/variablemodel/VariableObject.h"

class CEventOwner;

constexpr int32_t kVariableKindEventList = 37;
constexpr uint32_t kErrUnknownEvent = 1018;
// Event numbers of the form 65536 + message are routed window messages.
constexpr int32_t kEventMessageBase = 65536;

// What the event lists need of a field object of the control library.
class IEventField {
 public:
  // The owner record registered with the field (none at first), and the
  // registration of a new one.
  virtual CEventOwner* pGetEventOwner() noexcept = 0;
  virtual void RegisterEventOwner(CEventOwner* pOwner) noexcept = 0;
  // The field's event code of a language event number.
  virtual int32_t nMapEvent(int32_t nEvent) noexcept = 0;
  virtual bool bHasEvent(int32_t nEvent) noexcept = 0;
  // Asks the field's message hook to route a window message to its list.
  virtual bool bRouteMessage(int32_t nMessage) noexcept = 0;
  // The field's compiled code for an event (looked up by the field's
  // identifier in the project's loaded code), null when it has none.
  virtual SProcedureRef* pEventCode(int32_t nEvent) noexcept = 0;
  // The change notice: the procedures of an event's list changed.
  virtual void EventListChanged(int32_t nEvent) noexcept = 0;

 protected:
  ~IEventField() = default;
};

class CEventProcedureList final : public CProcedureList {
 public:
  // A new empty list of an event, linked to its owner (which holds one
  // reference); null when no memory is left.
  static CEventProcedureList* pCreate(CEventOwner* pOwner, int32_t nEvent) noexcept;

  bool bAdd(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override;
  bool bRemove(const CStackEntry& value, CExecContext* pContext, CXError* pError) noexcept override;
  int32_t nEvent() const noexcept { return m_nEvent; }
  CEventOwner* pOwner() const noexcept { return m_pOwner; }

 private:
  friend class CEventOwner;
  CEventProcedureList(CEventOwner* pOwner, int32_t nEvent) noexcept : m_pOwner(pOwner), m_nEvent(nEvent) {}
  ~CEventProcedureList() override;
  void Notify() noexcept;

  CEventOwner* m_pOwner;
  int32_t m_nEvent;
};

// The owner record of one field's event lists.
class CEventOwner {
 public:
  // Made and registered with the field; null when no memory is left.
  static CEventOwner* pCreate(IEventField* pField) noexcept;
  // Unlinks and releases its lists; lists still referenced elsewhere live
  // on without an owner.
  ~CEventOwner();
  CEventOwner(const CEventOwner&) = delete;
  CEventOwner& operator=(const CEventOwner&) = delete;

  CEventProcedureList* pFindList(int32_t nEvent) const noexcept;
  const std::vector<CEventProcedureList*>& Lists() const noexcept { return m_lists; }
  IEventField* pField() const noexcept { return m_pField; }

 private:
  friend class CEventProcedureList;
  explicit CEventOwner(IEventField* pField) noexcept : m_pField(pField) {}
  bool bLink(CEventProcedureList* pList) noexcept;
  void Unlink(CEventProcedureList* pList) noexcept;

  IEventField* m_pField;
  std::vector<CEventProcedureList*> m_lists;
};

// The list of a field's event, made on first use (with the owner record).
CEventProcedureList* pFindEventList(IEventField* pField, int32_t nEvent) noexcept;
// Copies every event list of the source owner to the target owner, in order.
bool CopyEventLists(CEventOwner* pTarget, const CEventOwner& source) noexcept;

// The variable through which language code reaches an event's lists.
class CEventListVariable final : public CVariableObject {
 public:
  // nProperty: -1 the list itself, 36 its before list, 37 its after list.
  // Holds a new reference to the list; null when no memory is left.
  static CEventListVariable* pCreate(CEventProcedureList* pList, int32_t nProperty) noexcept;

  int32_t nGetKind() noexcept override { return kVariableKindEventList; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return kCodeProcedureValue; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override;
  // Flag kReadReference: the list itself, else a copy.
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept override;
  bool bAddAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  bool bSubtractAssign(const CStackEntry& operand, CExecContext* pContext, CXError* pError) noexcept override;
  void DeleteThis(bool bFree) noexcept override;

  static constexpr uint32_t kReadReference = 0x2;

 private:
  CEventListVariable(CEventProcedureList* pList, int32_t nProperty) noexcept;
  ~CEventListVariable();
  // The list the property number designates (made when missing); null for
  // other property numbers.
  CProcedureList* pChosen() noexcept;

  CEventProcedureList* m_pList;
  int32_t m_nProperty;
};

// The sub-element of a field wrapper variable: the event list variable of
// the event its one index names; null with error 1018 for an event the
// field does not have.
IVariable* pGetEventList(IEventField* pField, const CStackEntry* pIndexes, uint32_t nIndexes, CExecContext* pContext,
                         CXError* pError) noexcept;
