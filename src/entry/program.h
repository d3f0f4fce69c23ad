// The main sequence. Returns the exit code; fatal ends arrive as Halt and are turned into
// their exit codes here as well, so tests can run the whole program in-process.
#pragma once

int RunProgram();
