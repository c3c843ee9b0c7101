"""Calls on several threads give the bytes of the same calls on one."""

import itertools
from concurrent.futures import ThreadPoolExecutor

import quarn
from conftest import picture

FORMATS = ["dxt1", "dxt5", "565", "dxt1a", "dxt3", "4444"]


def jobs():
    return [(number, picture(64, 32, 4, seed=number), fmt)
            for number, fmt in zip(range(12), itertools.cycle(FORMATS))]


def encode_save_load(folder):
    """Encodes, saves and loads one job; returns every byte it produced."""
    def run(job):
        number, image, fmt = job
        levels = quarn.encode(image, fmt, dither=fmt == "565")
        path = folder / f"{number}.tex"
        quarn.save(path, image, fmt, container="dds" if fmt == "dxt5" else "fs70")
        texture = quarn.load(path)
        return levels, path.read_bytes(), [level.tobytes() for level in texture.levels]

    return run


def test_four_threads_give_the_bytes_of_one(tmp_path):
    (tmp_path / "one").mkdir()
    (tmp_path / "four").mkdir()
    serial = [encode_save_load(tmp_path / "one")(job) for job in jobs()]
    with ThreadPoolExecutor(max_workers=4) as pool:
        threaded = list(pool.map(encode_save_load(tmp_path / "four"), jobs()))
    assert threaded == serial
