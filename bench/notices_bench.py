"""The cost of a frame of the Help window against the length of the notices."""

from measure import Row, google_benchmarks


def rows():
    micros = {name: record["seconds"] * 1e6 for name, record in google_benchmarks("notices").items()}
    longest, short = micros["notices_frame/longest"], micros["notices_frame/short"]
    yield Row("a frame with 16 MiB of notices (with 50 lines)", "us", longest, short, at_most=2)
