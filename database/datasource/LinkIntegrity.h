#pragma once
// CLinkIntegrity: the link passes of one write of a file data source, over
// the links (declared by the program or of the analysis) that join an
// item of its file to an item of another. Side 1 of a link is its owner
// (the unique key of the source file), side 2 its member (the key of the
// target file); each side bounds the number of its records that share a
// value. A record added (or given a new key value) must find the linked
// records its value requires. When an owner record goes or takes a new
// value, each link's rule acts on the member records that hold the old
// value: 1 refuses the change, 2 deletes them (or gives them the new
// value), 3 clears their link item; then the after pass checks the bounds
// the change leaves.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/datasource/IntegrityContext.h"
#include "database/descriptions/AnalysisLink.h"
#include "database/foundation/EngineError.h"
#include "database/localfile/LinkPasses.h"

class CFileDataSource;
class CRecordBuffer;
class CItemDescription;
class CPhysicalFile;

class CLinkIntegrity final : public ILinkPasses {
 public:
  // The options are the write's (0x10000 skips the add and after passes
  // and rule 1); a write that may change linked records gives its
  // integrity code (kIntegrityDelete, ...) and gets a journal of them.
  CLinkIntegrity(CFileDataSource& source, uint32_t options, uint32_t integrityCode = 0);

  // Runs the write: once it stands the journal lets the linked records
  // go; when it fails they are put back as they were and the error goes on.
  template <class Write>
  void Run(Write write) {
    try {
      write();
    } catch (_CXErrorModule7& error) {
      Rollback(error.Error());
      throw;
    } catch (...) {
      CXError unused;
      Rollback(unused);
      throw;
    }
    Finish();
  }

  void AddPass(const CRecordBuffer& record) override;
  void DeletePasses(const CRecordBuffer& record, bool crossOut) override;
  void ModifyPasses(const CRecordBuffer& old, const CRecordBuffer& record) override;
  std::u16string SourceName() const override;
  const CIntegrityContext* pJournal() const noexcept { return m_journal.get(); }

 private:
  // The journal the write needs: none when no link of the file has its
  // deletion or modification rules on.
  std::unique_ptr<CIntegrityContext> pCreateIntegrityContext(uint32_t integrityCode) const;
  void Finish();
  void Rollback(CXError& error) noexcept;
  // One cascaded change of a linked record, between the before- and
  // after-triggers of its file; false when a before-trigger skipped it.
  void RunCascadeAction(const std::u16string& file, uint16_t trigger, uint32_t line,
                        const std::function<void()>& action);
  struct SSide {
    const std::u16string& file;
    const std::u16string& item;
  };
  // Whether the links are checked in the phase (1 add, 2 delete, 3 modify);
  // the add and after passes and rule 1 are skipped by option 0x10000.
  bool bChecked(uint32_t phase) const;
  bool bNoLinks() const noexcept { return !m_links || m_links->empty(); }
  bool bRefusals(uint32_t phase) const { return bChecked(phase) && !(m_options & kSkipIntegrity); }
  bool bOwns(const CAnalysisLink& link, const CItemDescription& item) const;
  bool bIsMember(const CAnalysisLink& link, const CItemDescription& item) const;
  void AddPassOf(const CItemDescription& item, const CRecordBuffer& record);
  // What the rules make of the member records: deleted, crossed out,
  // given the new image's value, cleared.
  enum class MemberChange { kDelete, kCrossOut, kNewValue, kClear };
  // The rules of the item's owner links for the phase (the first sweep of
  // a deletion applies rules 1 and 2, the second rule 3; a modification
  // gives rule 2 the new image); a cascading deletion makes the change.
  void ApplyRules(const CItemDescription& item, const CRecordBuffer& record, uint32_t phase, bool firstSweep,
                  MemberChange cascade, const CRecordBuffer* newImage);
  // What the change of the record leaves: owner links whose owner side
  // needs a record keep no member of the value, and the member side keeps
  // its least count.
  void AfterPassOf(const CItemDescription& item, const CRecordBuffer& record);
  // The member records holding the record's value, changed (the new value
  // from the new image).
  void CascadeToLinkedFile(const CAnalysisLink& link, const CItemDescription& item, const CRecordBuffer& record,
                     MemberChange change, const CRecordBuffer* newImage);
  // Whether the number of records of the side's file whose item holds the
  // record's value of the item lies within the bounds (-1: open).
  bool bCheckReferencedRecord(const CItemDescription& item, const CRecordBuffer& record, const SSide& side, int32_t minimum,
                     int32_t maximum, bool tolerant);
  // The error of the link with its six inserts, naming the source, the
  // item and the link.
  [[noreturn]] void Raise(const CAnalysisLink& link, const CItemDescription& item, uint32_t location,
                          uint32_t code, const std::vector<std::u16string>& inserts) const;

  static constexpr uint32_t kSkipIntegrity = 0x10000;
  CFileDataSource& m_source;
  uint32_t m_options;
  // Null for a source that skips the checks.
  std::shared_ptr<const std::vector<CAnalysisLink>> m_links;
  std::unique_ptr<CIntegrityContext> m_journal;
};

// The source's link passes installed on its physical file for one write
// (the caller holds the file's lock); the previous ones come back after.
class CLinkPassScope {
 public:
  CLinkPassScope(CPhysicalFile& file, ILinkPasses* links) noexcept;
  ~CLinkPassScope();
  CLinkPassScope(const CLinkPassScope&) = delete;
  CLinkPassScope& operator=(const CLinkPassScope&) = delete;

 private:
  CPhysicalFile& m_file;
  ILinkPasses* m_previous;
};
