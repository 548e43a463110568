#pragma once

// Why the last file read or write on this thread failed, in a few words ("not a DDS
// file", "truncated pixel data"). The readers and writers keep their plain boolean
// results; a caller that wants to say why asks right after a false. Each public load or
// save clears it first, so after a success it is empty.
const char* failureReason();

// Records a reason and returns false, so that a reader can `return failBecause("...")`.
// The text must outlive the next call (a string literal).
bool failBecause(const char* reason);
// Records "what: <text of errno>" for a failed open, read, write or close.
bool failBecauseOfErrno(const char* what);
void clearFailureReason();
