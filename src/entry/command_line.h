// The game binary's command line: GNU long options (--name VALUE, --name=VALUE, a name cut
// short as long as it stays unambiguous, "--" ending the options), no arguments besides.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "solver/search.h"

struct CommandLine {
  enum class Action { kPlay, kHelp, kVersion, kMistake };
  Action action = Action::kPlay;
  std::optional<std::string> dir;  // --dir: the game's folder instead of the data folder
  bool fullscreen = false;         // --fullscreen, --window: the last one given counts
  int scale = 0;                   // --scale: the window's whole scale; 0 the largest that fits
  bool capture = false;            // --capture: the pointer captured by a click, not seamless
  bool integerScaling = false;     // --scaling integer (whole factors only); else sharp
  solver::Budget solver;           // --solver-threads, --solver-memory: the solver's share
  std::string mistake;             // for kMistake: what is wrong, one line
};

// The largest scale --scale takes.
constexpr int kMaxScale = 16;

// Reads the arguments after the program's name. --help and --version win over everything
// else given, unless something before them is a mistake.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The usage line, the whole --help text and the whole --version text.
extern const char* const kUsage;
std::string HelpText();
std::string VersionText();

// Answers --help and --version on standard output (exit code 0) and a mistake with its line
// and the usage line on standard error (exit code 2). Called by main for anything but kPlay.
int AnswerCommandLine(const CommandLine& line);
