// The Python module `quarn`: encode NumPy images into textures, save them in
// every container the quarn tool writes, and load textures back into arrays.
// Every call works on its own state and releases the GIL while it encodes,
// writes or reads, so threads of one process run side by side.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "format_choice.h"
#include "image_input.h"
#include "output_file_set.h"
#include "quarn/codec.hpp"
#include "texture_loading.h"

namespace py = pybind11;

namespace quarn::python {

namespace {

// Count is not a kind of error; it sizes g_errorTypes, giving one slot for each kind before it.
enum class ErrorKind { Format, Encode, Read, Write, Count };

// Raised inside the module's C++ code (also while the GIL is released) and
// turned into the matching quarn.Error subclass on the way out.
class ModuleError : public std::runtime_error {
 public:
  ModuleError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

// The exception types, created once at import and kept for the life of the
// process (never released, so no Python object outlives the interpreter in
// a C++ destructor).
PyObject* g_errorTypes[static_cast<int>(ErrorKind::Count)] = {};

// Creates the class by calling type(name, bases, body), just as a Python class statement would.
// Setting __module__ makes it show as quarn.Name. The class is stored on the module, and release()
// hands the new reference to the caller. The returned pointer therefore stays valid with no
// py::object holding it.
PyObject* MakeErrorType(py::module_& module, const char* name, const py::tuple& bases, const char* doc) {
  py::dict body;
  body["__doc__"] = doc;
  body["__module__"] = "quarn";
  py::object type = py::reinterpret_borrow<py::object>(reinterpret_cast<PyObject*>(&PyType_Type))(name, bases, body);
  module.attr(name) = type;
  return type.release().ptr();
}

// Integers are turned into their decimal text and go through the same parser as names, so 10 and
// "10" give the same code. bool is a subclass of int in Python, so it is excluded here; True and
// False then get the TypeError at the end.
int32_t FormatArgument(const py::object& format) {
  if (py::isinstance<py::str>(format)) {
    const std::string name = format.cast<std::string>();
    const int32_t code = cli::ParseFormat(name);
    if (code < 0) throw ModuleError(ErrorKind::Format, UnknownFormatMessage(name));
    return code;
  }
  if (py::isinstance<py::int_>(format) && !py::isinstance<py::bool_>(format)) {
    const std::string text = py::str(format).cast<std::string>();
    const int32_t code = cli::ParseFormat(text);
    if (code < 0) throw ModuleError(ErrorKind::Format, UnknownFormatMessage(text));
    return code;
  }
  throw py::type_error("format must be a name such as 'dxt1' or a code 10 to 19, got " +
                       py::str(py::type::of(format).attr("__name__")).cast<std::string>());
}

// Dds is only an initial value. ContainerFromName overwrites it on success, and a false return
// raises FormatError.
Container ContainerArgument(const std::string& name) {
  Container container = Container::Dds;
  if (!ContainerFromName(name, container)) throw ModuleError(ErrorKind::Format, UnknownContainerMessage(name));
  return container;
}

// Called with the GIL held and before any encoding. An empty refusal text means the format can
// encode the image at this size.
void RefuseUnencodable(int32_t format, const ArrayPixels& pixels) {
  const std::string refusal = EncodeRefusal(format, pixels.width, pixels.height);
  if (!refusal.empty()) throw ModuleError(ErrorKind::Encode, refusal);
}

// Any status other than Ok becomes an EncodeError carrying StatusText.
void RequireOk(Status status) {
  if (status != Status::Ok) throw ModuleError(ErrorKind::Encode, StatusText(status));
}

EncodeOptions OptionsFor(int32_t format, bool dither) {
  EncodeOptions options;
  options.format = format;
  options.dither = dither;
  return options;
}

// The view borrows bgra's buffer, so bgra must outlive every use of the view. planes is 4 because
// BgraRows always writes four bytes per pixel.
ImageView ViewOf(const std::vector<uint8_t>& bgra, const ArrayPixels& pixels) {
  ImageView view;
  view.pixels = bgra.data();
  view.width = pixels.width;
  view.height = pixels.height;
  view.planes = 4;
  return view;
}

// The format is parsed before the image is checked, so a bad format is reported even when the
// image is also bad. Python objects are touched only outside the released block.
py::list Encode(const py::object& image, const py::object& format, bool dither) {
  const int32_t code = FormatArgument(format);
  const ArrayPixels pixels = AcceptImage(image);
  RefuseUnencodable(code, pixels);
  EncodedTexture texture;
  {
    // No Python object may be used inside this block. pixels.data stays valid because pixels holds
    // its array. If RequireOk throws, the release guard takes the GIL back before the exception
    // reaches pybind11.
    py::gil_scoped_release release;
    const std::vector<uint8_t> bgra = BgraRows(pixels, false);
    RequireOk(EncodeTexture(ViewOf(bgra, pixels), OptionsFor(code, dither), texture));
  }
  py::list levels;
  // Each level becomes one bytes object, in the order of texture.levels.
  for (const EncodedLevel& level : texture.levels) {
    levels.append(py::bytes(reinterpret_cast<const char*>(level.bytes.data()), level.bytes.size()));
  }
  return levels;
}

// Passes one level's bytes to its file, which the caller commits once every
// level is made.
class ForwardingSink final : public ByteSink {
 public:
  // Holds only a reference, so the sink must not outlive the file set member it forwards to.
  explicit ForwardingSink(ByteSink& target) : target_(target) {}
  void Write(const void* data, size_t byteCount) override { target_.Write(data, byteCount); }

 private:
  ByteSink& target_;
};

// One file per level, all of them or none, through the tool's file set: a
// failed move puts back the files the earlier levels had replaced.
std::vector<std::string> SaveLevelFiles(const std::string& prefix, const ImageView& view, const EncodeOptions& options,
                                        const WriteOptions& writeOptions) {
  cli::OutputFileSet files;
  std::vector<std::string> targets;
  std::string error;
  // The encoder calls this once per level. Level 2 with prefix "sky_" gives "sky_2.bmp". Once
  // error is set, every later call returns nullptr without adding a file, so the first failure is
  // the one reported.
  const LevelSinkOpener openLevel = [&](int32_t level) -> std::unique_ptr<ByteSink> {
    if (!error.empty()) return nullptr;
    const std::string target = prefix + std::to_string(level) + ".bmp";
    ByteSink* member = files.Add(target, error);
    if (!member) return nullptr;
    targets.push_back(target);
    return std::make_unique<ForwardingSink>(*member);
  };
  const Status status = EncodeToContainer(view, options, Container::MipFiles, openLevel, writeOptions);
  // The file set's error is reported before the encoder's status, because a null sink from the
  // opener is what stopped the encoder.
  if (!error.empty()) throw ModuleError(ErrorKind::Write, error);
  RequireOk(status);
  // No target is in place until Commit, so an encoder failure above leaves no level files behind.
  if (!files.Commit(error)) throw ModuleError(ErrorKind::Write, error);
  return targets;
}

std::vector<std::string> Save(const py::object& path, const py::object& image, const py::object& format,
                              const std::string& containerName, bool dither, bool mipHeader) {
  // os.fsdecode accepts str, bytes or os.PathLike and always yields a str.
  const std::string target = py::module_::import("os").attr("fsdecode")(path).cast<std::string>();
  const Container container = ContainerArgument(containerName);
  const int32_t code = FormatArgument(format);
  const std::string refusal = ContainerRefusal(container, code);
  if (!refusal.empty()) throw ModuleError(ErrorKind::Format, refusal);
  // mip_header defaults to True, so only an explicit False with another container is refused.
  if (!mipHeader && container != Container::Fs70) {
    throw ModuleError(ErrorKind::Format, "mip_header=False applies to container='fs70' only");
  }
  const ArrayPixels pixels = AcceptImage(image);
  RefuseUnencodable(code, pixels);

  // The release lasts until the function returns, including the exception paths. Everything below
  // uses only C++ data.
  py::gil_scoped_release release;
  // BMP-based containers store the bottom row first.
  const bool bottomRowFirst = container == Container::Fs70 || container == Container::MipFiles;
  const std::vector<uint8_t> bgra = BgraRows(pixels, bottomRowFirst);
  WriteOptions writeOptions;
  writeOptions.fs70MipHeader = mipHeader;
  // The mips container writes several files through SaveLevelFiles; every other container writes
  // one file through AtomicFile.
  if (container == Container::MipFiles) {
    return SaveLevelFiles(target, ViewOf(bgra, pixels), OptionsFor(code, dither), writeOptions);
  }
  cli::AtomicFile file;
  std::string error;
  // The file appears at target only when Commit succeeds; a failed encode leaves nothing under
  // that name.
  if (!file.Open(target, error)) throw ModuleError(ErrorKind::Write, error);
  RequireOk(EncodeToContainer(ViewOf(bgra, pixels), OptionsFor(code, dither), container, file, writeOptions));
  if (!file.Commit(error)) throw ModuleError(ErrorKind::Write, error);
  // A one-element list, so both branches return the paths they wrote.
  return {target};
}

// What quarn.load returns.
struct LoadedTexture {
  // After Load, levels is the same list object as faces[0], not a copy.
  py::list levels;
  py::list faces;
  std::string format;
  std::string container;
  py::list warnings;
  bool hasAlpha = false;
  bool cubeMap = false;
  bool volume = false;
  bool srgb = false;
  // Copied from the header and may exceed the number of levels actually decoded.
  uint32_t declaredLevels = 0;
};

// The labels match CONTAINERS, plus "bmp" for plain BMP files, which load reports but save does
// not write. The final return covers values outside the listed cases.
const char* ContainerLabel(TextureContainer container) {
  switch (container) {
    case TextureContainer::Dds:
      return "dds";
    case TextureContainer::Fs70Bmp:
      return "fs70";
    case TextureContainer::PlainBmp:
      return "bmp";
    case TextureContainer::MipFiles:
      return "mips";
    case TextureContainer::Ace:
      return "ace";
  }
  return "?";
}

// For example, an 8 x 4 level gives shape (4, 8, 4), and a volume level of depth 2 gives (2, 4, 8,
// 4). After ToRgbaTopRowFirst, the bytes in bgra are already red, green, blue, alpha.
py::array LevelArray(const TextureLevel& level) {
  std::vector<py::ssize_t> shape = {py::ssize_t(level.height), py::ssize_t(level.width), 4};
  if (level.depth > 1) shape.insert(shape.begin(), py::ssize_t(level.depth));
  py::array_t<uint8_t> array(shape);
  std::copy(level.bgra.begin(), level.bgra.end(), array.mutable_data());
  return std::move(array);
}

// Path sources go through LoadTextureFile, which can bring in the further files of a mip set. Byte
// sources go straight to ReadTexture, so they are always read as a single file.
LoadedTexture Load(const py::object& source) {
  TextureImage texture;
  std::string error;
  bool ok = false;
  // bytes objects are neither str nor path-like, so they fall through to the buffer branch.
  if (py::isinstance<py::str>(source) || py::hasattr(source, "__fspath__")) {
    const std::string path = py::module_::import("os").attr("fsdecode")(source).cast<std::string>();
    py::gil_scoped_release release;
    ok = LoadTextureFile(path, texture, error);
    if (ok) ToRgbaTopRowFirst(texture);
  } else if (PyObject_CheckBuffer(source.ptr())) {
    // An immutable copy, so no other thread can change the bytes under the
    // reader.
    const py::bytes bytes = py::isinstance<py::bytes>(source)
                                ? py::reinterpret_borrow<py::bytes>(source)
                                : py::reinterpret_steal<py::bytes>(PyBytes_FromObject(source.ptr()));
    // A null result means PyBytes_FromObject failed and left a Python error set, which this
    // rethrows.
    if (!bytes) throw py::error_already_set();
    char* data = nullptr;
    Py_ssize_t size = 0;
    // data points into bytes, which stays referenced while the GIL is released below.
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    py::gil_scoped_release release;
    ok = ReadTexture(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size), texture, error);
    if (ok) ToRgbaTopRowFirst(texture);
  } else {
    throw py::type_error("source must be a path (str or os.PathLike) or bytes-like, got " +
                         py::str(py::type::of(source).attr("__name__")).cast<std::string>());
  }
  // Read errors are raised only after the GIL is held again.
  if (!ok) throw ModuleError(ErrorKind::Read, error);

  LoadedTexture loaded;
  // The arrays are built with the GIL held. Each face becomes a list of level arrays.
  for (const std::vector<TextureLevel>& face : texture.faces) {
    py::list levels;
    for (const TextureLevel& level : face) levels.append(LevelArray(level));
    loaded.faces.append(levels);
  }
  // An empty faces list leaves levels as an empty list.
  if (!texture.faces.empty()) loaded.levels = loaded.faces[0];
  loaded.format = texture.format.name;
  loaded.container = ContainerLabel(texture.container);
  for (const std::string& warning : texture.warnings) loaded.warnings.append(warning);
  loaded.hasAlpha = texture.hasAlpha;
  loaded.cubeMap = texture.cubeMap;
  loaded.volume = texture.volume;
  loaded.srgb = texture.srgb;
  loaded.declaredLevels = texture.declaredLevels;
  return loaded;
}

}  // namespace

}  // namespace quarn::python

PYBIND11_MODULE(quarn, module) {
  using namespace quarn::python;
  module.doc() =
      "Textures from NumPy images and back.\n\n"
      "Images are uint8 arrays of shape (height, width, 3) or (height, width, 4),\n"
      "red, green, blue(, alpha), top row first. Formats: dxt1, dxt1a, dxt3,\n"
      "dxt5, 4444, 1555, 565, 8888, 888, 555 (or the codes 10 to 19). Every\n"
      "function may run on many threads at once: the work releases the GIL.";

  const py::object exception = py::reinterpret_borrow<py::object>(PyExc_Exception);
  // Error derives only from Exception. Its subclasses also derive from ValueError or OSError, so a
  // caller catching those built-in types catches them too.
  PyObject* base = MakeErrorType(module, "Error", py::make_tuple(exception), "Base class of the module's errors.");
  const py::object error = py::reinterpret_borrow<py::object>(base);
  g_errorTypes[int(ErrorKind::Format)] =
      MakeErrorType(module, "FormatError", py::make_tuple(error, py::reinterpret_borrow<py::object>(PyExc_ValueError)),
                    "An unknown format or container name, or a container that cannot hold the format.");
  g_errorTypes[int(ErrorKind::Encode)] =
      MakeErrorType(module, "EncodeError", py::make_tuple(error, py::reinterpret_borrow<py::object>(PyExc_ValueError)),
                    "The image cannot be encoded in the format (e.g. DXT sides that are not powers of two).");
  g_errorTypes[int(ErrorKind::Read)] =
      MakeErrorType(module, "ReadError", py::make_tuple(error), "The texture cannot be read or decoded.");
  g_errorTypes[int(ErrorKind::Write)] =
      MakeErrorType(module, "WriteError", py::make_tuple(error, py::reinterpret_borrow<py::object>(PyExc_OSError)),
                    "An output file cannot be created or written; nothing is left behind.");
  // Only ModuleError is mapped here, using its kind as the index into g_errorTypes. Other
  // exceptions are not caught, so they reach pybind11's other translators.
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const ModuleError& failure) {
      PyErr_SetString(g_errorTypes[int(failure.kind())], failure.what());
    }
  });

  // The code numbers 10 to 19 are not listed; FormatArgument accepts them.
  module.attr("FORMATS") = py::make_tuple("dxt1", "dxt1a", "dxt3", "dxt5", "4444", "1555", "565", "8888", "888", "555");
  module.attr("CONTAINERS") = py::make_tuple("dds", "fs70", "ace", "mips");

  module.def("encode", &Encode, py::arg("image"), py::arg("format"), py::arg("dither") = false,
             "Encodes an image into every level of its mip chain, from the image\n"
             "itself down to 1 x 1 (each side halved, rounding up). `format` is a\n"
             "name ('dxt1', 'dxt5', '565', ...) or a code 10 to 19; `dither` applies\n"
             "the ordered dither to the format's precision. Each level is its bytes\n"
             "in the format's layout: 4x4 blocks row by row, or pixels row by row\n"
             "from the top (16-bit words little-endian).\n\n"
             "Raises TypeError/ValueError for an array of the wrong dtype or shape,\n"
             "FormatError for an unknown format, EncodeError when the image cannot be\n"
             "encoded in the format (DXT formats need power-of-two sides).");
  module.def("save", &Save, py::arg("path"), py::arg("image"), py::arg("format"), py::arg("container") = "dds",
             py::arg("dither") = false, py::arg("mip_header") = true,
             "Encodes an image with its whole mip chain and writes it as a texture;\n"
             "returns the paths written. Containers: 'dds'; 'fs70' (an FS70 BMP\n"
             "texture: dxt1, dxt1a, dxt3, 4444, 1555, 565 or 8888; `mip_header=False`\n"
             "makes the header declare the first level only); 'ace' (dxt1 or dxt1a);\n"
             "'mips' (one FS70 BMP texture per level: `path` is a prefix, the files\n"
             "are path + '0.bmp', path + '1.bmp', ...). The bytes are those the quarn\n"
             "tool writes for the same image. Files appear complete or not at all:\n"
             "they are written under a temporary name and renamed when done.\n\n"
             "Raises the errors of encode(), and WriteError when a file cannot be\n"
             "written.");
  module.def("load", &Load, py::arg("source"),
             "Reads a texture from a path (str or os.PathLike) or from bytes: DDS\n"
             "(block and pixel formats, cube maps, volumes), FS70 BMP textures, plain\n"
             "BMP, ACE, and per-level mip files given the first ('sky_0.bmp' brings\n"
             "'sky_1.bmp', ...). Raises ReadError, with the reason the quarn tool gives,\n"
             "when it cannot be read.");

  py::class_<LoadedTexture>(module, "Texture",
                            "A texture read by load(). Every level is a uint8 array of shape\n"
                            "(height, width, 4) (a volume level: (depth, height, width, 4)),\n"
                            "red, green, blue, alpha, top row first.")
      .def_readonly("levels", &LoadedTexture::levels, "The levels of the first face, largest first.")
      .def_readonly("faces", &LoadedTexture::faces,
                    "The levels of every face: six for a cube map (+x, -x, +y, -y, +z, -z), else one.")
      .def_readonly("format", &LoadedTexture::format, "How the file stores its pixels: 'DXT1', 'DXT5', 'A8R8G8B8', ...")
      .def_readonly("container", &LoadedTexture::container, "'dds', 'fs70', 'bmp', 'mips' or 'ace'.")
      .def_readonly("warnings", &LoadedTexture::warnings,
                    "What the reader noticed, e.g. a file that ends inside a level (decoded with zeros).")
      .def_readonly("has_alpha", &LoadedTexture::hasAlpha, "Whether some pixel has alpha below 255.")
      .def_readonly("cube_map", &LoadedTexture::cubeMap)
      .def_readonly("volume", &LoadedTexture::volume)
      .def_readonly("srgb", &LoadedTexture::srgb, "Whether the file marks its colours as sRGB-encoded.")
      .def_readonly("declared_levels", &LoadedTexture::declaredLevels,
                    "The levels the header announces (the file may hold fewer).")
      .def("__repr__", [](const LoadedTexture& texture) {
        // Works for volume arrays too: shape[-2] is the width and shape[-3] is the height, so
        // (256, 512, 4) gives "512x256".
        std::string sides;
        if (py::len(texture.levels) > 0) {
          const py::tuple shape = texture.levels[0].attr("shape");
          sides = ", " + py::str(shape[py::len(shape) - 2]).cast<std::string>() + "x" +
                  py::str(shape[py::len(shape) - 3]).cast<std::string>();
        }
        return "<quarn.Texture " + texture.container + " " + texture.format + sides + ", " +
               std::to_string(py::len(texture.levels)) + " levels>";
      });
}
