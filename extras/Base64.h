#pragma once
// Base64 text of a byte run (alphabet A-Z a-z 0-9 + /, "=" padding).
#include <string>

std::string Base64Encode(const unsigned char* data, int size);
