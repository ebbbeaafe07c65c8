// orvandel: command-line access to the effect's parts (see --help).
#include "tools/orvandel/Commands.h"

#include <iostream>

int main(int argc, char** argv)
{
  return RunOrvandel(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
