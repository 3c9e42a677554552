// Callgrind's requests to turn its instrumentation on and off, where
// valgrind's header is installed (else nothing): a benchmark run under
// callgrind with --instr-atstart=no instruments the work it counts alone.
#pragma once

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else  // no valgrind: nothing to tell it
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
