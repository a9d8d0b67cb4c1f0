#pragma once

#include <cfloat>

// The chords are fixed to the bit only if every double operation is rounded to
// double by itself. A compiler that carries intermediates wider (x87 without
// SSE2, for one) would draw other greys, so it must not build the field at all.
static_assert(FLT_EVAL_METHOD == 0,
              "the field needs float and double arithmetic evaluated in their own types "
              "(FLT_EVAL_METHOD 0); on 32-bit x86 build with -msse2 -mfpmath=sse");
