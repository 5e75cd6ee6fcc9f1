#pragma once

// Whatever is answered arrives at the remote shell as if it were typed. So an answer holds only numbers that
// describe the terminal: never the title, the clipboard or any other text that the remote side can choose.

#include <string>

#include "emulator.hpp"
#include "parser.hpp"

namespace brisvane::term {

/// The answer to a sequence; empty if it is no query, or one that is not answered.
std::string answer_query(const ControlSequence& sequence, const Emulator& emulator);

}  // namespace brisvane::term
