// Included before everything in the DOS program's build: the C++ library's templates are
// instantiated where they are used, since no libstdc++ is linked in DOS (std::string's
// members are otherwise left to the library's own compiled copies).
#pragma once

#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
// The library's own switch, a reserved name by right.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
#define _GLIBCXX_EXTERN_TEMPLATE 0
