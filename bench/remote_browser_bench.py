"""The cost of a frame of the remote file browser against the number of entries."""

from measure import Row, google_benchmarks


def rows():
    micros = {name: record["seconds"] * 1e6 for name, record in google_benchmarks("remote_browser").items()}
    longest, short = micros["browser_frame/50000"], micros["browser_frame/50"]
    yield Row("a frame with 50,000 remote entries (with 50)", "us", longest, short, at_most=2)
