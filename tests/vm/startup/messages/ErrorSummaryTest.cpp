// The summary of an error shown by the error display, line by line.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/startup/messages/ErrorSummary.h"

namespace {

struct SErrorParts {
  const char16_t* position = nullptr;
  uint16_t line = 0xFFFF;
  const char16_t* component = nullptr;
  const char16_t* file = nullptr;
  const char16_t* systemMessage = nullptr;
  int32_t systemCode = 0;
};

TEST(ErrorSummary, OneLineForEachPartTheErrorHas) {
  struct SRow {
    const char* why;
    SErrorParts parts;
    std::u16string summary;
  } rows[] = {
      {"the message alone", {}, u"Boom"},
      {"a place without a line", {u"PROC_Calcul"}, u"Erreur dans PROC_Calcul.\r\nBoom"},
      {"a place, its line and its component", {u"PROC_Calcul", 12, u"Compta"},
       u"Erreur à la ligne 12 de PROC_Calcul (Compta).\r\nBoom"},
      {"a component without a place", {nullptr, 0xFFFF, u"Compta"}, u"Information : Compta\r\nBoom"},
      {"a file", {nullptr, 0xFFFF, nullptr, u"\\Data\\a.fic"}, u"Fichier : \\Data\\a.fic\r\nBoom"},
      {"the system's message and its code", {nullptr, 0xFFFF, nullptr, nullptr, u"Accès refusé", 5},
       u"Boom\r\n\r\nMessage du système :\r\n\r\nAccès refusé (5)"},
      {"the system's message without a code", {nullptr, 0xFFFF, nullptr, nullptr, u"Accès refusé", 0},
       u"Boom\r\n\r\nMessage du système :\r\n\r\nAccès refusé"},
  };
  for (const SRow& row : rows) {
    CXError error;
    error.AssignText(&error.pszMessage, u"Boom");
    if (row.parts.position) error.AssignText(&error.pszPosition, row.parts.position);
    error.wLine = row.parts.line;
    if (row.parts.component) error.SetInfoItem(EIT_COMPOSANT, row.parts.component);
    if (row.parts.file) error.SetInfoItem(EIT_SRCFILE, row.parts.file);
    if (row.parts.systemMessage) error.AssignText(&error.pszSystemMessage, row.parts.systemMessage);
    error.nSystemError = row.parts.systemCode;
    EXPECT_EQ(ErrorSummaryText(error), row.summary) << row.why;
  }
}

TEST(ErrorSummary, AnEmptyErrorGivesAnEmptyText) {
  CXError error;
  EXPECT_EQ(ErrorSummaryText(error), u"");
}

}  // namespace
