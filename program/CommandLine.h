#pragma once

namespace lumiqo {

// The options Lumiqo answers without opening a window: --help (-h) and
// --version (-v) print their text in UTF-8 on stdout; an option that is
// neither Lumiqo's nor one of Qt's own (-platform, -style and the like)
// prints a usage line on stderr, exit code 2. Returns the exit code when the
// command line was answered, -1 when the program should start.
int AnswerCommandLine(int argc, char** argv);

}  // namespace lumiqo
