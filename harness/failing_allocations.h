#pragma once
// Linked into a test: every nothrow allocation fails from the call with true
// until the call with false, as if memory had run out.

void failAllocations(bool fail);
