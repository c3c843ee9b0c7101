// Images handed in from Python: NumPy uint8 arrays of shape (height, width, 3)
// or (height, width, 4), red-green-blue(-alpha), any strides, turned into the
// codec's blue-green-red-alpha rows.
#ifndef QUARN_PYTHON_IMAGE_INPUT_H
#define QUARN_PYTHON_IMAGE_INPUT_H

#include <pybind11/numpy.h>

#include <cstdint>
#include <vector>

namespace quarn::python {

// An accepted array and where its pixels are. The array is kept referenced,
// so the pixels stay valid while the GIL is released.
struct ArrayPixels {
  pybind11::array array;
  const uint8_t* data = nullptr;
  int32_t height = 0;
  int32_t width = 0;
  int32_t channels = 0;
  pybind11::ssize_t rowStride = 0;  // bytes, as NumPy keeps them (may be negative)
  pybind11::ssize_t pixelStride = 0;
  pybind11::ssize_t channelStride = 0;
};

// Checks `image` (with the GIL held): TypeError for anything but a uint8
// array, ValueError for a shape other than (height, width, 3 or 4) with sides
// of at least 1 or a side too large for the codec's 32-bit sizes. Both name
// the expected shape.
ArrayPixels AcceptImage(const pybind11::object& image);

// The pixels as blue, green, red, alpha bytes (alpha 255 for three
// channels), rows without padding, top row first or (`bottomRowFirst`)
// bottom row first. Needs no GIL.
std::vector<uint8_t> BgraRows(const ArrayPixels& pixels, bool bottomRowFirst);

}  // namespace quarn::python

#endif
