"""Shared helpers of the module's tests: test pictures, TGA files for the
quarn tool, and running the tool (CTest names it in QUARN_TOOL)."""

import os
import struct
import subprocess

import numpy as np
import pytest


def picture(height, width, channels=3, seed=0):
    """A gradient with noise (RGB or RGBA, top row first); the alpha channel
    runs from 0 to 255 across the image, so every alpha rule has work."""
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:height, 0:width]
    red = x * 255 // max(width - 1, 1)
    green = y * 255 // max(height - 1, 1)
    blue = (x + y) * 127 // max(width + height - 2, 1) + 64
    image = np.stack([red, green, blue], axis=-1) + rng.integers(-24, 25, size=(height, width, 3))
    if channels == 4:
        alpha = (x + 2 * y) * 255 // max(width - 1 + 2 * (height - 1), 1)
        image = np.concatenate([image, alpha[..., None]], axis=-1)
    return np.clip(image, 0, 255).astype(np.uint8)


def write_tga(path, image):
    """An uncompressed true-colour TGA, top row first, as another program
    would write it for the tool to read."""
    height, width, channels = image.shape
    descriptor = 0x20 | (8 if channels == 4 else 0)  # top-left origin, alpha bits
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 8 * channels, descriptor)
    order = [2, 1, 0, 3][:channels]
    path.write_bytes(header + np.ascontiguousarray(image[..., order]).tobytes())


def output_name(stem, container):
    """The name the tool wants for `container`: a file with the container's
    extension, or the prefix of the level files."""
    extension = {"dds": ".dds", "fs70": ".bmp", "ace": ".ace"}.get(container)
    return stem + extension if extension else stem + "_"


@pytest.fixture(scope="session")
def tool():
    path = os.environ.get("QUARN_TOOL", "")
    if not os.path.isfile(path):
        pytest.fail("QUARN_TOOL must name the built quarn tool (CTest sets it)")
    return path


@pytest.fixture
def run_tool(tool):
    def run(*arguments):
        return subprocess.run([tool, *map(str, arguments)], capture_output=True, text=True)

    return run
