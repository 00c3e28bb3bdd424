// numbers.h - numbers every layer shares: the circle number, in the double
// and the single precision the code that uses it counts in (M_PI is not
// standard C++ and missing on some compilers).
#pragma once

constexpr double Pi = 3.14159265358979323846;
constexpr float PiF = static_cast<float>(Pi);
