#pragma once

// The tests' own main (test_main.cpp) counts an exit from the code under
// test, during any test, as a failure: the process then ends with a status
// of its own, which ctest counts as one, whatever status the code gave (an
// exit(0) would otherwise pass). It works where death tests cannot run
// (WebAssembly), through the handlers that exit runs.

constexpr int kExitDuringATestStatus = 86;

// Called first in a death test's child, whose exit is what the test expects.
void exitIsExpected();
