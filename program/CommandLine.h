#pragma once

namespace lumiqo {

// The options Lumiqo answers without opening a window: --help (-h) and
// --version (-v) print their text in UTF-8 on stdout. Returns the exit code
// when an option was answered, -1 when the program should start. Any other
// argument is left to Qt (-platform, -style and the like).
int AnswerCommandLine(int argc, char** argv);

}  // namespace lumiqo
