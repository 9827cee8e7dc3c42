#pragma once
// The polygon of separate arguments (element 21, first syntax): a count,
// then that many x, y pairs, then optionally a fill and a line colour, read
// from the machine's stack through the call's context.
class CComponentBase;

void PolygonArgumentsHandler(void* call, CComponentBase* library, void** arguments);
