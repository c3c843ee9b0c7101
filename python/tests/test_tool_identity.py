"""The module writes the bytes the quarn tool writes for the same picture."""

import pytest

import quarn
from conftest import output_name, picture, write_tga

# (format, container, extra tool options, channels, height, width, dither)
CASES = [
    ("dxt1", "dds", [], 3, 64, 32, False),
    ("dxt1a", "dds", [], 4, 32, 32, False),
    ("dxt3", "dds", [], 4, 16, 64, False),
    ("dxt5", "dds", [], 4, 32, 32, False),
    ("dxt5", "dds", [], 3, 8, 8, True),
    ("4444", "dds", [], 4, 13, 7, True),
    ("1555", "dds", [], 4, 20, 9, False),
    ("565", "dds", [], 3, 9, 30, True),
    ("8888", "dds", [], 4, 5, 3, False),
    ("888", "dds", [], 3, 1, 17, False),
    ("555", "dds", [], 3, 6, 6, True),
    ("dxt1", "fs70", [], 3, 32, 64, False),
    ("dxt3", "fs70", ["--no-mip-header"], 4, 16, 16, False),
    ("565", "fs70", [], 3, 10, 12, False),
    ("dxt1", "ace", [], 3, 128, 128, False),
    ("dxt1a", "ace", [], 4, 64, 64, False),
    ("4444", "mips", [], 4, 12, 5, False),
    ("dxt1", "mips", [], 3, 16, 8, False),
]


@pytest.mark.parametrize("fmt,container,options,channels,height,width,dither", CASES)
def test_save_writes_the_tools_bytes(tmp_path, run_tool, fmt, container, options, channels, height, width, dither):
    image = picture(height, width, channels, seed=height * 31 + width)
    source = tmp_path / "source.tga"
    write_tga(source, image)
    (tmp_path / "tool").mkdir()
    (tmp_path / "module").mkdir()
    target = output_name("t", container)
    flags = ["-f", fmt, "--container", container, *options] + (["--dither"] if dither else [])
    result = run_tool("compress", source, "-o", tmp_path / "tool" / target, *flags)
    assert result.returncode == 0, result.stderr

    written = quarn.save(tmp_path / "module" / target, image, fmt, container=container, dither=dither,
                         mip_header="--no-mip-header" not in options)

    tool_names = sorted(p.name for p in (tmp_path / "tool").iterdir())
    assert sorted(p.rsplit("/", 1)[-1] for p in written) == tool_names
    for name in tool_names:
        assert (tmp_path / "module" / name).read_bytes() == (tmp_path / "tool" / name).read_bytes(), name


@pytest.mark.parametrize("fmt,channels,height,width", [("dxt1", 3, 16, 32), ("dxt5", 4, 8, 8), ("565", 3, 7, 5),
                                                       ("888", 4, 3, 10)])
def test_encode_gives_the_levels_of_the_dds_file(tmp_path, fmt, channels, height, width):
    image = picture(height, width, channels, seed=5)
    levels = quarn.encode(image, fmt)
    quarn.save(tmp_path / "t.dds", image, fmt)
    count, side = 1, max(height, width)
    while side > 1:
        side, count = (side + 1) // 2, count + 1
    assert len(levels) == count
    # A DDS file is a 128-byte header and then every level in order.
    assert b"".join(levels) == (tmp_path / "t.dds").read_bytes()[128:]
