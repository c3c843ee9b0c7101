// The one translation unit that compiles the resampler (stb_image_resize from
// Debian's libstb-dev). It only ever sees pixels that are already decoded.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
