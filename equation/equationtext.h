// The fixed texts of equation puzzles, as code page 932 bytes. They are written readably,
// once, in equation/messages.txt; the build makes their bytes from there.
#pragma once

#include "equation/messagetexts.h"
