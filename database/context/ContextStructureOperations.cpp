/*
 * Adapts three data file operations to the context's operation table: each entry receives raw
 * words, turns them into texts, numbers and pointers, calls the CDatabaseContext method behind it
 * and answers 1 or 0. ConvertLocalFile opens its own frame through bRunFramed, while the other two
 * pass straight to a context method and translate its result. InstallStructureOperations puts them
 * at fixed positions.
 */
#include "database/context/ContextStructureOperations.h"

#include <string>

#include "database/context/DatabaseContext.h"
#include "database/context/OperationWords.h"

namespace {

using namespace operationwords;

CProgressGauge* Progress(Words word) noexcept { return reinterpret_cast<CProgressGauge*>(word); }

// (file name, list or "*", options, password, folder, progress).
Words bModifyStructure(IDatabaseContextFace* self, Words names, Words options, Words password, Words folder,
                       Words progress, Words) {
  return Context(self).ModifyStructure(Text(names), uint32_t(options), Text(password), Text(folder),
                                       Progress(progress))
             ? 1
             : 0;
}
// (file name, new password).
Words bChangeFilePassword(IDatabaseContextFace* self, Words name, Words password, Words, Words, Words, Words) {
  return Context(self).ChangeFilePassword(Text(name), Text(password)) ? 1 : 0;
}
// (file name, description, new password, path, options, folder): the
// local converter in a frame of its own.
Words ConvertLocalFile(IDatabaseContextFace* self, Words name, Words description, Words password, Words path,
                       Words options, Words folder) {
  auto* converted = reinterpret_cast<CFileDescription*>(description);
  // Without a description there is nothing to fill, so the answer is 0 before any frame is opened.
  if (!converted) return 0;
  CDatabaseContext& context = Context(self);
  FramedCall call;
  call.fileName = CDatabaseContext::pszErrorFileName(Text(name), nullptr);
  // The lambda returns true whenever the conversion returns, so a 0 can only come from the frame.
  return context.bRunFramed(call, [&] {
    context.ConvertLocalFile(Text(name), *converted, Text(password), Text(path), uint32_t(options), Text(folder),
                             nullptr);
    return true;
  }) ? 1 : 0;
}

}  // namespace

void InstallStructureOperations(ContextOperation* table) noexcept {
  // The table must already hold at least 580 entries, as 579 is the highest position written.
  table[272] = ConvertLocalFile;
  table[548] = bChangeFilePassword;
  table[579] = bModifyStructure;
}
