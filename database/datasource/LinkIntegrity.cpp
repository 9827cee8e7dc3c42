/*
 * Enforces the links between files while a record is added, deleted or modified: it refuses the
 * write, or carries the change over to the linked records. Each pass goes through the items of the
 * record and, for each, the links in which this file is the owner (source side) or a member
 * (target side). Counts are checked by bCheckReferencedRecord, refusals are thrown by Raise, and
 * linked records are changed by CascadeToLinkedFile, which enters each in the journal first when
 * there is one. The caller ends with Finish when the write stands and with Rollback when it fails.
 */
#include "database/datasource/LinkIntegrity.h"

#include <string>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"
#include "database/engine/errors/ErrorReporting.h"
#include "database/foundation/TextFolding.h"
#include "database/localfile/BufferHolder.h"
#include "database/localfile/LocalFileErrors.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/localfile/TriggerTable.h"
#include "database/settings/FileSettings.h"

namespace {

constexpr uint32_t kModuleLinkChecks = 137;
constexpr uint32_t kPhaseAdd = 1, kPhaseDelete = 2, kPhaseModify = 3;
// Each check raises with its own location, which tells apart refusals that share an error code.
constexpr uint32_t kLocationOwnerBounds = 1, kLocationOwnerMissing = 2, kLocationMemberBounds = 3,
                   kLocationRefused = 4, kLocationMembersLeft = 5, kLocationMemberLeast = 6;
// The lines of a cascaded change a before-trigger refuses.
constexpr uint32_t kLineCascadedCrossOut = 46, kLineCascadedDelete = 47, kLineCascadedUpdate = 48,
                   kLineCascadedReset = 49;

bool bSameName(const std::u16string& a, const std::u16string& b) {
  return CompareFoldedName(a.c_str(), b.c_str()) == 0;
}

// The text of a bound for error messages: -1 means no limit and is shown as n, while 2 gives
// \"2\".
std::u16string BoundText(int32_t bound) {
  if (bound == -1) return u"n";
  const std::string digits = std::to_string(bound);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::shared_ptr<const std::vector<CAnalysisLink>> CFileDataSource::pLinksOfFile() {
  const CFileDescription* description = pGetDescription();
  const std::u16string file = description ? description->Name() : std::u16string();
  // Read before the links are collected, so that a change of generation meanwhile makes the next
  // call collect them again.
  const uint32_t generation = Core().nLinksGeneration();
  // The kept list serves only the same file and generation. It is replaced, not altered, so a
  // holder of the old list can finish its pass with it.
  if (!m_linksKept.links || m_linksKept.generation != generation || m_linksKept.file != file) {
    auto links = std::make_shared<std::vector<CAnalysisLink>>();
    if (description) *links = Core().LinksOfFile(file);
    m_linksKept = {generation, file, std::move(links)};
  }
  return m_linksKept.links;
}

CLinkIntegrity::CLinkIntegrity(CFileDataSource& source, uint32_t options, uint32_t integrityCode)
    : m_source(source), m_options(options) {
  // A source that skips the checks never reads the links: none are collected.
  if (source.bSkipsIntegrity()) return;
  m_links = source.pLinksOfFile();
  // A code of 0 asks for no journal; cascades then run without images to put back.
  if (integrityCode) m_journal = pCreateIntegrityContext(integrityCode);
}

// A journal is made only if this file owns a link active for deleting or modifying, as only such
// links change other files. Null is a normal result, which Finish, Rollback and the cascade all
// test for.
std::unique_ptr<CIntegrityContext> CLinkIntegrity::pCreateIntegrityContext(uint32_t integrityCode) const {
  if (bNoLinks() || (m_source.nLinkState(kPhaseDelete) && m_source.nLinkState(kPhaseModify))) return nullptr;
  const std::u16string& file = m_source.pGetDescription()->Name();
  for (const CAnalysisLink& link : *m_links)
    if (bSameName(link.sourceFile, file) &&
        (m_source.bIsLinkActive(link.name, kPhaseDelete, true) || m_source.bIsLinkActive(link.name, kPhaseModify, true)))
      return std::make_unique<CIntegrityContext>(integrityCode);
  return nullptr;
}

void CLinkIntegrity::Finish() {
  if (!m_journal) return;
  m_journal->ProcessIntegrityActions();
  m_journal->EndIntegrityActions();
}

void CLinkIntegrity::Rollback(CXError& error) noexcept {
  if (!m_journal) return;
  // The records are put back first, then the journal reports; both add to the error of the failed
  // write.
  m_journal->AbortIntegrityActions(error);
  m_journal->ReportIntegrityError(error);
}

void CLinkIntegrity::RunCascadeAction(const std::u16string& file, uint16_t trigger, uint32_t line,
                                      const std::function<void()>& action) {
  // Cascaded writes go through the manager, with the linked file, the kind of trigger and a line
  // that tells which cascade it was.
  m_source.Core().Owner().RunCascadedWrite(file, trigger, line, action);
}

std::u16string CLinkIntegrity::SourceName() const { return m_source.LogicalName(); }

bool CLinkIntegrity::bChecked(uint32_t phase) const {
  // A nonzero link state switches the phase off for the source.
  return !bNoLinks() && !m_source.bSkipsIntegrity() && !m_source.nLinkState(phase);
}

bool CLinkIntegrity::bOwns(const CAnalysisLink& link, const CItemDescription& item) const {
  // The source side of a link is the owner and the target side the member. A link from a file to
  // itself can make one file both, so the callers test each side separately.
  return bSameName(link.sourceFile, m_source.pGetDescription()->Name()) && bSameName(link.sourceItem, item.Name());
}

bool CLinkIntegrity::bIsMember(const CAnalysisLink& link, const CItemDescription& item) const {
  return bSameName(link.targetFile, m_source.pGetDescription()->Name()) && bSameName(link.targetItem, item.Name());
}

void CLinkIntegrity::AddPass(const CRecordBuffer& record) {
  if (!bRefusals(kPhaseAdd)) return;
  const CFileDescription& description = *m_source.pGetDescription();
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) AddPassOf(*description.pGetItem(i), record);
}

void CLinkIntegrity::DeletePasses(const CRecordBuffer& record, bool crossOut) {
  if (bNoLinks()) return;
  const CFileDescription& description = *m_source.pGetDescription();
  const MemberChange cascade = crossOut ? MemberChange::kCrossOut : MemberChange::kDelete;
  if (bChecked(kPhaseDelete)) {
    // Two sweeps over all items: the first refuses and cascades, the second clears. Linked records
    // thus keep their link value until every refusing rule has been asked. A refusal can still
    // follow a cascade of an earlier item, which is what the journal is for.
    for (const bool first : {true, false})
      for (uint32_t i = 0; i < description.nGetItemCount(); ++i)
        ApplyRules(*description.pGetItem(i), record, kPhaseDelete, first, cascade, nullptr);
  }
  if (bRefusals(kPhaseAdd))
    for (uint32_t i = 0; i < description.nGetItemCount(); ++i) AfterPassOf(*description.pGetItem(i), record);
}

void CLinkIntegrity::ModifyPasses(const CRecordBuffer& old, const CRecordBuffer& record) {
  const bool modifyChecked = bChecked(kPhaseModify), addChecked = bRefusals(kPhaseAdd);
  if (!modifyChecked && !addChecked) return;
  const CFileDescription& description = *m_source.pGetDescription();
  std::vector<const CItemDescription*> changed;
  for (uint32_t i = 0; i < description.nGetItemCount(); ++i) {
    const CItemDescription* item = description.pGetItem(i);
    // Only items whose value changed can break a link; composite items are left out here.
    if (!item->bIsComposite() && m_source.bItemValueDiffers(*item, record, old)) changed.push_back(item);
  }
  if (modifyChecked)
    for (const CItemDescription* item : changed)
      ApplyRules(*item, old, kPhaseModify, true, MemberChange::kNewValue, &record);
  if (!addChecked) return;
  // The new value is checked like that of an added record, and the old value like that of a
  // deleted one.
  for (const CItemDescription* item : changed) {
    AddPassOf(*item, record);
    AfterPassOf(*item, old);
  }
}

void CLinkIntegrity::AddPassOf(const CItemDescription& item, const CRecordBuffer& record) {
  // A link item without a value (a cleared link) names no owner.
  if (!record.bHasValue(item)) return;
  for (const CAnalysisLink& link : *m_links) {
    const SSide owner{link.sourceFile, link.sourceItem}, member{link.targetFile, link.targetItem};
    const std::vector<std::u16string> memberBounds{BoundText(link.targetMinimum), BoundText(link.targetMaximum),
                                                   owner.file, owner.item, member.file, member.item};
    // As owner, the record needs a number of members within the target bounds: with a minimum of
    // 1, an owner whose value no member holds yet is refused.
    if (bOwns(link, item) && m_source.bIsLinkActive(link.name, kPhaseAdd, true) &&
        !bCheckReferencedRecord(item, record, member, link.targetMinimum, link.targetMaximum, false))
      Raise(link, item, kLocationOwnerBounds, kErrLinkCardinality, memberBounds);
    if (!bIsMember(link, item) || !m_source.bIsLinkActive(link.name, kPhaseAdd, false)) continue;
    // As member, the record needs its owner: with source bounds 1 and 1, exactly one owner record
    // must hold the value.
    if (!bCheckReferencedRecord(item, record, owner, link.sourceMinimum, link.sourceMaximum, false))
      Raise(link, item, kLocationOwnerMissing, kErrLinkOwnerMissing,
            {BoundText(link.sourceMinimum), BoundText(link.sourceMaximum), owner.file, owner.item, member.file,
             member.item});
    // A bounded member side also counts the records that share the value.
    if (link.targetMaximum != -1 && !bCheckReferencedRecord(item, record, member, -1, link.targetMaximum, false))
      Raise(link, item, kLocationMemberBounds, kErrLinkCardinality, memberBounds);
  }
}

void CLinkIntegrity::ApplyRules(const CItemDescription& item, const CRecordBuffer& record, uint32_t phase,
                                bool firstSweep, MemberChange cascade, const CRecordBuffer* newImage) {
  for (const CAnalysisLink& link : *m_links) {
    if (!bOwns(link, item) || !m_source.bIsLinkActive(link.name, phase, true)) continue;
    const SSide member{link.targetFile, link.targetItem};
    switch (phase == kPhaseDelete ? link.nDeleteRule() : link.nModifyRule()) {
      case kRuleRefuse:
        // Any single member is enough to refuse, hence the bounds 1 and -1. The option
        // kSkipIntegrity drops this refusal but leaves cascading and clearing in force.
        if (firstSweep && !(m_options & kSkipIntegrity) && bCheckReferencedRecord(item, record, member, 1, -1, true))
          Raise(link, item, kLocationRefused, kErrLinkRefuses,
                {m_source.LogicalName(), item.Name(), member.file, member.item, u"", u""});
        break;
      case kRuleCascade:
        if (firstSweep) CascadeToLinkedFile(link, item, record, cascade, newImage);
        break;
      case kRuleClear:
        // A delete clears in its second sweep. A modify makes one sweep only, with firstSweep
        // true, so the phase is tested as well.
        if (!firstSweep || phase == kPhaseModify) CascadeToLinkedFile(link, item, record, MemberChange::kClear, nullptr);
        break;
      default:
        break;
    }
  }
}

void CLinkIntegrity::AfterPassOf(const CItemDescription& item, const CRecordBuffer& record) {
  if (!record.bHasValue(item)) return;
  for (const CAnalysisLink& link : *m_links) {
    const SSide owner{link.sourceFile, link.sourceItem}, member{link.targetFile, link.targetItem};
    // Members that still hold the value would be left without an owner; a source minimum of 0
    // allows that.
    if (bOwns(link, item) && link.sourceMinimum != 0 && m_source.bIsLinkActive(link.name, kPhaseAdd, true) &&
        bCheckReferencedRecord(item, record, member, 1, -1, true))
      Raise(link, item, kLocationMembersLeft, kErrLinkedRecordsLeft,
            {u"1", owner.file, owner.item, member.file, member.item, u""});
    if (!bIsMember(link, item) || !m_source.bIsLinkActive(link.name, kPhaseAdd, false)) continue;
    // The least number of members matters only while an owner of the value exists. With a target
    // minimum of 2, an owner left with one member is refused; with 0 the second check passes at
    // once.
    if (bCheckReferencedRecord(item, record, owner, 1, -1, true) &&
        !bCheckReferencedRecord(item, record, member, link.targetMinimum, -1, false))
      Raise(link, item, kLocationMemberLeast, kErrLinkCardinality,
            {BoundText(link.targetMinimum), BoundText(link.targetMaximum), owner.file, owner.item, member.file,
             member.item});
  }
}

void CLinkIntegrity::CascadeToLinkedFile(const CAnalysisLink& link, const CItemDescription& item,
                                         const CRecordBuffer& record, MemberChange change,
                                         const CRecordBuffer* newImage) {
  // Shared, because the journal entries may need the linked file open after this method returns,
  // to put records back or unlock them.
  const auto file = std::make_shared<CLinkedFile>(m_source.Core(), link.targetFile, kAccessReadWrite);
  const CFileDescription* description = (**file).pGetDescription();
  const CItemDescription* key = description ? description->pFindItem(link.targetItem) : nullptr;
  if (!key) RaiseCoreError(kErrInternalFailure, kLocationRefused, link.targetItem.c_str());
  const uint32_t size = item.nItemSize();
  // All record numbers are gathered before the first change, so rewriting or removing key values
  // in the loop cannot disturb the search.
  const std::vector<int64_t> members =
      (**file).RecordsWithKeyValue(*key, record.pGetItemValue(item, 0), int32_t(size));
  const std::vector<uint8_t> cleared(size, 0);
  for (const int64_t number : members) {
    // The journal must lock the record and take its image before the change; once the record is
    // written, the earlier image could no longer be had.
    if (m_journal) {
      m_journal->SetState(1);
      const bool removed = change == MemberChange::kDelete || change == MemberChange::kCrossOut;
      if (removed) m_journal->AddLockedRecord(file, number, change == MemberChange::kCrossOut);
      else m_journal->AddSavedRecord(file, number);
    }
    // Read anew for each member after the journal has it, so that the change is made to the record
    // as it stands under the lock.
    BufferHolder member{(**file).ReadRecord(number, nullptr)};
    CPhysicalFile& linked = **file;
    switch (change) {
      case MemberChange::kDelete:
        RunCascadeAction(link.targetFile, kTriggerDelete, kLineCascadedDelete, [&] { linked.DeleteRecord(*member); });
        break;
      case MemberChange::kCrossOut:
        // A member with this flag set is left as it is, and no cascaded write runs for it.
        if (member->bIsFlag40()) break;
        RunCascadeAction(link.targetFile, kTriggerCrossOut, kLineCascadedCrossOut,
                         [&] { linked.CrossRecord(*member, 0); });
        break;
      case MemberChange::kNewValue:
        RunCascadeAction(link.targetFile, kTriggerModify, kLineCascadedUpdate, [&] {
          // Only ModifyPasses asks for kNewValue, and it passes the new image with it; the other
          // changes come without one.
          member->WriteRawValue(*key, newImage->pGetItemValue(item, 0), size, 0);
          linked.WriteRecord(*member, number, 0);
        });
        break;
      case MemberChange::kClear:
        RunCascadeAction(link.targetFile, kTriggerModify, kLineCascadedReset, [&] {
          member->WriteRawValue(*key, cleared.data(), size, 0);
          // Besides the zero bytes the item is marked null, since the checks go by whether an item
          // has a value and not by its bytes alone.
          member->SetItemNull(*key, false, -1);
          linked.WriteRecord(*member, number, 0);
        });
        break;
    }
  }
}

bool CLinkIntegrity::bCheckReferencedRecord(const CItemDescription& item, const CRecordBuffer& record, const SSide& side,
                                   int32_t minimum, int32_t maximum, bool tolerant) {
  // No lower and no upper limit: the answer is yes without opening the file, so an unbounded link
  // costs nothing and works even if the file is absent.
  if ((minimum == 0 || minimum == -1) && maximum == -1) return true;
  CEngineCore& core = m_source.Core();
  // A file the program opened is known to it.
  const bool known = core.pFindOpenDataSource(side.file) != nullptr;
  try {
    CLinkedFile file(core, side.file, kAccessRead);
    const CFileDescription* description = (*file).pGetDescription();
    const CItemDescription* key = description ? description->pFindItem(side.item) : nullptr;
    if (!key) RaiseCoreError(kErrInternalFailure, kLocationRefused, side.item.c_str());
    return (*file).CheckKeyValue(*key, record.pGetItemValue(item, 0), int32_t(item.nItemSize()), minimum, maximum,
                                  nullptr) != 0;
  } catch (const _CXErrorModule7&) {
    // A file the program never opened that cannot be opened holds no
    // record.
    if (known || (!tolerant && minimum != 0)) throw;
    // Taken as an empty file: a minimum of 0 is met, so the answer is yes, whereas a tolerant
    // caller asks whether records exist and gets no.
    return !tolerant;
  }
}

// Needs exactly six inserts, as all six are read; callers fill unused places with empty texts. The
// error is caught only to add the table, item and link names, then thrown on as the same object.
void CLinkIntegrity::Raise(const CAnalysisLink& link, const CItemDescription& item, uint32_t location,
                           uint32_t code, const std::vector<std::u16string>& inserts) const {
  try {
    ThrowInternalError(kModuleLinkChecks, location, code, inserts[0].c_str(), inserts[1].c_str(),
                       inserts[2].c_str(), inserts[3].c_str(), inserts[4].c_str(), inserts[5].c_str());
  } catch (_CXErrorModule7& error) {
    error.Error().SetInfoItem(EIT_LOGICALTABLENAME, m_source.LogicalName().c_str());
    error.Error().SetInfoItem(EIT_ITEMNAME, item.Name().c_str());
    error.Error().SetInfoItem(EIT_LINKNAME, link.name.c_str());
    throw;
  }
}

// Sets the passes of the file for the lifetime of the scope and remembers the earlier ones. Scopes
// on one file may nest, provided they end in reverse order.
CLinkPassScope::CLinkPassScope(CPhysicalFile& file, ILinkPasses* links) noexcept
    : m_file(file), m_previous(file.pLinkPasses()) {
  m_file.SetLinkPasses(links);
}

CLinkPassScope::~CLinkPassScope() { m_file.SetLinkPasses(m_previous); }
