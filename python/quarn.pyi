"""Textures from NumPy images and back.

Images are uint8 arrays of shape (height, width, 3) or (height, width, 4),
red, green, blue(, alpha), top row first. Formats: dxt1, dxt1a, dxt3, dxt5,
4444, 1555, 565, 8888, 888, 555 (or the codes 10 to 19). Every function may
run on many threads at once: the work releases the GIL.
"""

import os
from typing import Literal, Union

import numpy as np
import numpy.typing as npt

FormatName = Literal["dxt1", "dxt1a", "dxt3", "dxt5", "4444", "1555", "565", "8888", "888", "555"]
ContainerName = Literal["dds", "fs70", "ace", "mips"]
Format = Union[FormatName, str, int]
Image = npt.NDArray[np.uint8]
Path = Union[str, bytes, os.PathLike[str], os.PathLike[bytes]]

FORMATS: tuple[str, ...]
CONTAINERS: tuple[str, ...]

class Error(Exception):
    """Base class of the module's errors."""

class FormatError(Error, ValueError):
    """An unknown format or container name, or a container that cannot hold the format."""

class EncodeError(Error, ValueError):
    """The image cannot be encoded in the format (e.g. DXT sides that are not powers of two)."""

class ReadError(Error):
    """The texture cannot be read or decoded."""

class WriteError(Error, OSError):
    """An output file cannot be created or written; nothing is left behind."""

class Texture:
    """A texture read by load(). Every level is a uint8 array of shape
    (height, width, 4) (a volume level: (depth, height, width, 4)), red,
    green, blue, alpha, top row first."""

    @property
    def levels(self) -> list[Image]:
        """The levels of the first face, largest first."""
    @property
    def faces(self) -> list[list[Image]]:
        """The levels of every face: six for a cube map (+x, -x, +y, -y, +z, -z), else one."""
    @property
    def format(self) -> str:
        """How the file stores its pixels: 'DXT1', 'DXT5', 'A8R8G8B8', ..."""
    @property
    def container(self) -> Literal["dds", "fs70", "bmp", "mips", "ace"]:
        """'dds', 'fs70', 'bmp', 'mips' or 'ace'."""
    @property
    def warnings(self) -> list[str]:
        """What the reader noticed, e.g. a file that ends inside a level (decoded with zeros)."""
    @property
    def has_alpha(self) -> bool:
        """Whether some pixel has alpha below 255."""
    @property
    def cube_map(self) -> bool: ...
    @property
    def volume(self) -> bool: ...
    @property
    def srgb(self) -> bool:
        """Whether the file marks its colours as sRGB-encoded."""
    @property
    def declared_levels(self) -> int:
        """The levels the header announces (the file may hold fewer)."""

def encode(image: Image, format: Format, dither: bool = False) -> list[bytes]:
    """Encodes an image into every level of its mip chain, from the image
    itself down to 1 x 1 (each side halved, rounding up), each level as its
    bytes in the format's layout. Raises TypeError/ValueError for an array of
    the wrong dtype or shape, FormatError for an unknown format, EncodeError
    when the image cannot be encoded in the format."""

def save(
    path: Path,
    image: Image,
    format: Format,
    container: Union[ContainerName, str] = "dds",
    dither: bool = False,
    mip_header: bool = True,
) -> list[str]:
    """Encodes an image with its whole mip chain and writes it as a texture
    (for 'mips', `path` is the prefix of the level files path + '0.bmp', ...);
    returns the paths written. Files appear complete or not at all. Raises
    the errors of encode(), and WriteError when a file cannot be written."""

def load(source: Union[str, os.PathLike[str], bytes, bytearray, memoryview]) -> Texture:
    """Reads a texture (DDS, FS70 BMP texture, plain BMP, ACE, per-level mip
    files given the first) from a path or from the bytes of a file (bytes
    are always contents, never a path). Raises ReadError when
    it cannot be read."""
