#pragma once
// The command line of a program that takes no argument but --help and --version: with
// either, its answer and status 0; with anything else, the fault on standard error and
// status 2; without arguments, nullopt, and the program runs.

#include "cli/options_parser.h"
