/*
 * Implements the reference-counted compiler and the proxy that holds one reference to it.
 * bAttachEnvironment or bPrepareMode supplies the host objects, and bPrepareMode also makes the
 * compile service, so pGetInterface answers null for the service until then. Parsers need only the
 * tables and the message list, which bReadyToParse provides on demand. Project names arrive as
 * calls on the second interface and end in OfferNames, which fills the ideographic names table.
 * EndCompilation drops the host pointers but keeps the service, tables and messages for the next
 * preparation.
 */
#include "compiler/frontend/component/CompilerObject.h"

#include <cstdio>
#include <new>
#include <string>

#include "common/component/ComponentGlue.h"
#include "common/values/CTypedValue.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/SlotCall.h"
#include "compiler/designators/CandidateSet.h"
#include "compiler/frontend/editor/EditorLines.h"
#include "compiler/frontend/instances/ParserInstance.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "platform/MessageBox.h"

namespace {

// Sub-objects of the editing environment.
enum EnvironmentPart : uint32_t {
  kPartObjectService = 6,
  kPartProject = 9,
  kPartSixteen = 16,
  kPartSeventeen = 17,
};

// The object the environment's object service makes for the compiler.
constexpr uint32_t kEditActionClass = 19;
constexpr uint32_t kEditActionComponent = 53;
constexpr char16_t kEditActionName[] = u"EditeAction";

// Kinds of pGetInterface.
enum CompilerInterfaceKind : uint32_t {
  // Kind 5 yields the one service the compiler owns; kinds 51 and 52 yield a new parser on each
  // request, which the compiler does not keep.
  kInterfaceCompileService = 5,
  kInterfaceEditorParser = 51,
  kInterfaceSourceParser = 52,
};

constexpr uintptr_t kLanguageLevelVersion = 21;
// The project presents its names with this code.
constexpr uintptr_t kPresentAllNames = 2;

// The static table of 16-byte element records handed on to the compiler
// core: none are defined yet, so it is its zero end record alone.
struct ElementRecord {
  uint32_t words[4];
};
constexpr ElementRecord kElementRecords[1] = {};

}  // namespace

CCompiler::CCompiler() noexcept
    : m_column(ColumnOfLanguageCode(component::Settings()[kSettingLanguage])) {}

// Runs only through Release, as the destructor is private. The project is released only if
// m_project is still set: after EndCompilation it is null and this step is skipped.
CCompiler::~CCompiler() {
  ForgetCompiler(this);
  if (m_project) CallSlot<intptr_t>(m_project, kSlotReleaseObject);
  ReleaseEnvironmentObject();
}

int32_t CCompiler::Release() noexcept {
  // fetch_sub gives the count before the subtraction, so 1 means that the last reference has just
  // gone. The result is 0 in either case, not the remaining count.
  if (m_refCount.fetch_sub(1) == 1) delete this;
  return 0;
}

int32_t CCompiler::AddRef() noexcept {
  m_refCount.fetch_add(1);
  return 0;
}

void* CCompiler::pGetInterface(uint32_t kind) noexcept {
  switch (kind) {
    // The cast to the interface comes before the conversion to void*, so that the caller receives
    // the address of the interface part. No reference is added for the caller.
    case kInterfaceCompileService: return m_service ? static_cast<ICompileService*>(m_service.get()) : nullptr;
    case kInterfaceEditorParser: return pNewEditorParser();
    case kInterfaceSourceParser: return pNewParser();
    default: return nullptr;
  }
}

bool CCompiler::bBuildTables() noexcept { return m_tables.bBuild(); }

bool CCompiler::bReadyToParse() noexcept {
  // The list is made once and reused by later parses; if memory fails, the next call tries again.
  if (!m_messages) m_messages.reset(new (std::nothrow) CCompileMessageList);
  m_language.SetMessages(m_messages.get());
  return m_messages && bBuildTables();
}

// Fetches the parts in the order 16, 17, 9, 6 and stores each at once. If part 9 is missing, for
// example, the result is 0 with parts 16 and 17 already replaced, while the project and object
// service keep their former values. A null environment clears only m_environment.
int32_t CCompiler::bAttachEnvironment(void* environment) noexcept {
  m_environment = environment;
  if (!environment) return 0;
  void* parts[4] = {};
  const uint32_t numbers[4] = {kPartSixteen, kPartSeventeen, kPartProject, kPartObjectService};
  for (int i = 0; i < 4; ++i) {
    parts[i] = CallSlot<void*>(environment, kSlotEnvironmentPart, numbers[i]);
    if (!parts[i]) return 0;
    if (i == 0) m_environmentPart16 = parts[i];
    if (i == 1) m_environmentPart17 = parts[i];
    if (i == 2) m_project = parts[i];
    if (i == 3) m_objectService = parts[i];
  }
  m_projectValue = CallSlot<uintptr_t>(environment, kSlotEnvironmentProject);
  CTypedValue parameter;
  // Needs m_objectService, hence its place after the loop. The library keeps the object, not this
  // compiler, and an object kept earlier is released by the call.
  KeepEnvironmentObject(CallSlot<void*>(m_objectService, kSlotObjectRequest, kEditActionClass, kEditActionComponent,
                                        uint32_t(1), uint32_t(1), kEditActionName, kComponent, &parameter));
  return 1;
}

int32_t CCompiler::bSetLanguageLevel(uintptr_t a, uintptr_t b) noexcept {
  // The null test comes first because CallSlot reads the object's first word. Without an
  // environment the level is false; the method's result tells only whether the tables were built.
  m_languageLevel = m_environment && CallSlot<intptr_t>(m_environment, kSlotLanguageLevel, a, b) != 0;
  return bBuildTables() ? 1 : 0;
}

int32_t CCompiler::bIsReservedWord(const char16_t* name) noexcept { return m_tables.bIsReservedWord(name); }

int32_t CCompiler::bPrepare(void* objectService, void* project) noexcept {
  return bPrepareMode(objectService, project, kDefaultMode, nullptr);
}

int32_t CCompiler::bPrepareMode(void* objectService, void* project, uint32_t mode, const char16_t*) noexcept {
  if (!bBuildTables()) return 0;
  m_project = project;
  // An object service already obtained from the environment wins over the argument, whereas the
  // project is replaced every time.
  if (!m_objectService) m_objectService = objectService;
  if (!bReadyToParse()) return 0;
  // The service handed out by pGetInterface stays the same object: a new
  // preparation gives it the new mode.
  if (m_service) m_service->Configure(mode);
  else m_service.reset(new (std::nothrow) CCompileService(*this, mode));
  if (!m_service) return 0;
  // Replaces what bSetLanguageLevel stored, so the later of the two calls decides. A setting of 21
  // gives true, 20 gives false.
  m_languageLevel = component::Settings()[kSettingVmVersion] >= kLanguageLevelVersion;
  // With a null project the value read earlier stays in place.
  if (project) m_projectValue = CallSlot<uintptr_t>(project, kSlotProjectValue);
  return 1;
}

// Forgets the host objects without releasing them. Since m_objectService is null again, the next
// bPrepareMode takes the service it is given.
void CCompiler::EndCompilation() noexcept {
  m_objectService = nullptr;
  m_project = nullptr;
  m_environment = m_environmentPart16 = m_environmentPart17 = nullptr;
}

void* CCompiler::GetTables(uintptr_t* record) noexcept {
  // The caller's record needs at least five words; word 0 is left as it was. The keyword and
  // special name pointers lead into this compiler's own tables, so the caller must hold a
  // reference while using them.
  record[1] = m_projectValue;
  record[2] = reinterpret_cast<uintptr_t>(kElementRecords);
  record[3] = reinterpret_cast<uintptr_t>(TranslationTable());
  record[4] = reinterpret_cast<uintptr_t>(m_tables.pKeywords());
  record[5] = reinterpret_cast<uintptr_t>(m_tables.pSpecialNames(kFirstSpecialNames));
  record[6] = reinterpret_cast<uintptr_t>(m_tables.pSpecialNames(kSecondSpecialNames));
  return this;
}

int32_t CCompiler::nFindWord(const char16_t* text, int32_t* token) noexcept {
  return nFindEditorWord(m_tables, text, token);
}

int32_t CCompiler::bClassifyLine(const CLineRecord* line) noexcept {
  return line ? bClassifyEditorLine(m_tables, *line) : 0;
}

intptr_t CCompiler::CollectProjectNames(void* project) noexcept {
  if (!project) return 0;
  // The collector is the second base class and lies at another address than the object itself.
  // CallSlot passes arguments as they are typed, so without this cast the project would call
  // through the wrong table of operations.
  return CallSlot<intptr_t>(project, kSlotPresentNames, static_cast<INameCollector*>(this), kPresentAllNames);
}

void* CCompiler::EnableIdeographicKeywords() noexcept {
  m_tables.EnableIdeographicKeywords();
  return this;
}

void* CCompiler::pNewEditorParser() noexcept {
  // Null means that the tables, the message list or the parser itself could not be made.
  if (!bReadyToParse()) return nullptr;
  return static_cast<IEditorParser*>(new (std::nothrow) CEditorParser(*this));
}

void* CCompiler::pNewParser() noexcept {
  if (!bReadyToParse()) return nullptr;
  return static_cast<ISourceParser*>(new (std::nothrow) CSourceParser(*this));
}

int32_t CCompiler::ResetCompileStatistics() noexcept {
  CompilerStatistics() = CompileStatistics{0, 0, 0, 0, 0, 0};
  return 0;
}

void CCompiler::ShowCompileStatistics() noexcept {
  CompileStatistics& statistics = CompilerStatistics();
  char text[256];
  // The fixed text and line ends take 135 characters and six 32-bit numbers at most 11 each, 201
  // in all, so the buffer holds the longest report with its terminator.
  std::snprintf(text, sizeof text,
                "Nombre de compilations : %d\r\nNombre de CLeaf : %d\r\nNombre de CNod : %d\r\nNombre de CAny : "
                "%d\r\nNombre de chaines : %d\r\nTaille totale des chaines : %d",
                statistics.compilations, statistics.leaves, statistics.nodes, statistics.values, statistics.strings,
                statistics.stringLength);
  // Widening unit by unit is enough because the report is plain ASCII.
  std::u16string wide(text, text + std::char_traits<char>::length(text));
  platform::ShowMessageBox(0, wide, u"Statistiques de compilation", platform::kMessageBoxOk);
  // The other five counters keep their values until ResetCompileStatistics.
  statistics.compilations = -1;
}

// Skips null names and answers 0 whether or not a name entered the table; OfferName decides that.
int32_t CCompiler::OfferNames(const char16_t* first, const char16_t* second) noexcept {
  for (const char16_t* name : {first, second})
    if (name) OfferName(m_tables.IdeographicKeywords(), m_tables.IdeographicNames(), name);
  return 0;
}

int32_t CCompiler::OfferFirstKindName(const ProjectElementNames* element) noexcept {
  return element ? OfferNames(element->name, nullptr) : 0;
}
int32_t CCompiler::OfferSecondKindName(const ProjectElementNames* element) noexcept {
  return OfferFirstKindName(element);
}
int32_t CCompiler::OfferSecondKindName2(const ProjectElementNames* element) noexcept {
  return OfferFirstKindName(element);
}
int32_t CCompiler::OfferDisplayName(const ProjectElementNames* element) noexcept {
  return OfferFirstKindName(element);
}
int32_t CCompiler::OfferBothNames(const ProjectElementNames* element) noexcept {
  return element ? OfferNames(element->name, element->secondName) : 0;
}
int32_t CCompiler::OfferItemName(const ProjectElementNames* element) noexcept { return OfferFirstKindName(element); }
int32_t CCompiler::OfferItemName2(const ProjectElementNames* element) noexcept { return OfferFirstKindName(element); }

CCompilerProxy::CCompilerProxy(CCompiler* compiler) noexcept : m_compiler(compiler) { compiler->AddRef(); }

// The compiler's tables, built on the first question when no parse has
// built them yet.
const CKeywordTables& CCompilerProxy::Tables() noexcept {
  CKeywordTables& tables = m_compiler->Tables();
  // A proxy may be questioned before any preparation or parse, when the lookup would otherwise
  // meet unbuilt tables.
  if (!tables.bIsBuilt()) tables.bBuild();
  return tables;
}

int32_t CCompilerProxy::nFindKeyword(const char16_t* name, const char16_t** canonical) noexcept {
  return Tables().nFindKeywordSpelling(name, canonical);
}

int32_t CCompilerProxy::nFindBuiltinName(const char16_t* name, const char16_t** canonical) noexcept {
  return nFindSymbol(&Tables(), name, canonical);
}

void CCompilerProxy::Delete() noexcept {
  // This may destroy the compiler, so m_compiler must not be used afterwards.
  m_compiler->Release();
  delete this;
}
