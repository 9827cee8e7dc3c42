#include "vm/interpreter/context/ExecContext.h"

// The versions of the operation table and its reserved places: each answers
// a fixed value or does nothing, so the places after it keep their positions.

uint32_t CExecContext::nInterfaceVersion() noexcept { return kExecContextVersion; }
uint32_t CExecContext::nOldestCompatibleVersion() noexcept { return kExecContextOldestVersion; }

uint32_t CExecContext::Reserved2() noexcept { return 0; }
void CExecContext::Reserved3() noexcept {}
void CExecContext::Reserved4() noexcept {}
void CExecContext::Reserved5() noexcept {}
void CExecContext::Reserved27() noexcept {}
void CExecContext::Reserved28() noexcept {}
void CExecContext::Reserved29() noexcept {}
void CExecContext::Reserved30() noexcept {}
void CExecContext::Reserved31() noexcept {}
void CExecContext::Reserved32() noexcept {}
void CExecContext::Reserved33() noexcept {}
void CExecContext::Reserved34() noexcept {}
void CExecContext::Reserved35() noexcept {}
void CExecContext::Reserved36() noexcept {}
void CExecContext::Reserved37() noexcept {}
void CExecContext::Reserved38() noexcept {}
void CExecContext::Reserved39() noexcept {}
void CExecContext::Reserved40() noexcept {}
void CExecContext::Reserved41() noexcept {}
void CExecContext::Reserved42() noexcept {}
void CExecContext::Reserved43() noexcept {}
void CExecContext::Reserved44() noexcept {}
void CExecContext::Reserved45() noexcept {}
void CExecContext::Reserved46() noexcept {}
void CExecContext::Reserved47() noexcept {}
void CExecContext::Reserved48() noexcept {}
void CExecContext::Reserved49() noexcept {}
void CExecContext::Reserved50() noexcept {}
void CExecContext::Reserved51() noexcept {}
uint32_t CExecContext::Reserved60() noexcept { return 0; }
void CExecContext::Reserved79() noexcept {}
void CExecContext::Reserved92() noexcept {}
uint32_t CExecContext::Reserved93() noexcept { return 0; }
void CExecContext::Reserved98() noexcept {}
void CExecContext::Reserved99() noexcept {}
uint32_t CExecContext::Reserved109() noexcept { return 0; }
uint32_t CExecContext::Reserved110() noexcept { return 0; }
uint32_t CExecContext::Reserved114() noexcept { return 1; }
uint32_t CExecContext::Reserved115() noexcept { return 0; }
uint32_t CExecContext::Reserved116() noexcept { return 0; }
void CExecContext::Reserved117() noexcept {}
uint32_t CExecContext::Reserved118() noexcept { return 0; }
uint32_t CExecContext::Reserved119() noexcept { return 0; }
uint32_t CExecContext::Reserved129() noexcept { return 0; }
uint32_t CExecContext::Reserved136() noexcept { return 0; }
uint32_t CExecContext::Reserved147() noexcept { return 22; }
uint32_t CExecContext::Reserved150() noexcept { return 1; }
uint32_t CExecContext::Reserved162() noexcept { return 0; }
uint32_t CExecContext::Reserved163() noexcept { return 0; }
uint32_t CExecContext::Reserved177() noexcept { return 0; }
uint32_t CExecContext::Reserved178() noexcept { return 0; }
void CExecContext::Reserved184() noexcept {}
void CExecContext::Reserved186() noexcept {}
void CExecContext::Reserved215() noexcept {}
void CExecContext::Reserved228() noexcept {}
uint32_t CExecContext::Reserved230() noexcept { return 0; }
uint32_t CExecContext::Reserved247() noexcept { return 0; }
uint32_t CExecContext::Reserved270() noexcept { return 0; }
uint32_t CExecContext::Reserved272() noexcept { return 0; }
void CExecContext::Reserved281() noexcept {}
uint32_t CExecContext::Reserved284() noexcept { return 0; }
void CExecContext::Reserved285() noexcept {}
void CExecContext::Reserved299() noexcept {}

uint32_t CExecContext::nLibraryAccessVersion() noexcept { return 18; }
uint32_t CExecContext::LibraryAccessReserved1() noexcept { return 0; }
