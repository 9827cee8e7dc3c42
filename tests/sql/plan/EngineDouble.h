/*
 * Implements the engine's interface with fakes that count references and, for many calls, append a
 * line to a log. FakeEngine owns the results and filters it makes and gives them a reference to
 * its own log, so one list shows the order of calls across all of them. Release only lowers a
 * count and deletes nothing, which lets bAllReleased inspect the counts after the library has
 * finished. Condition results are the exception: the caller owns them, and a counter of living
 * ones tracks them.
 */
#pragma once
// A stand-in for the database engine's query services, which are not part
// of the SQL library: it records every call it gets, in order, and answers
// results, row sources and table descriptions that record theirs.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "sql/library/SqlLibraryEngine.h"
#include "xml/document/XmlNativeInterfaces.h"

namespace sqltest {

using Log = std::vector<std::string>;

inline std::string LogText(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The first match wins when a name occurs twice; -1 means not found.
inline int32_t nIndexOf(const std::vector<std::u16string>& names, const std::u16string& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int32_t>(i);
  return -1;
}

// Counted like the engine's objects; the log tells what was asked of them.
class FakeResult : public sql::ISqlResult {
 public:
  FakeResult(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  void AddRef() noexcept override { ++nRefs; }
  // Only counts: the object belongs to whoever created it, so reaching 0 frees nothing and the
  // count stays readable.
  int32_t Release() noexcept override { return --nRefs; }
  void Prepare() override { Note("prepare"); }
  void SetDistinct(bool b) override { Note("distinct " + std::to_string(b)); }
  void SetLimitKind(int32_t kind) override { Note("limit " + std::to_string(kind)); }
  void SetRowWindow(int32_t rows, int32_t count) override {
    Note("window " + std::to_string(rows) + " " + std::to_string(count));
  }
  void SetOffset(int32_t offset) override { Note("offset " + std::to_string(offset)); }
  void SetPercent(bool b) override { Note("percent " + std::to_string(b)); }
  // Takes a reference that this class does not give back; bAllReleased counts it as rightly held.
  void SetFilter(sql::ISqlResultFilter* filter) override {
    Note("filter");
    filter->AddRef();
    pFilter = filter;
  }
  // Logs how many entries came, not which: two entries with options 16 give "execute 2 0x10".
  void Execute(const std::vector<uint64_t>& entries, uint32_t options) override {
    char text[32];
    std::snprintf(text, sizeof text, "execute %zu 0x%x", entries.size(), options);
    Note(text);
  }
  // Answers the preset flag and leaves no line in the log.
  bool bCheck(ISqlLibraryEngine*, bool, const std::u16string&) override { return bStillValid; }
  void Position(int32_t row) override { Note("position " + std::to_string(row)); }
  // A "plan" element of type "table" named after the result.
  void WritePlan(IXmlNode* element) override {
    Note("write plan");
    IXmlNode* plan = nullptr;
    // A null element leaves only the log line. The new child comes with a reference, given back
    // once the attributes are set.
    if (element && element->bAddChildValue("plan", nullptr, &plan) && plan) {
      plan->bSetAttribute("type", "table");
      plan->bSetAttribute("name", m_name.c_str());
      plan->Release();
    }
  }
  int32_t nFindColumn(const std::u16string& name, int32_t) override { return nIndexOf(Columns, name); }
  std::vector<std::u16string> Columns;

  // The first reference stands for the owner, so a count of 1 means every other user has let go.
  int32_t nRefs = 1;
  bool bStillValid = false;
  sql::ISqlResultFilter* pFilter = nullptr;

 private:
  // Each line starts with the result's name, as in "command: prepare", which tells apart the
  // results sharing the log.
  void Note(const std::string& what) { m_log.push_back(m_name + ": " + what); }
  Log& m_log;
  std::string m_name;
};

class FakeFilter : public sql::ISqlResultFilter {
 public:
  explicit FakeFilter(Log& log) : m_log(log) {}
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  void Prepare() override {
    // Logged before the throw, so a failing preparation shows in the log as well.
    m_log.push_back("having: prepare");
    if (bFailPrepare) throw std::runtime_error("prepare");
  }
  int32_t nRefs = 1;
  bool bFailPrepare = false;

 private:
  Log& m_log;
};

class FakeSearch : public sql::ISqlIndexSearch {
 public:
  struct Bound {
    int32_t nCode;
    CTypedValue Value;
  };
  // Bounds are appended in call order; setting the same code twice leaves two entries.
  void SetBound(int32_t code, const CTypedValue& value) override { Bounds.push_back({code, value}); }
  std::vector<Bound> Bounds;
};

// A table with items (name and flags) and keys; a composite key value is
// the 32-bit sum of its parts times ten plus the part count, so that tests
// can tell which parts went in.
class FakeTable : public sql::ISqlTableDescription {
 public:
  struct Item {
    std::u16string Name;
    uint32_t nFlags;
  };
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nGetKind() const override { return nKind; }
  // The flags are written only when the name is found; otherwise the caller's variable keeps its
  // value.
  bool bFindItem(const std::u16string& name, uint32_t* flags) const override {
    for (const Item& item : Items)
      if (item.Name == name) return *flags = item.nFlags, true;
    return false;
  }
  int32_t nGetKeyCount() const override { return static_cast<int32_t>(Keys.size()); }
  // Looks up by position, and at() throws for an index out of range; pGetKeyById compares ids
  // instead and answers null when none fits.
  const sql::SqlKeyDescription* pGetKey(int32_t index) const override { return &Keys.at(index); }
  const sql::SqlKeyDescription* pGetKeyById(int32_t id) const override {
    for (const auto& key : Keys)
      if (key.nId == id) return &key;
    return nullptr;
  }
  // All keys share one search, so bounds set for different keys end up in the same list.
  sql::ISqlIndexSearch* pGetSearch(int32_t) override { return &Search; }
  // Parts 3 and 4 give 7 * 10 + 2 = 72, while part 3 alone gives 31. Because of the count, a part
  // of value 0 still shows: 3 and 0 give 32.
  void BuildCompositeKey(int32_t, const CTypedValue* parts, int32_t count, CTypedValue& out) override {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
      int32_t n = 0;
      parts[i].nGetInt32(&n);
      sum += n;
    }
    out.SetInt32(sum * 10 + count);
  }

  int32_t nRefs = 1;
  int32_t nKind = 1;
  std::vector<Item> Items;
  std::vector<sql::SqlKeyDescription> Keys;
  FakeSearch Search;
};

class FakeRowSource : public sql::ISqlRowSource {
 public:
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nFindColumn(const std::u16string& name, int32_t) override { return nIndexOf(Columns, name); }
  int32_t nRefs = 1;
  std::vector<std::u16string> Columns;
};

// A temporary table: what was written to it.
class FakeTableSource : public sql::ISqlDataSource {
 public:
  void AddRef() noexcept override { ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nFindColumn(const std::u16string&, int32_t) override { return -1; }
  // Keeps only the last item and value written; AddRecord counts records but stores no contents.
  void WriteItem(const std::u16string& item, const CTypedValue& value) override {
    Item = item;
    Value = value;
  }
  void AddRecord() override { ++nRecords; }
  int32_t nRefs = 1;
  int32_t nRecords = 0;
  std::u16string Item;
  CTypedValue Value;
};

// Counts its living copies; its binding fails when asked to.
class FakeConditionResult : public sql::ISqlConditionResult {
 public:
  // The counter is held by reference and lowered again in the destructor, so it must outlive every
  // copy.
  FakeConditionResult(int32_t& living, bool bFail) : m_living(living), m_bFail(bFail) { ++m_living; }
  ~FakeConditionResult() override { --m_living; }
  void Bind(sql::ISqlRowSource* rows) override {
    // Throws before pBound changes, so a failed binding leaves the earlier one in place.
    if (m_bFail) throw std::runtime_error("bind");
    pBound = rows;
  }
  // The copy goes through the constructor and so counts as living; it shares the binding and the
  // failure setting, and the caller must delete it.
  sql::ISqlConditionResult* pDuplicate(sql::CSqlCopyMap&) const override {
    auto* copy = new FakeConditionResult(m_living, m_bFail);
    copy->pBound = pBound;
    return copy;
  }
  // A plain pointer: binding takes no reference to the row source.
  sql::ISqlRowSource* pBound = nullptr;

 private:
  int32_t& m_living;
  bool m_bFail;
};

// The engine: every result it makes is kept (and checked for leaks by the
// tests through its count) and named by the call that made it.
class FakeEngine : public ISqlLibraryEngine {
 public:
  sql::ISqlTableDescription* pGetTableDescription(const std::u16string& name, int32_t) override {
    log.push_back("describe " + LogText(name));
    // With no table set the answer is null. Otherwise the caller gets a reference of its own,
    // which bAllReleased does not check; the table's own nRefs shows it.
    if (!pTable) return nullptr;
    pTable->AddRef();
    return pTable;
  }
  sql::ISqlResult* pRunCommand(sql::ISqlCommand*, const std::u16string& name, const std::u16string& text,
                               uint32_t options, sql::ISqlRowSource* source, bool bGrouped) override {
    char line[160];
    std::snprintf(line, sizeof line, "run %s '%s' 0x%x %s grouped=%d", LogText(name).c_str(), LogText(text).c_str(),
                  options, NameOf(source).c_str(), bGrouped);
    log.push_back(line);
    // The call is already logged, but no result has been made yet, so a failed run leaves nothing
    // to release.
    if (bFailRun) throw std::runtime_error("run");
    return Make("command");
  }
  sql::ISqlResult* pGroupedResult(const std::u16string& name, sql::ISqlResult* source, sql::ISqlQueryLists*,
                                  int32_t mode) override {
    log.push_back("grouped " + LogText(name) + " " + NameOf(source) + " " + std::to_string(mode));
    return Make("grouped");
  }
  sql::ISqlResult* pProjectResult(const std::u16string& name, sql::ISqlRowSource* source, const std::u16string& list,
                                  int32_t mode) override {
    log.push_back("project " + LogText(name) + " " + NameOf(source) + " " + LogText(list) + " " + std::to_string(mode));
    return Make("projection");
  }
  sql::ISqlResult* pUnionResult(sql::ISqlCommand*, const std::u16string& name) override {
    log.push_back("union '" + LogText(name) + "'");
    return Make("union");
  }
  sql::ISqlResult* pRunStatement(void*, const std::u16string& name, const std::u16string& text, uint32_t options,
                                 sql::CSqlCommand*, uint32_t flags) override {
    char line[128];
    std::snprintf(line, sizeof line, "statement %s '%s' 0x%x 0x%x", LogText(name).c_str(), LogText(text).c_str(),
                  options, flags);
    log.push_back(line);
    // Results of whole statements are named "T", which sets their log lines apart from those of
    // "command" results.
    return Make("T");
  }
  sql::ISqlDataSource* pCreateTable(const std::u16string& name, const std::u16string& item, int32_t itemType,
                                    int32_t itemSize, int32_t storage) override {
    log.push_back("table " + LogText(name) + " " + LogText(item) + " " + std::to_string(itemType) + " " +
                  std::to_string(itemSize) + " " + std::to_string(storage));
    // Throws before the reference is taken, so the table's count stays balanced. Every successful
    // call hands out the same table.
    if (bFailTable) throw std::runtime_error("table");
    table.AddRef();
    return &table;
  }
  sql::ISqlConditionResult* pCreateConditionResult(sql::CSqlQueryNode*, int32_t b, int32_t mode) override {
    log.push_back("condition result " + std::to_string(b) + " " + std::to_string(mode));
    // Not kept by the engine: the caller owns the object, and nConditionResults returns to 0 once
    // all copies are deleted.
    return new FakeConditionResult(nConditionResults, bFailBind);
  }
  sql::ISqlResultFilter* pMakeResultFilter(sql::ISqlResult* result, sql::CSqlQueryNode*) override {
    log.push_back("having over " + NameOf(result));
    filters.push_back(std::make_unique<FakeFilter>(log));
    filters.back()->bFailPrepare = bFailHaving;
    // The filter starts with the engine's reference; this second one is for the caller to release.
    filters.back()->AddRef();
    return filters.back().get();
  }
  sql::ISqlRowSource* pBuildJoinSource(sql::CSqlCommand*, uint32_t flags, const std::u16string& index,
                                       int32_t direction, int32_t* sortNeeded) override {
    // Reads the incoming sort flag without changing it, so the pointer must not be null here;
    // pBuildFilterSource accepts null and logs it as -1.
    log.push_back("join source " + std::to_string(flags) + " index '" + LogText(index) + "' " +
                  std::to_string(direction) + " sort=" + std::to_string(*sortNeeded));
    if (pSource) pSource->AddRef();
    return pSource;
  }
  sql::ISqlRowSource* pBuildFilterSource(sql::CSqlCommand*, bool bNoServer, const std::u16string& index,
                                         int32_t* sortNeeded) override {
    log.push_back("filter source " + std::to_string(bNoServer) + " index '" + LogText(index) + "' sort=" +
                  std::to_string(sortNeeded ? *sortNeeded : -1));
    if (pSource) pSource->AddRef();
    return pSource;
  }

  // The name of a result the engine made, "source" for the row source.
  std::string NameOf(const sql::ISqlRowSource* source) const {
    // Compares addresses only, so a pointer to an object the engine does not know gives "?" and is
    // never followed.
    if (source == pSource) return "source";
    if (source == &table) return "table";
    for (const auto& made : results)
      if (made.get() == source) return made->Name;
    return "?";
  }
  // Every reference handed out was given back (the engine's own one stays).
  bool bAllReleased() const {
    for (const auto& made : results)
      if (made->nRefs != 1) return false;
    // A result keeps the reference it took to its filter.
    for (const auto& filter : filters) {
      // One reference for the engine plus one for each result holding the filter. A new filter has
      // 2; setting it on a result makes 3, and the caller's release brings it to the expected 2.
      int32_t held = 1;
      for (const auto& made : results) held += made->pFilter == filter.get();
      if (filter->nRefs != held) return false;
    }
    return (!pSource || pSourceRefs() == 1) && table.nRefs == 1;
  }
  // The cast requires that pSource, when set, points to a FakeRowSource.
  int32_t pSourceRefs() const { return static_cast<FakeRowSource*>(pSource)->nRefs; }

  struct Made : FakeResult {
    // The base class keeps its name private, so a second copy is stored here for NameOf to read.
    Made(Log& log, const std::string& name) : FakeResult(log, name), Name(name) {}
    std::string Name;
  };
  // Declared before the results and filters, which refer to it, so that it is destroyed after
  // them.
  Log log;
  std::vector<std::unique_ptr<Made>> results;
  std::vector<std::unique_ptr<FakeFilter>> filters;
  FakeRowSource source;
  // Set to null, it makes both source builders answer null, and bAllReleased then skips the
  // source's count.
  sql::ISqlRowSource* pSource = &source;
  FakeTableSource table;
  sql::ISqlTableDescription* pTable = nullptr;
  // The run and table flags are read at the call and make it throw. The having and bind flags are
  // copied into the object made, which throws later in Prepare or Bind; changing them afterwards
  // does not affect objects already made.
  bool bFailRun = false;
  bool bFailHaving = false;
  bool bFailBind = false;
  bool bFailTable = false;
  int32_t nConditionResults = 0;  // living ones

 private:
  sql::ISqlResult* Make(const std::string& name) {
    // Held through a pointer, so the addresses handed out stay valid when the vector grows.
    results.push_back(std::make_unique<Made>(log, name));
    results.back()->AddRef();  // the caller's reference; the engine keeps the first
    return results.back().get();
  }
};

}  // namespace sqltest
