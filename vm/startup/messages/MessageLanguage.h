#pragma once
// The nation of the run's messages: the language of the loaded project's
// regional settings for that nation, and the message translation file the
// project names for it, given to every loaded component.
#include <cstdint>

class CProjectDescription;
class CVM;

// Makes the nation the one of the run's messages. changed (when given)
// receives 1 unless the nation was the current one already and none was
// forced. False when switching the run's language failed.
bool bSetMessageLanguage(CVM& vm, uint32_t nation, bool* changed, uintptr_t passOn) noexcept;

// What a loaded project asks of a nation: the run's language from its
// regional settings, then its message file (none listed: the translation
// stays). False when switching the language failed.
bool bApplyProjectNation(CVM& vm, const CProjectDescription& description, uint32_t nation,
                         uintptr_t passOn) noexcept;
