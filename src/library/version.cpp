/*
 * Returns the library's version, the SORVO_VERSION macro, as a view.
 */
#include <sorvo/version.h>

namespace sorvo {

std::string_view version() { return SORVO_VERSION; }

}  // namespace sorvo
