#pragma once

// toml++ 3.3 asserts things that malformed input can make untrue, and goes on to report the syntax error if
// it is let. A debug build would abort there, and a release build would tell the optimiser to assume them.
#pragma push_macro("NDEBUG")
#undef NDEBUG
#define TOML_ASSERT(condition) static_cast<void>(0)

#include <toml++/toml.h>

#pragma pop_macro("NDEBUG")
