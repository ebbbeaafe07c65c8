#pragma once
// Keys the platform window passes to the editor; case does not matter.
enum IKeyCode
{
  kKeySpace = 0,
  kKeyUp = 1,
  kKeyDown = 2,
  kKeyLeft = 3,
  kKeyRight = 4,
  kKeyDigit0 = 5,   // digit d is kKeyDigit0 + d
  kKeyDigit9 = 14,
  kKeyLetterA = 15, // letter n (from 0) is kKeyLetterA + n
  kKeyLetterZ = 40,
};
