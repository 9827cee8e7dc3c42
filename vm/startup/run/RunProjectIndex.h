#pragma once
// The project index of a run: the running project's entry and, below it,
// one entry for each library project and container the project opened.
// The start, the end and the dump of the application go through them.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "vm/startup/run/ProjectIndexEntries.h"

class CProject;

// A project as the module of its index entry.
class CProjectModule final : public IIndexModule {
 public:
  // What the project writes of itself after its sub-entries' records.
  using OwnContents = std::function<bool(CBinaryStream&)>;
  CProjectModule(CProject& project, OwnContents ownContents);
  ~CProjectModule();

  // The sub-entries made again from the components the project has loaded
  // now: a component's link kind is its entry's kind.
  void RefreshSubEntries();

  bool bMarkedWithCode() noexcept override;
  std::u16string EventCode(uint32_t nEvent) noexcept override;
  bool bStartCode(bool bHasCode, uint32_t nEvent, int32_t nMode, CXError* pError) noexcept override;
  bool bEntryStep(int32_t nStep, CXError* pError) noexcept override;
  bool bRunRequest(SEntryRequest& request, CXError* pError) noexcept override;
  uint64_t nIdentity() noexcept override;
  // The records of the sub-entries, then the project's own contents.
  bool WriteOwnRecord(CBinaryStream& stream) noexcept override;
  bool bFirstStartStep(CXError* pError) noexcept override;
  bool bClosingPass(CXError* pError) noexcept override;
  bool bCloseCodeModules(CXError* pError) noexcept override;
  bool bEndStep(CXError* pError) noexcept override;
  size_t nSubEntryCount() noexcept override { return m_subEntries.size(); }
  CProjectIndexEntry* pSubEntry(size_t nIndex) noexcept override;
  // The project's cached object at that place.
  ICachedObject* pObject(uint32_t nNumber) noexcept override;
  // The project's element lookup, and its search by qualified name.
  int32_t nLoadElement(CElementRequest& request, CXError* pError) noexcept override;
  int32_t nSearchElement(CElementRequest& request, CXError* pError) noexcept override;

 private:
  struct SSubEntry {
    std::unique_ptr<CProjectModule> module;
    std::unique_ptr<CProjectIndexEntry> entry;
  };
  bool WriteSubEntries(CBinaryStream& stream);

  CProject& m_project;
  OwnContents m_ownContents;
  std::vector<SSubEntry> m_subEntries;
};

// The running project's entry (kind 201) over its module.
struct SRunProjectIndex {
  explicit SRunProjectIndex(CProject& project, CProjectModule::OwnContents ownContents);
  CProjectModule module;
  CProjectIndexEntry entry;
};
