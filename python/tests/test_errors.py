"""Refusals: wrong arrays, names, sides and outputs, with the tool's words."""

import os

import numpy as np
import pytest

import quarn
from conftest import output_name, picture, write_tga

EXPECTED_SHAPE = "(height, width, 3) or (height, width, 4)"


@pytest.mark.parametrize("image,error", [
    (np.zeros((4, 4, 3), np.float32), TypeError),
    (np.zeros((4, 4, 3), np.uint16), TypeError),
    ([[[1, 2, 3]]], TypeError),  # NumPy makes int64 of it
    ("not an image", TypeError),
    (np.zeros((4, 4), np.uint8), ValueError),
    (np.zeros((4, 4, 2), np.uint8), ValueError),
    (np.zeros((4, 4, 5), np.uint8), ValueError),
    (np.zeros((1, 4, 4, 3), np.uint8), ValueError),
    (np.zeros((0, 4, 3), np.uint8), ValueError),
    (np.zeros((4, 0, 4), np.uint8), ValueError),
], ids=lambda case: getattr(case, "__name__", None) or str(getattr(case, "shape", type(case).__name__)))
def test_wrong_arrays_name_the_expected_shape(tmp_path, image, error):
    for call in (lambda: quarn.encode(image, "565"), lambda: quarn.save(tmp_path / "t.dds", image, "565")):
        with pytest.raises(error, match=r"\(height, width, 3\) or \(height, width, 4\)"):
            call()
    assert not os.listdir(tmp_path)


def tool_message(run_tool, tmp_path, image, container, *flags):
    """The tool's complaint about compressing `image` with `flags`, without
    the tool's own prefix (its name or the input's)."""
    source = tmp_path / "in.tga"
    write_tga(source, image)
    result = run_tool("compress", source, "-o", tmp_path / output_name("tool_out", container), "--container",
                      container, *flags)
    assert result.returncode != 0
    first = result.stderr.splitlines()[0]
    return first.split(": ", 1)[1]


@pytest.mark.parametrize("height,width,fmt,container,error", [
    (8, 12, "dxt1", "dds", quarn.EncodeError),
    (6, 8, "dxt5", "dds", quarn.EncodeError),
    (8, 8, "dxt9", "dds", quarn.FormatError),
    (8, 8, "20", "dds", quarn.FormatError),
    (8, 8, "dxt1", "png", quarn.FormatError),
    (8, 8, "dxt5", "fs70", quarn.FormatError),
    (8, 8, "888", "mips", quarn.FormatError),
    (8, 8, "565", "ace", quarn.FormatError),
])
def test_refusals_say_what_the_tool_says(tmp_path, run_tool, height, width, fmt, container, error):
    image = picture(height, width)
    expected = tool_message(run_tool, tmp_path, image, container, "-f", fmt)
    with pytest.raises(error) as raised:
        quarn.save(tmp_path / "out", image, fmt, container=container)
    # Where the tool's advice names its own options, the reason is the same.
    reason, _, advice = expected.partition("; use ")
    if "--" in advice:
        assert str(raised.value).partition("; use ")[0] == reason
    else:
        assert str(raised.value) == expected
    assert isinstance(raised.value, quarn.Error)
    assert not list(tmp_path.glob("out*"))
    if container == "dds":
        with pytest.raises(error, match=reason):
            quarn.encode(image, fmt)


@pytest.mark.parametrize("fmt", [10, 19, "10", "DXT1A", "dxt1a", "565"])
def test_formats_by_name_or_code(fmt):
    assert len(quarn.encode(picture(4, 4), fmt)) == 3


@pytest.mark.parametrize("fmt,error", [(9, quarn.FormatError), (20, quarn.FormatError), (True, TypeError),
                                       (1.5, TypeError), (None, TypeError)])
def test_other_format_values_are_refused(fmt, error):
    with pytest.raises(error):
        quarn.encode(picture(4, 4), fmt)


@pytest.mark.parametrize("container", ["dds", "ace", "mips"])
def test_mip_header_choice_is_for_fs70_only(tmp_path, container):
    with pytest.raises(quarn.FormatError, match="fs70"):
        quarn.save(tmp_path / "t", picture(8, 8), "dxt1", container=container, mip_header=False)
    assert not os.listdir(tmp_path)


def test_unwritable_output_leaves_nothing(tmp_path):
    with pytest.raises(quarn.WriteError, match="cannot create .*missing.*No such file") as raised:
        quarn.save(tmp_path / "missing" / "t.dds", picture(4, 4), "dxt1")
    assert isinstance(raised.value, OSError)
    assert not os.listdir(tmp_path)


def test_refused_image_keeps_the_existing_file(tmp_path):
    target = tmp_path / "t.dds"
    target.write_bytes(b"before")
    with pytest.raises(quarn.EncodeError):
        quarn.save(target, picture(8, 12), "dxt1")
    assert target.read_bytes() == b"before"
    assert os.listdir(tmp_path) == ["t.dds"]


def test_level_files_are_all_written_or_none(tmp_path):
    # A folder in the place of level 2's file makes that level fail.
    (tmp_path / "t_2.bmp").mkdir()
    with pytest.raises(quarn.WriteError, match="t_2.bmp"):
        quarn.save(tmp_path / "t_", picture(16, 16), "565", container="mips")
    assert sorted(os.listdir(tmp_path)) == ["t_2.bmp"]


def test_a_failed_save_leaves_the_previous_level_files_as_they_were(tmp_path):
    quarn.save(tmp_path / "t_", picture(16, 16, seed=1), "565", container="mips")
    before = {p.name: p.read_bytes() for p in tmp_path.iterdir()}
    # Level 2's file turns into a folder: the new set cannot be moved in whole,
    # and the levels already replaced must come back.
    (tmp_path / "t_2.bmp").unlink()
    (tmp_path / "t_2.bmp").mkdir()
    del before["t_2.bmp"]
    with pytest.raises(quarn.WriteError, match="t_2.bmp"):
        quarn.save(tmp_path / "t_", picture(16, 16, seed=2), "565", container="mips")
    after = {p.name: p.read_bytes() for p in tmp_path.iterdir() if p.is_file()}
    assert after == before


@pytest.mark.parametrize("source,error,message", [
    (b"", quarn.ReadError, "not a texture file"),
    (b"PK\x03\x04 not a texture", quarn.ReadError, "not a texture file"),
    (b"DDS " + bytes(20), quarn.ReadError, ""),
    (12, TypeError, "path .* or bytes-like"),
    (None, TypeError, "path .* or bytes-like"),
])
def test_unreadable_sources(source, error, message):
    with pytest.raises(error, match=message):
        quarn.load(source)


def test_missing_file_is_named(tmp_path):
    missing = tmp_path / "nothing.dds"
    with pytest.raises(quarn.ReadError, match=f"^{missing}: cannot open the file"):
        quarn.load(missing)
