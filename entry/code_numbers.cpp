// Code numbers as the code fields of the list and the card store them.
#include <string>

#include "entry/entry.h"

std::string ZeroFilledCode(std::string code, int width) {
  if (!code.empty() && static_cast<int>(code.size()) < width) code.insert(0, width - code.size(), '0');
  return code;
}
