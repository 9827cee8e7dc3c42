// Views over a data file and queries: their option checks, the look-up of
// a view by name, and the errors of the roads this engine does not offer
// (views built locally and queries need the query engine).
#include "database/context/DatabaseContext.h"

#include <mutex>
#include <string>

#include "common/values/CTypedValue.h"
#include "database/component/EngineManager.h"
#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/datasource/DataSource.h"
#include "database/datasource/QueryDataSource.h"
#include "database/datasource/ViewBuilder.h"
#include "database/context/RecordObject.h"
#include "database/context/SeparateUse.h"
#include "common/values/TypeCodes.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

namespace {

// These are the option bits a view call may carry: 0x107F is bits 0 to 6 plus bit 12. The bit 0x1
// that CreateNumberedView adds lies inside the mask.
constexpr uint32_t kViewOptions = 0x107F;
// This mask lists what is refused, not what is allowed, so a bit absent from it passes
// CheckQueryOptions. The low byte is 0x01: option 0x1 is refused, while 0x4 and 0x20 go through.
constexpr uint32_t kRefusedQueryOptions = 0xF9C9DF01u;
constexpr uint32_t kQueryNeedsConnection = 0x4;
constexpr uint16_t kTypeRawData = 19;
constexpr uint16_t kTypeQueryText = 110;
constexpr uint16_t kTypePlainText = 16;

// Locations of the internal-error texts.
constexpr uint32_t kCreateViewLocation = 86;
constexpr uint32_t kViewCallLocation = 105;
constexpr uint32_t kQueryLocation = 55;

// Option 4 names a connection.
void CheckQueryConnection(uint32_t given, const std::u16string* connection) {
  // A null connection and an empty one count alike as not given. Options 0x4 with a null
  // connection raise the error; options 0x20 with a null connection pass, since the connection
  // matters to this check just when bit 4 is set.
  if ((given & kQueryNeedsConnection) && (!connection || connection->empty()))
    RaiseCoreError(kErrNoConnectionGiven, kQueryLocation);
}

// The options of a query.
void CheckQueryOptions(uint32_t options, const std::u16string* connection) {
  // The bits of kOmittedOptions are taken out before both tests, so they can neither cause a
  // refusal nor demand a connection.
  const uint32_t given = options & ~kOmittedOptions;
  if (given & kRefusedQueryOptions) RefuseOption(kQueryLocation);
  CheckQueryConnection(given, connection);
}

// A query given as a wide text, or by its name alone, takes only options
// 4 and 0x20.
void CheckTextQueryOptions(uint32_t options, const std::u16string* connection) {
  // The mask is 0x24 and works as an allow list, the reverse of CheckQueryOptions. Option 0x2,
  // which CheckQueryOptions lets through, is refused here, and the bits of kOmittedOptions are not
  // taken out first.
  constexpr uint32_t kTextQueryOptions = kQueryNeedsConnection | 0x20;
  if (options & ~kTextQueryOptions) RefuseOption(kQueryLocation);
  CheckQueryConnection(options, connection);
}

// Running a query needs the query engine, which this engine does not hold.
[[noreturn]] void RaiseNoQueryEngine(const std::u16string& query) {
  RaiseCoreError(kErrNotAvailable, kQueryLocation, query.c_str());
}

// (name) the parameters of a query need a name that is one.

bool bIsQueryText(const CTypedValue& text) noexcept {
  // The type alone decides, not the content: an empty value passes once its type is one of the
  // three. ExecuteQuery relies on this.
  const uint16_t type = text.nLowType();
  return type == kTypePlainText || type == kTypeQueryText || type == kTypeRawData;
}

}  // namespace

bool CDatabaseContext::CreateView(const std::u16string& view, const std::u16string& source,
                                  const std::u16string* items, const std::u16string* text, uint32_t options,
                                  uint32_t last) {
  return CreateViewWorker(view, source, items, text, SConditionText(), options, last);
}

// The unnamed type argument is not used; SelectionOf reads the type from the value itself.
bool CDatabaseContext::CreateViewEx(const std::u16string& view, const std::u16string& source,
                                    const std::u16string* items, const std::u16string* text, const CTypedValue& value,
                                    uint32_t, uint32_t options, uint32_t last) {
  return CreateViewWorker(view, source, items, text, SelectionOf(value), options, last);
}

SConditionText CDatabaseContext::SelectionOf(const CTypedValue& value) {
  SConditionText selection;
  // An empty value gives the default selection, the same one CreateView passes when it has no
  // condition at all.
  if (value.bIsEmpty()) return selection;
  CTypedValue copy(value);
  selection.text = RecordValueText(copy);
  // The type is read from the caller's value, not from the copy handed to RecordValueText. Raw
  // data (19) gives a text that is not wide; any other type gives a wide one.
  selection.wide = value.nLowType() != kTypeRawData;
  return selection;
}

// The common end of the creations from a single source. Options and the free name are checked
// before anything is built, so a refusal there leaves no view to undo. The last argument is not
// used.
bool CDatabaseContext::CreateViewWorker(const std::u16string& view, const std::u16string& source,
                                        const std::u16string* items, const std::u16string* sortText,
                                        const SConditionText& selection, uint32_t options, uint32_t) {
  FramedCall call;
  call.fileName = pszErrorFileName(view, nullptr);
  return bRunFramed(call, [&] {
    const uint32_t flags = CheckedOptions(options, kViewOptions, kCreateViewLocation);
    m_core.CheckNameFree(view);
    CQueryDataSource* created = CreateLocalView(view, source, items);
    // The view is already in the core when its first run starts. If the run throws, it is closed
    // here so that no unfilled view stays behind, and the error goes on to bRunFramed to be
    // reported.
    try {
      created->ExecuteQueryText(sortText, selection, flags, 0);
    } catch (...) {
      m_core.CloseDataSource(created);
      throw;
    }
    // Reached after a run that did not throw, so a failed creation is neither noted as a recent
    // query nor made the current source.
    NoteViewRun(view, source, selection);
    m_core.SetCurrentDataSource(created);
    return true;
  });
}

CQueryDataSource* CDatabaseContext::CreateLocalView(const std::u16string& view, const std::u16string& source,
                                                    const std::u16string* items) {
  CFileDataSource& separate = SeparateSource(source, u"", u"");
  // The guard must be a named local: it then lives until the function returns and covers the whole
  // of pCreateView. An unnamed temporary would end before that call began.
  const CSeparateUse use(separate);
  // A null second source with kMergeNone asks for a view of one source, so both compared items are
  // null too; MergeViews uses the same call with all of them filled.
  return m_core.pCreateView(view, separate, nullptr, kMergeNone, items, nullptr, nullptr);
}

bool CDatabaseContext::CreateNumberedView(int32_t* out, const std::u16string& source, const std::u16string* items,
                                          const std::u16string* text, uint32_t options, uint32_t last) {
  // The number is zeroed first and written again once the view exists, so a caller that ignores
  // the result reads 0 after a failure. A null out is accepted.
  if (out) *out = 0;
  // The lock is held from taking the number until the view is made, so another thread that takes
  // this lock cannot come between the two. It is recursive, which lets calls made from here on the
  // same thread take it again.
  std::lock_guard<std::recursive_mutex> lock(m_csCall);
  const int32_t number = m_core.nNextViewNumber();
  const std::string digits = std::to_string(number);
  // The number in decimal is the view's name: number 7 makes the view "7", and options 0x2 become
  // 0x3.
  if (!CreateView(std::u16string(digits.begin(), digits.end()), source, items, text, options | 1, last)) return false;
  if (out) *out = number;
  return true;
}

bool CDatabaseContext::DestroyView(const std::u16string* view) {
  FramedCall call;
  call.levelTwo = true;
  return bRunFramed(call, [&] {
    // Without a name, the current source when it is a view.
    CDataSource* found = view ? m_core.pFindOpenDataSource(*view) : m_core.pGetCurrentDataSource();
    // Having nothing to destroy counts as success: a name that is not open, no current source, or
    // a source that is a data file, which is left open.
    if (!found || !found->bIsView()) return true;
    // The name is copied before the close, because found must not be used after it and the core
    // still needs the name to forget it.
    const std::u16string name = found->LogicalName();
    found->DiscardResult();
    m_core.CloseDataSource(found);
    m_core.bForgetTemporaryName(name);
    return true;
  });
}

// Finds a view by name, an empty name standing for the current source. With quiet set, every
// exception on the way ends as null, whether the source could not be opened or is no view;
// otherwise the caller needs a frame around the call.
CQueryDataSource* CDatabaseContext::pGetView(const std::u16string& name, bool quiet) {
  try {
    CDataSource* source = pGetOperationSource(name, kNeedNoCheck, false, u"");
    // The cast is the test for a view: a source that was found but is of another class gives null,
    // and the error then names it by its logical name.
    auto* view = dynamic_cast<CQueryDataSource*>(source);
    if (!view) RaiseCoreError(kErrSourceNotOpen, kViewCallLocation, source->LogicalName().c_str());
    return view;
  } catch (...) {
    if (quiet) return nullptr;
    throw;
  }
}

bool CDatabaseContext::bViewCall(const std::u16string* view, void (CDataSource::*operation)()) {
  return bOnView(view, [&](CQueryDataSource& found) {
    // A null operation is allowed: the call then checks that the view is there and makes it the
    // current source.
    if (operation) (found.*operation)();
  });
}

// The shared frame of the calls on an existing view. A null view becomes the empty name and so
// means the current source. The view becomes current after the work has returned, so work that
// throws skips that step and the error is reported by bRunFramed.
template <class Work>
bool CDatabaseContext::bOnView(const std::u16string* view, Work&& work) {
  FramedCall call;
  call.fileName = view ? pszErrorFileName(*view, nullptr) : std::u16string();
  return bRunFramed(call, [&] {
    CQueryDataSource* found = pGetView(view ? *view : u"", false);
    work(*found);
    m_core.SetCurrentDataSource(found);
    return true;
  });
}

CDataSource* CDatabaseContext::pOpenQuerySource(const std::u16string& name) {
  CDataSource* source = pGetOperationSource(name, kNeedNoCheck, false, u"");
  // Wider than pGetView: a source that is no view passes too if it holds a query result, hence the
  // base type returned. It throws outside any frame of its own.
  if (!source->bIsView() && !source->bHoldsQueryResult())
    RaiseCoreError(kErrSourceNotOpen, kViewCallLocation, source->LogicalName().c_str());
  return source;
}

bool CDatabaseContext::ExecuteView(const std::u16string& view) { return ExecuteViewWith(&view, SConditionText()); }

bool CDatabaseContext::CreateViewFromValue(const std::u16string& view, const std::u16string& source,
                                           const std::u16string* items, const std::u16string* text,
                                           const CTypedValue& selection, uint32_t options, uint32_t last) {
  return CreateViewEx(view, source, items, text, selection, selection.nLowType(), options, last);
}

bool CDatabaseContext::ExecuteViewFromValue(const std::u16string& view, const CTypedValue& selection) {
  // The selection is read once the name is known to be a view's.
  return bOnView(&view, [&](CQueryDataSource& found) {
    const SConditionText condition = SelectionOf(selection);
    found.ExecuteQuery(condition);
    // A view may have no source object; an empty source name is noted then.
    NoteViewRun(found.LogicalName(), found.pGetSource() ? found.pGetSource()->LogicalName() : u"", condition);
  });
}

// Like ExecuteViewFromValue, but with the selection already turned into text. The view is a
// pointer so that null can mean the current one.
bool CDatabaseContext::ExecuteViewWith(const std::u16string* view, const SConditionText& selection) {
  return bOnView(view, [&](CQueryDataSource& found) {
    found.ExecuteQuery(selection);
    NoteViewRun(found.LogicalName(), found.pGetSource() ? found.pGetSource()->LogicalName() : u"", selection);
  });
}

bool CDatabaseContext::SortView(const std::u16string& view, const std::u16string* sortText) {
  return bOnView(&view, [&](CQueryDataSource& found) { found.SortResult(sortText); });
}

bool CDatabaseContext::ViewToFile(const std::u16string& view) {
  return bOnView(&view, [](CQueryDataSource& found) { found.WriteResultToSource(); });
}

bool CDatabaseContext::FlushView(const std::u16string& view) {
  return bOnView(&view, [](CQueryDataSource& found) { found.PrepareRecordAccess(); });
}

bool CDatabaseContext::UnlockView(const std::u16string& view) {
  return bOnView(&view, [](CQueryDataSource& found) {
    // A view without a file source has no locks to release here, and the call still succeeds and
    // makes the view current.
    if (CFileDataSource* source = found.pGetFileSource()) source->ReleaseLocks();
  });
}

bool CDatabaseContext::SetViewValue(const std::u16string* view, uint32_t) {
  return ExecuteViewWith(view, SConditionText());
}

bool CDatabaseContext::SetViewValueEx(const std::u16string& view, const CTypedValue& value, uint32_t) {
  return ExecuteViewFromValue(view, value);
}

bool CDatabaseContext::ResetView(const std::u16string& view) { return ViewToFile(view); }

bool CDatabaseContext::SetViewOption(const std::u16string* view, const std::u16string* text) {
  return bOnView(view, [&](CQueryDataSource& found) { found.SortResult(text); });
}

void CDatabaseContext::NoteViewRun(const std::u16string& view, const std::u16string& source,
                                   const SConditionText& selection) {
  // The view's identity: its name, its source and its selection.
  CTypedValue condition;
  // The condition is set even for a default selection, so the note gets a value holding the
  // selection's text rather than a null pointer. The wide flag of the selection is not passed on.
  condition.SetString(selection.text.c_str());
  Manager().RecentQueries().NoteQueryRun(Manager().pAuditSink(), nullptr, view, source, 1, &condition);
}

bool CDatabaseContext::ClearCurrentSource() {
  m_core.SetCurrentDataSource(nullptr);
  return true;
}

bool CDatabaseContext::ExecuteQuery(const std::u16string& query) {
  CTypedValue empty;
  // The type has to be set although the value stays empty, because ExecuteSQLQuery refuses a text
  // whose type is not one of the query text types.
  empty.SetType(kTypeQueryText);
  return ExecuteSQLQuery(query, nullptr, 0, empty);
}

// The shared road of the query calls. The check runs first, so a wrong option or a missing
// connection is reported ahead of the general error that the engine is not available. When the
// check passes, that error is raised; the return after it is not reached and just gives the lambda
// its bool type.
template <class Check>
bool CDatabaseContext::bRunQuery(const std::u16string& query, bool errorAsResult, Check&& check) {
  FramedCall call;
  call.levelTwo = errorAsResult;
  call.fileName = pszErrorFileName(query, nullptr);
  return bRunFramed(call, [&] {
    check();
    RaiseNoQueryEngine(query);
    return false;
  });
}

bool CDatabaseContext::ExecuteSQLQuery(const std::u16string& query, const std::u16string* connection,
                                       uint32_t options, const CTypedValue& text) {
  return bRunQuery(query, true, [&] {
    CheckQueryOptions(options, connection);
    // Tested after the options, so a call wrong in both respects reports its options.
    if (!bIsQueryText(text)) RefuseOption(kQueryLocation);
  });
}

bool CDatabaseContext::ExecuteQueryWithParameters(const std::u16string& query, const std::u16string* connection,
                                                  uint32_t options, const CTypedValue*, uint32_t) {
  return bRunQuery(query, false, [&] { CheckQueryOptions(options, connection); });
}

bool CDatabaseContext::ExecuteQueryByNameWithParameters(const std::u16string& query,
                                                        const std::u16string* connection, uint32_t options) {
  // No option bit is refused on this road; the options serve just to tell whether a connection is
  // required.
  return bRunQuery(query, false, [&] { CheckQueryConnection(options, connection); });
}

bool CDatabaseContext::ExecuteQueryText(const std::u16string& query, const std::u16string* connection,
                                        uint32_t options) {
  return bRunQuery(query, true, [&] { CheckTextQueryOptions(options, connection); });
}

bool CDatabaseContext::ExecuteQueryByName(const std::u16string& query, const std::u16string* connection,
                                          uint32_t options, bool reused) {
  return bRunQuery(query, true, [&] {
    CheckQueryOptions(options, connection);
    // A query being run again already owns its name, so the test for a free name would refuse it.
    if (!reused) m_core.CheckNameFree(query);
  });
}

bool CDatabaseContext::ExecuteQueryDescription(const std::u16string& query, const std::u16string* connection,
                                               uint32_t options) {
  return bRunQuery(query, true, [&] { CheckQueryOptions(options, connection); });
}

bool CDatabaseContext::ExecuteQueryThroughSql(const std::u16string& query, bool reused) {
  FramedCall call;
  call.fileName = pszErrorFileName(query, nullptr);
  return bRunFramed(call, [&] {
    const CDataSource* current = currentSource();
    // This test must come before the next line, which reads the current source's name when none
    // was given.
    if (query.empty() && !current) RaiseCoreError(kErrNoCurrentSource, kQueryLocation);
    const std::u16string name = query.empty() ? current->LogicalName() : query;
    if (m_core.bIsKnownName(name)) {
      // Nothing to run: a name of no open view, or a first run of a name
      // no query entry asks to run again (this engine keeps none).
      const CDataSource* open = m_core.pFindOpenDataSource(name);
      // Example: a known name that is an open view, with reused set, goes on to the error below;
      // with reused not set it returns true here.
      if (!open || !open->bIsView() || !reused) return true;
    }
    RaiseNoQueryEngine(name);
  });
}

bool CDatabaseContext::bQueryParameterCall(const std::u16string& query) {
  FramedCall call;
  call.fileName = pszErrorFileName(query, nullptr);
  return bRunFramed(call, [&] {
    const CDataSource* open = m_core.pFindOpenDataSource(query);
    // The source must hold a query result before the missing engine is reported, so an unknown
    // name and a plain data file both get the error that this is no query.
    if (!open || !open->bHoldsQueryResult()) RaiseCoreError(kErrNotAQuery, kQueryLocation, query.c_str());
    RaiseNoQueryEngine(query);
    return false;
  });
}

bool CDatabaseContext::GetQueryParameterList(std::u16string* out, const std::u16string& query) {
  // The list is emptied before the call that fails, so the caller does not go on with old content.
  // The pointer must not be null.
  out->clear();
  return bRunQuery(query, false, [] {});
}

int32_t CDatabaseContext::nRunQueryManagerText(const CTypedValue&) {
  // The return type is written out because the lambda has no return statement and would otherwise
  // be deduced as void, which does not fit the number expected here.
  return int32_t(nRunFramed({}, []() -> uintptr_t { RaiseNoQueryEngine(u""); }));
}

bool CDatabaseContext::ExtractMemoToObject(const CTypedValue&, const std::u16string&) { return true; }
