"""The cost of a frame of the connections screen against the number of profiles."""

from measure import Row, google_benchmarks


def rows():
    micros = {name: record["seconds"] * 1e6 for name, record in google_benchmarks("connections").items()}
    for view, what in ("tree", "profiles"), ("search", "search results"):
        many, few = micros[f"connections_frame/{view}/5000"], micros[f"connections_frame/{view}/50"]
        yield Row(f"a frame with 5000 {what} (with 50)", "us", many, few, at_most=2)
