/*
 * Checks that a Python object is an 8-bit image of three or four channels and repacks its pixels
 * as contiguous BGRA rows. AcceptImage runs with the GIL held: it converts the input to a NumPy
 * array, rejects it with a TypeError or ValueError, and records the data pointer, sides and byte
 * strides in an ArrayPixels that also keeps the array referenced. BgraRows reads only those
 * recorded fields, so it can run after the GIL is released, and it walks the strides instead of
 * assuming a packed layout.
 */
#include "image_input.h"

#include <limits>
#include <string>

namespace py = pybind11;

namespace quarn::python {

namespace {

constexpr const char* kExpected = "a uint8 array of shape (height, width, 3) or (height, width, 4)";

// Formats the shape the way Python prints a tuple, so a one-dimensional shape of 5 becomes "(5,)"
// with its trailing comma.
std::string ShapeText(const py::array& array) {
  std::string text = "(";
  for (py::ssize_t i = 0; i < array.ndim(); ++i) {
    if (i) text += ", ";
    text += std::to_string(array.shape(i));
  }
  return text + (array.ndim() == 1 ? ",)" : ")");
}

}  // namespace

ArrayPixels AcceptImage(const py::object& image) {
  // Anything NumPy turns into an array (an array, a Pillow image, nested
  // lists) is taken; the dtype decides after that.
  py::array array;
  try {
    // ensure raises for objects NumPy cannot convert; the catch leaves an empty array, so one
    // check below gives a TypeError that names the input's type.
    array = py::array::ensure(image);
  } catch (const py::error_already_set&) {
    array = py::array();
  }
  if (!array) {
    throw py::type_error(std::string("image must be ") + kExpected + ", got " +
                         py::str(py::type::of(image).attr("__name__")).cast<std::string>());
  }
  if (!array.dtype().is(py::dtype::of<uint8_t>())) {
    throw py::type_error(std::string("image must be ") + kExpected + ", got dtype " +
                         py::str(array.dtype()).cast<std::string>());
  }
  // For example, shape (0, 5, 3) and shape (4, 4, 2) both end here with a ValueError.
  if (array.ndim() != 3 || (array.shape(2) != 3 && array.shape(2) != 4) || array.shape(0) < 1 || array.shape(1) < 1) {
    throw py::value_error(std::string("image must be ") + kExpected +
                          " with height and width of at least 1, got shape " + ShapeText(array));
  }
  // The sides must fit the int32_t fields, so the casts below cannot truncate.
  constexpr py::ssize_t kLargest = std::numeric_limits<int32_t>::max();
  if (array.shape(0) > kLargest || array.shape(1) > kLargest) {
    throw py::value_error(std::string("image must be ") + kExpected + " with sides below 2^31, got shape " +
                          ShapeText(array));
  }
  ArrayPixels pixels;
  pixels.data = static_cast<const uint8_t*>(array.data());
  pixels.height = static_cast<int32_t>(array.shape(0));
  pixels.width = static_cast<int32_t>(array.shape(1));
  pixels.channels = static_cast<int32_t>(array.shape(2));
  // Strides are kept as NumPy reports them, so sliced, transposed or reversed views are read in
  // place.
  pixels.rowStride = array.strides(0);
  pixels.pixelStride = array.strides(1);
  pixels.channelStride = array.strides(2);
  pixels.array = std::move(array);
  return pixels;
}

std::vector<uint8_t> BgraRows(const ArrayPixels& pixels, bool bottomRowFirst) {
  const size_t width = static_cast<size_t>(pixels.width);
  // The output is packed with four bytes per pixel: a 3 x 2 image gives 24 bytes.
  std::vector<uint8_t> bgra(width * static_cast<size_t>(pixels.height) * 4);
  const py::ssize_t c = pixels.channelStride;
  for (int32_t y = 0; y < pixels.height; ++y) {
    // With bottomRowFirst set, output row 0 is read from source row height - 1.
    const int32_t sourceRow = bottomRowFirst ? pixels.height - 1 - y : y;
    const uint8_t* in = pixels.data + sourceRow * pixels.rowStride;
    uint8_t* out = bgra.data() + static_cast<size_t>(y) * width * 4;
    for (size_t x = 0; x < width; ++x, in += pixels.pixelStride, out += 4) {
      // Source channels are red, green, blue, so they are written in reverse order.
      out[0] = in[2 * c];
      out[1] = in[c];
      out[2] = in[0];
      out[3] = pixels.channels == 4 ? in[3 * c] : 255;
    }
  }
  return bgra;
}

}  // namespace quarn::python
