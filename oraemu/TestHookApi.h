// Functions the library exports for tests, beside the nineteen OCI calls.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/// Sets the folder of the database files (NULL or "" returns to ORAEMU_HOME and the default).
void oraemuSetHome(const char* folder);
/// Databases missing from the folder home are copied there from the folder source when first located.
void oraemuAddHomeSource(const char* home, const char* source);
/// Calls of one OCI function ("oexfet") since the last reset, -1 for an unknown name.
long long oraemuCallCount(const char* name);
/// Clears the call counts and the recorded LONG offsets.
void oraemuResetCounters(void);
/// Copies the offsets of the oflng calls since the last reset (at most capacity); returns their number.
int oraemuLongOffsets(int32_t* offsets, int capacity);
/// Makes statements matching the pattern (a case-insensitive regular expression) fail with the
/// Oracle code. phase 0: at parse, argument the parse error offset (0 for none); phase 1: at
/// execution; phase 2: at the fetch after argument rows. Returns 0, or -1 for a bad pattern or phase.
int oraemuInjectError(const char* pattern, int code, int phase, int argument);
void oraemuClearInjectedErrors(void);
/// Starts (on != 0, forgetting what was kept) or stops the statement recorder: for every statement a
/// cursor runs, its Oracle text, the SQLite text it became and its bind values.
void oraemuRecordStatements(int on);
/// The number of statements recorded.
int oraemuRecordedCount(void);
/// Copies a part of a recorded statement (0 the Oracle text, 1 the SQLite text, 2 the binds as
/// "NAME=value" lines, NULL as <null>) NUL-terminated into at most capacity bytes; returns its full
/// length, or -1 for an index or part that is none.
int oraemuRecordedText(int index, int part, char* buffer, int capacity);
/// Holds every logon that many milliseconds before it checks the login (0, the default: no delay).
void oraemuSetLogonDelay(int milliseconds);

typedef void (*OraemuSetHomeFn)(const char*);
typedef void (*OraemuAddHomeSourceFn)(const char*, const char*);
typedef long long (*OraemuCallCountFn)(const char*);
typedef void (*OraemuResetCountersFn)(void);
typedef int (*OraemuLongOffsetsFn)(int32_t*, int);
typedef int (*OraemuInjectErrorFn)(const char*, int, int, int);
typedef void (*OraemuClearInjectedErrorsFn)(void);
typedef void (*OraemuRecordStatementsFn)(int);
typedef int (*OraemuRecordedCountFn)(void);
typedef int (*OraemuRecordedTextFn)(int, int, char*, int);
typedef void (*OraemuSetLogonDelayFn)(int);

#ifdef __cplusplus
}
#endif
