#include "compiler/statements/InternalProcedures.h"

#include <climits>
#include <memory>
#include <new>

#include "common/text/NameKey.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/syntax/SyntaxRecords.h"

namespace {

// A line no code is on: a declaration visible only there is never visible.
constexpr int32_t kNowhere = INT32_MIN;

// The procedure record of the statement holds the header, an empty list
// and the body, as a routine's tree does; the name is under the header.
const CLeaf* pProcedureName(const CNod* record) noexcept {
  const CNod* header = record ? record->child[0] : nullptr;
  const CNod* keyword = header ? header->child[0] : nullptr;
  const CNod* name = keyword && keyword->child[2] ? keyword->child[2]->child[0] : nullptr;
  const CLeaf* leaf = name ? name->leaf : nullptr;
  return leaf && leaf->text && *leaf->text ? leaf : nullptr;
}

// The record of the name, made when the table has none; null when memory
// is short.
CInternalProcedureScope* pEnterProcedure(CNameTable& table, const char16_t* name) noexcept {
  CNameKey key;
  key.source = name;
  int32_t index = -1;
  if (CInternalProcedureScope* found = pFindInternalProcedure(table, key, &index)) return found;
  try {
    auto scope = std::make_unique<CInternalProcedureScope>();
    scope->name = name;
    scope->foldedName = FoldedNameKey(name);
    table.ChildScopes().push_back(std::move(scope));
    return table.ChildScopes().back().get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// A declaration a second time compiles into a record made anew under the
// same number.
CInternalProcedureScope* pResetProcedure(CNameTable& table, CInternalProcedureScope* scope) noexcept {
  for (auto& child : table.ChildScopes()) {
    if (child.get() != scope) continue;
    auto fresh = std::unique_ptr<CInternalProcedureScope>(new (std::nothrow) CInternalProcedureScope);
    if (!fresh) return nullptr;
    fresh->name = std::move(scope->name);
    fresh->foldedName = std::move(scope->foldedName);
    DestroyScopeTree(child->table);
    child = std::move(fresh);
    return child.get();
  }
  return scope;
}

// The routine's names the procedure may use are those that need no
// storage of the routine: its local variables and loop variables live in
// the routine's own frame, which the procedure's code does not reach, so
// the procedure sees them as names declared nowhere it can read them (a
// use is reported as not visible).
bool bSharedWithProcedure(const CNameEntry& entry) noexcept {
  if (entry.value == IK_LOCAL_VARIABLE) return false;
  return !entry.declaration || (entry.declaration->slot < 0 && entry.declaration->loopLevel < 0);
}

bool bEnterRoutineName(CNameTable& table, const CNameEntry& entry) noexcept {
  if (bSharedWithProcedure(entry)) {
    CNameKey key;
    key.source = entry.display.c_str();
    return table.pInsert(entry.declaration, entry.value, key) != nullptr;
  }
  const CInstrType type = entry.declaration ? entry.declaration->type : CInstrType{0, 0};
  CDeclaredName* hidden = table.pAddDeclaration({entry.display, type, u""}, entry.value);
  if (!hidden) return false;
  hidden->firstLine = hidden->lastLine = kNowhere;
  return true;
}

bool bCompileModule(CCodeGenerator& generator, CInternalProcedureScope& scope, const CNod* record) noexcept {
  CNameTable* names = generator.pLocalNames();
  const auto enter = [&scope](const CNameEntry& entry) { return bEnterRoutineName(scope.table, entry); };
  if (!names || !names->bVisitEntries(enter)) return false;
  // The structures the routine declares are types of the procedure too.
  if (!names->bShareCountedItems(scope.table)) return false;
  // The procedure's code is written into buffers of its own, so that the
  // routine's code, still being written, stays apart.
  auto buffers = std::unique_ptr<CompilerWorkBuffers>(new (std::nothrow) CompilerWorkBuffers);
  if (!buffers || !buffers->bAllocated()) return false;
  auto clone = std::unique_ptr<CCodeGenerator>(
      new (std::nothrow) CCodeGenerator(generator.CloneSetup(&scope.header, &scope.table), *buffers));
  if (!clone) return false;
  clone->nGenerate(record);
  const CGrowBuffer& code = clone->Code();
  try {
    scope.module.assign(code.pData(), code.pData() + code.nLength());
  } catch (const std::bad_alloc&) {
    return false;
  }
  scope.compiled = true;
  return true;
}

}  // namespace

CInternalProcedureScope* pFindInternalProcedure(CNameTable& table, CNameKey& key, int32_t* index) noexcept {
  *index = -1;
  if (!key.source || !*key.source) return nullptr;
  if (!*key.key) UpdateNameKey(key);
  auto& children = table.ChildScopes();
  for (size_t i = 0; i < children.size(); ++i) {
    if (children[i]->foldedName.empty()) children[i]->foldedName = FoldedNameKey(children[i]->name.c_str());
    if (children[i]->foldedName != key.key) continue;
    *index = int32_t(i);
    return children[i].get();
  }
  return nullptr;
}

void DeclareInternalProcedures(CCodeGenerator& generator, const CNod* statements) noexcept {
  CNameTable* names = generator.pLocalNames();
  if (!names) return;
  for (const CNod* cell = statements; cell; cell = cell->child[1]) {
    const CNod* statement = cell->child[0];
    const CLeaf* kind = statement && statement->child[0] ? statement->child[0]->leaf : nullptr;
    if (!kind || kind->kind != TK_522) continue;
    if (const CLeaf* name = pProcedureName(statement->child[1])) pEnterProcedure(*names, name->text);
  }
}

void CompileInternalProcedure(CCodeGenerator& generator, const CNod* statement) noexcept {
  const CNod* record = statement->child[1];
  const CLeaf* name = pProcedureName(record);
  CNameTable* names = generator.pLocalNames();
  if (!name || !names) return;
  CInternalProcedureScope* scope = pEnterProcedure(*names, name->text);
  if (scope && scope->compiled) scope = pResetProcedure(*names, scope);
  if (!scope || !bCompileModule(generator, *scope, record))
    generator.ReportMessage(kErrConstructRefused, name, {});
}
