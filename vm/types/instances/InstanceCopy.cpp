/*
 * Copies one instance's member data into another by reading each member into a stack entry and
 * assigning it at the same offset in the target. nCheckAndCopy picks which parts correspond and
 * hands them to bCopyFrom, which locks both instances, merges the extensions and then walks the
 * class, bases first. A failing step ends the copy, and members assigned before it keep their new
 * values.
 */
#include "vm/types/instances/InstanceCopy.h"

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceLock.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

constexpr uint32_t kErrIncompatibleClasses = 2406;

// The member data of the part a node designates (the root part without one).
uint8_t* pPartData(CInstance* instance, const CMemberTable* node) noexcept {
  const CClassDescription* description = instance->pDescription();
  // With a displacement of 16 and a node offset of 24 the part starts at base + 40; an instance
  // without a description adds no displacement.
  const uint32_t displacement = description ? description->nDataDisplacement() : 0;
  return instance->pDataBase() + displacement + (node ? node->nDataOffset() : 0);
}

uint32_t nComponent(const CClassDescription* description) noexcept {
  IClassReaderContext* context = description->pReaderContext();
  // A description without a reader context counts as component 0, so two such classes match by
  // name alone.
  return context ? context->nComponentNumber() : 0;
}

// Two descriptions of one class, or of classes of the same name (case and
// accents ignored) from the same component.
bool bSameClass(const CClassDescription* a, const CClassDescription* b) noexcept {
  // Two nulls pass here as the same class, so a caller must test for a class itself before using
  // it.
  if (a == b) return true;
  return a && b && bSameFoldedName(a->Name().c_str(), b->Name().c_str()) && nComponent(a) == nComponent(b);
}

// One member's value copied from source storage to target storage by the
// assignment rules of its value type.
bool bCopyMemberByAssignment(uint8_t* target, uint8_t* source, const CValueType& type, void* owner,
                             CExecContext* context, CXError* error) noexcept {
  CStackEntry value;
  if (!bReadFromStorage(&value, source, type, nullptr, context, error)) return false;
  const bool assigned = bAssignToStorage(value, target, type, owner, context, error);
  // The entry is cleared whether or not the assignment worked, hence the result is kept first.
  value.Clear(context);
  return assigned;
}

// One scope gives the offsets for both sides, so source and target must both be laid out as that
// class. Own members follow the base parts: with a base part size of 16, an entry at offset 8 is
// copied at 24.
bool bCopyMembers(CMemberScope* scope, uint8_t* target, uint8_t* source, void* owner, CExecContext* context,
                  CXError* error) noexcept {
  for (const SBaseLink& link : scope->m_bases)
    if (!bCopyMembers(link.pBase, target + link.nOffset, source + link.nOffset, owner, context, error)) return false;
  for (const CVariableEntry* entry : scope->m_variables) {
    if (entry->bStatic()) continue;
    const uint32_t offset = scope->m_nBasePartSize + entry->nOffset;
    if (!bCopyMemberByAssignment(target + offset, source + offset, entry->type, owner, context, error)) return false;
  }
  return true;
}

// A class with the extensions attribute copies the source's extensions too.
bool bCopyExtensions(const CClassDescription* cls, CInstance* target, const CInstance* source,
                     CXError* error) noexcept {
  const CInstanceExtensions* from = source->pExtensions();
  // The class being copied decides: for a base part it is the base's attribute that counts, not
  // that of the instance's own class.
  if (!from || !bHasAttribute(cls->m_pAttributes, kAttrExtensions)) return true;
  CInstanceExtensions* to = target->Extensions();
  if (to && to->bCopyFrom(*from)) return true;
  if (error) error->SetError(VmModuleInfo(), kErrNoMemory);
  return false;
}

// The part of the instance that is of the class, when its own class is
// derived from it: an instance of a derived class is one of each base.
CMemberTable* pBasePart(CInstance* instance, const CClassDescription* cls) noexcept {
  CClassDescription* own = instance->pDescription();
  return own && cls && own->nInheritanceDepth(cls) > 1 ? own->MemberTable().pFindNode(cls) : nullptr;
}

}  // namespace

bool bCopyFrom(CClassDescription* cls, CInstance* target, CMemberTable* targetNode, CInstance* source,
               CMemberTable* sourceNode, CExecContext* context, CXError* error) noexcept {
  if (target == source) return true;
  CInstanceLock lock(target, source);
  if (!lock.bHeld(error) || !bCopyExtensions(cls, target, source, error)) return false;
  return bCopyMembers(cls, pPartData(target, targetNode), pPartData(source, sourceNode),
                      static_cast<CInstanceSelf*>(target), context, error);
}

int32_t nCheckAndCopy(CInstance* target, CMemberTable* targetNode, CInstance* source, CMemberTable* sourceNode,
                      CExecContext* context, CXError* error, std::u16string* sourceName) noexcept {
  CClassDescription* targetClass = targetNode ? targetNode->pDescription() : nullptr;
  CClassDescription* sourceClass = sourceNode ? sourceNode->pDescription() : nullptr;
  // Pairings are tried in order: the node parts, the two whole instances, then the part of a
  // derived source that matches the target's class. If the nodes name different bases B and C of
  // two D instances, the first test fails and the whole D data is copied. A base source for a
  // derived target is refused.
  bool copied;
  if (targetClass && bSameClass(targetClass, sourceClass))
    copied = bCopyFrom(targetClass, target, targetNode, source, sourceNode, context, error);
  else if (bSameClass(target->pDescription(), source->pDescription()) && target->pDescription())
    copied = bCopyFrom(target->pDescription(), target, nullptr, source, nullptr, context, error);
  else if (CClassDescription* base = targetClass ? targetClass : target->pDescription();
           CMemberTable* part = pBasePart(source, base))
    copied = bCopyFrom(base, target, targetClass ? targetNode : nullptr, source, part, context, error);
  else {
    const CClassDescription* from = sourceClass ? sourceClass : source->pDescription();
    const CClassDescription* to = targetClass ? targetClass : target->pDescription();
    const char16_t* fromName = from ? from->Name().c_str() : u"";
    // The name goes out only when no error object is given; running out of memory while storing it
    // is swallowed, and the answer stays kCopyClassesDiffer.
    if (error)
      error->SetError(VmModuleInfo(), kErrIncompatibleClasses, fromName, to ? to->Name().c_str() : u"");
    else if (sourceName)
      try {
        sourceName->assign(fromName);
      } catch (...) {
      }
    return kCopyClassesDiffer;
  }
  return copied ? kCopyDone : kCopyFailed;
}
