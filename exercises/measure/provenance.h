// Where and how a measurement ran, read when it runs: the processor, the cores it may use, the
// compiler and its standard library, and the date. Both measurements start their outputs with it.
#ifndef GRAPHS_MEASURE_PROVENANCE_H
#define GRAPHS_MEASURE_PROVENANCE_H

#include <string>

std::string processor();
std::string cores();
std::string compiler();
std::string now();

#endif
