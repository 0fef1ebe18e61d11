#pragma once

namespace kov {

// Release builds define NDEBUG, yet a level index out of range must still
// stop the program rather than index past the level table, so this check
// stays in every build. The message names the expression and the source
// unit the way the program has always reported it.
void AssertAlways(bool bHolds, const char* szExpression, const char* szUnit);

} // namespace kov
