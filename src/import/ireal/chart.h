// An iReal song turned into the tune a player plays once through: repeats,
// numbered endings, one- and two-bar repeats, D.C./D.S. with coda or Fine
// expanded into the plain sequence of bars.
#pragma once

#include "import/ireal/link.h"
#include "import/tune.h"

namespace sorvo::import {

Tune ireal_tune(const IrealSong& song);

}  // namespace sorvo::import
