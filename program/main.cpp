/*
 * Starts the program with the default endpoints and returns its exit code.
 */
#include "program/Startup.h"

int main(int argc, char** argv) { return lumiqo::StartProgram(argc, argv); }
