// The error stack of the MUPA32 library and every code it pushes. Results
// follow the library's rule: 0 (or a count, index or pointer) for success,
// -9 (or null) after a code was pushed on the error stack, -1 for success
// with warning codes left on the stack.
#pragma once

#include <cstdint>

// ---- error stack ------------------------------------------------------------
// Every code the library pushes.
enum MupaErrorCode : uint16_t {
  kErrMissingValue = 1,      // mask 0, field without cells, bad sizing mode
  kErrResultsFull = 2,       // caller's result buffer too small
  kErrBadImage = 3,          // image descriptor invalid
  kErrBadRect = 4,           // rectangle outside the image or too large
  kErrOptionByte0 = 5,
  kErrOptionByte1 = 6,
  kErrTypesNotOffered = 7,   // warning: the call still succeeds
  kErrBadMode = 8,           // recognition mode not 1..3
  kErrNoDictInRun = 11,
  kErrCountRange = 13,       // capacity or count out of range
  kErrCapacityFull = 14,     // a fixed pool, array or buffer is full
  kErrDictOpen = 1001,
  kErrDictRead = 1002,       // read or seek failed, short read, malformed data
  kErrDictHeader = 1004,     // magic or version
  kErrDictVersion = 1007,
  kErrDictFormat = 1008,
  kErrDictKind = 1009,
  kErrDictByte7 = 1010,
  kErrDictByte8 = 1011,
  kErrDictByteCombination = 1014,
  kErrDictBudget = 1015,     // load block too small for a section
  kErrDictTrailing = 1016,   // data after the end of the file
  kErrDictClose = 1017,
  kErrNoCharTypes = 2001,    // dictionary kind carries no character types
  kErrNeighbourMap = 6001,
  kErrManyDicts = 6002,
  kErrStrokeExtraction = 6003,
  kErrBadArgument = 7001,
  kErrNoMemory = 7002,
  kErrNoFreeEnv = 7004,
  kErrDictLoaded = 7005,     // a dictionary with this path is loaded
  kErrDictRegistered = 7006,
  kErrNoFreeDict = 7007,
  kErrNoDictInEnv = 7008,    // none usable / not registered
  kErrDictNotOwned = 7011,
  kErrDictInUse = 7012,      // still registered to an environment
  kErrEnvOpenAtEnd = 7013,
  kErrDictLoadedAtEnd = 7014,
};

constexpr int kErrorSlots = 32;

// Newest code first, each code at most once. Defined in error_stack.cpp.
struct ErrorStack {
  int16_t count;
  uint16_t codes[kErrorSlots];
};
extern ErrorStack g_errorStack;

void ClearErrorStack();
// Puts `code` in front; a code already held moves to the front, a full stack
// drops the new code.
void PushErrorCode(uint16_t code);
// Copies min(n, count) codes, newest first; returns the stack's count.
int CopyErrorStack(uint16_t* destination, int n);
int GetErrorCount();
