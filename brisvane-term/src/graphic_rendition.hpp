#pragma once

#include "parser.hpp"
#include "style.hpp"

namespace brisvane::term {

/// Changes the pen as the parameters of an SGR sequence say. Unknown and invalid ones change nothing.
void apply_graphic_rendition(const Parameters& parameters, Style& pen);

}  // namespace brisvane::term
