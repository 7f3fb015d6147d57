// The target OBBEFEHLAUSFÜHREN <code> = text, which runs one command at once.
#pragma once

namespace orbek {

struct SpecialRegistry;

void registerCommandTarget(SpecialRegistry& r);

}  // namespace orbek
