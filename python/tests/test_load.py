"""Reading textures into arrays: files another writer made, built here byte
by byte, and the module's own output read back."""

import pathlib
import struct

import numpy as np
import pytest

import quarn
from conftest import output_name, picture

DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PIXELFORMAT, DDSD_MIPMAPCOUNT = 0x1, 0x2, 0x4, 0x1000, 0x20000
DDPF_ALPHAPIXELS, DDPF_FOURCC, DDPF_RGB = 0x1, 0x4, 0x40
CAPS_COMPLEX, CAPS_TEXTURE, CAPS_MIPMAP = 0x8, 0x1000, 0x400000
CAPS2_CUBEMAP_ALL_FACES = 0x200 | 0xFC00


def dds_header(width, height, levels, pixel_format, caps2=0):
    flags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | (DDSD_MIPMAPCOUNT if levels > 1 else 0)
    caps = CAPS_TEXTURE | (CAPS_COMPLEX | CAPS_MIPMAP if levels > 1 else 0) | (CAPS_COMPLEX if caps2 else 0)
    return (b"DDS " + struct.pack("<7I", 124, flags, height, width, 0, 0, levels) + bytes(44) + pixel_format +
            struct.pack("<5I", caps, caps2, 0, 0, 0))


def argb_format():
    return struct.pack("<8I", 32, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)


def dxt1_format():
    return struct.pack("<2I4s5I", 32, DDPF_FOURCC, b"DXT1", 0, 0, 0, 0, 0)


def argb_words(rgba):
    """Pixels as 32-bit little-endian words 0xAARRGGBB."""
    return b"".join(struct.pack("<I", a << 24 | r << 16 | g << 8 | b) for r, g, b, a in rgba)


LEVEL0 = [(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0), (10, 20, 30, 40)]  # 2x2, top row first
LEVEL1 = [(7, 8, 9, 255)]


def test_32_bit_dds_from_another_writer():
    texture = quarn.load(dds_header(2, 2, 2, argb_format()) + argb_words(LEVEL0) + argb_words(LEVEL1))
    assert (texture.container, texture.format, texture.declared_levels) == ("dds", "A8R8G8B8", 2)
    assert len(texture.levels) == 2 and len(texture.faces) == 1
    np.testing.assert_array_equal(texture.levels[0], np.array(LEVEL0, np.uint8).reshape(2, 2, 4))
    np.testing.assert_array_equal(texture.levels[1], np.array(LEVEL1, np.uint8).reshape(1, 1, 4))
    assert texture.has_alpha and not texture.warnings and not texture.cube_map


def test_truncated_file_warns_and_decodes_what_it_holds():
    whole = dds_header(2, 2, 2, argb_format()) + argb_words(LEVEL0) + argb_words(LEVEL1)
    texture = quarn.load(whole[:-2])
    assert texture.warnings and "level 1" in texture.warnings[0]
    np.testing.assert_array_equal(texture.levels[0], np.array(LEVEL0, np.uint8).reshape(2, 2, 4))


def test_dxt1_block_from_another_writer():
    # Colour 0 pure red, colour 1 pure blue (red > blue: four colours); rows
    # use index 0, 1, 2 (two thirds red) and 3 (two thirds blue).
    block = struct.pack("<HHI", 0xF800, 0x001F, 0b11111111_10101010_01010101_00000000)
    texture = quarn.load(dds_header(4, 4, 1, dxt1_format()) + block)
    assert texture.format == "DXT1"
    rows = [(255, 0, 0, 255), (0, 0, 255, 255), (170, 0, 85, 255), (85, 0, 170, 255)]
    expected = np.repeat(np.array(rows, np.uint8)[:, None, :], 4, axis=1)
    np.testing.assert_array_equal(texture.levels[0], expected)


def test_cube_map_faces_in_order():
    colours = [(40 * face, 255 - 40 * face, face, 255) for face in range(6)]
    data = dds_header(1, 1, 1, argb_format(), CAPS2_CUBEMAP_ALL_FACES) + b"".join(argb_words([c]) for c in colours)
    texture = quarn.load(bytearray(data))
    assert texture.cube_map and len(texture.faces) == 6
    assert [tuple(face[0][0, 0]) for face in texture.faces] == colours
    assert texture.levels[0].tolist() == texture.faces[0][0].tolist()


@pytest.mark.parametrize("container", ["dds", "fs70", "mips"])
@pytest.mark.parametrize("channels", [3, 4])
def test_lossless_round_trip_keeps_rows_and_channels(tmp_path, container, channels):
    image = picture(6, 10, channels, seed=channels)
    written = quarn.save(tmp_path / output_name("t", container), image, "8888", container=container)
    texture = quarn.load(pathlib.Path(written[0]))
    assert texture.container == container
    rgba = image if channels == 4 else np.concatenate([image, np.full((6, 10, 1), 255, np.uint8)], axis=-1)
    np.testing.assert_array_equal(texture.levels[0], rgba)
    assert [level.shape for level in texture.levels] == [(6, 10, 4), (3, 5, 4), (2, 3, 4), (1, 2, 4), (1, 1, 4)]


@pytest.mark.parametrize("fmt,container", [("dxt1", "dds"), ("dxt5", "dds"), ("dxt1a", "ace"), ("dxt3", "fs70"),
                                           ("565", "mips")])
def test_module_reads_what_the_tool_decodes(tmp_path, run_tool, fmt, container):
    image = picture(16, 16, 4, seed=3)
    written = quarn.save(tmp_path / output_name("t", container), image, fmt, container=container)
    result = run_tool("decode", written[0], tmp_path / "level1.bmp", "--level", "1")
    assert result.returncode == 0, result.stderr
    ours = quarn.load(written[0]).levels[1]
    tools = quarn.load(str(tmp_path / "level1.bmp"))
    assert tools.container == "bmp"
    # The tool's picture holds alpha only when the texture has any.
    kept = 4 if tools.has_alpha else 3
    np.testing.assert_array_equal(ours[..., :kept], tools.levels[0][..., :kept])


@pytest.mark.parametrize("view", [
    lambda image: image[:, ::-1],
    lambda image: image[::-2, 1::2],
    lambda image: image.transpose(1, 0, 2),
    lambda image: image[..., :3],
    lambda image: np.asfortranarray(image),
], ids=["mirrored", "strided", "transposed", "channel_slice", "fortran"])
def test_non_contiguous_arrays_encode_as_their_copies(view):
    image = view(picture(16, 32, 4, seed=9))
    assert not image.flags.c_contiguous
    assert quarn.encode(image, "dxt5") == quarn.encode(np.ascontiguousarray(image), "dxt5")
