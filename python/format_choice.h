// The module's format and container arguments, and the reasons it refuses a
// request, worded as the quarn tool words them (the names come from the
// tool's own table, cli/format_names.h).
#ifndef QUARN_PYTHON_FORMAT_CHOICE_H
#define QUARN_PYTHON_FORMAT_CHOICE_H

#include <cstdint>
#include <string>

#include "cli/format_names.h"
#include "quarn/codec.hpp"

namespace quarn::python {

// "unknown format 'x'; use one of dxt1, dxt1a, ... (or the codes 10 to 19)".
std::string UnknownFormatMessage(const std::string& name);

// "dds", "fs70", "ace" or "mips" (any case); false when unknown.
bool ContainerFromName(const std::string& name, Container& container);
std::string UnknownContainerMessage(const std::string& name);

// Empty when `container` holds `format`, else why not.
std::string ContainerRefusal(Container container, int32_t format);

// Empty when the codec encodes a `width` x `height` image in `format`, else
// why not, e.g. "DXT1 needs power-of-two sides, the image is 451x300".
std::string EncodeRefusal(int32_t format, int32_t width, int32_t height);

}  // namespace quarn::python

#endif
