// Fatal ends. The platform never calls exit(): it throws a Halt that main (and tests) catch.
#pragma once
#include <string>

struct Halt {
  int code;  // the process exit code
};

// Writes "Runtime error N" to the console and ends the program with exit code N.
// Called by the file layer for an unhandled input/output failure (100 short read, 101 write).
[[noreturn]] void RunError(int code);
