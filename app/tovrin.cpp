/*
 * Passes the command line to TovrinMain, whose result becomes the exit status.
 */
#include "app/EntryPoint.h"

int main(int argc, char** argv) { return TovrinMain(argc, argv); }
