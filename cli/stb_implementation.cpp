// The one translation unit that compiles stb_image_write, which writes the
// TGA and BMP files of `decode` (pictures the tool made itself, never
// untrusted input). Images are read by the tool's own decoders.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
