"""The cost of a frame against the length of its list, and that of describing a full terminal."""

from measure import Row, google_benchmarks


def rows():
    micros = {name: record["seconds"] * 1e6 for name, record in google_benchmarks("ui").items()}
    yield Row("a frame with 50,000 rows (with 50)", "us", micros["list_frame/50000"], micros["list_frame/50"], at_most=2)
    yield Row("a frame with 112 x 36 glyphs, before it is shown", "us", micros["grid_frame"])
