"""The terminal engine beside libvterm, and what its history costs. The measuring is in terminal.cpp."""

from measure import Row, google_benchmarks

# The name of each kind of output, and how many times as fast as the peer it must be taken. Each kind has several
# inputs, and is judged by the one on which it does worst beside the peer.
OUTPUTS = {"plain": ("plain lines", 20), "colored": ("colour", 3), "japanese": ("Japanese", 6)}

# How many times as fast as the peer a screen redrawn in place must be taken, at each size and in each way.
REDRAWN = 3

# The same cost, but for noise and the cache misses of touching more memory.
SAME = 1.25


def rows():
    results = google_benchmarks("terminal")

    def speed(name):
        return results[name]["bytes_per_second"] / 1e6

    def microseconds(name):
        return results[name]["seconds"] * 1e6

    for kind, (what, times) in OUTPUTS.items():
        inputs = [name.removeprefix(f"ours/{kind}/") for name in results if name.startswith(f"ours/{kind}/")]

        def ratio(name, kind=kind):
            return speed(f"ours/{kind}/{name}") / speed(f"libvterm/{kind}/{name}")

        worst = min(inputs, key=ratio)
        yield Row(
            f"terminal, {what}, worst of {len(inputs)}: {worst}", "MB/s", speed(f"ours/{kind}/{worst}"),
            speed(f"libvterm/{kind}/{worst}"), at_least=times,
        )
    # "ours/redraw/SIZE/WAY/SEED": each way of redrawing at each size is judged by the seed that does worst.
    ways = {}
    for name in results:
        if name.startswith("ours/redraw/"):
            way, seed = name.removeprefix("ours/redraw/").rsplit("/", 1)
            ways.setdefault(way, []).append(seed)
    for way, seeds in sorted(ways.items(), key=lambda item: int(item[0].split(" ")[0])):

        def redrawn_ratio(seed, way=way):
            return speed(f"ours/redraw/{way}/{seed}") / speed(f"libvterm/redraw/{way}/{seed}")

        worst = min(seeds, key=redrawn_ratio)
        size, what = way.split("/")
        yield Row(
            f"terminal, redrawn at {size}, {what}, worst of {len(seeds)}: {worst}", "MB/s",
            speed(f"ours/redraw/{way}/{worst}"), speed(f"libvterm/redraw/{way}/{worst}"), at_least=REDRAWN,
        )
    # "pieces/redraw/SIZE/WAY/SEED": the same input fed as the window feeds it, beside feeding it whole; the row takes
    # the way that the pieces cost most.
    pieces = [name.removeprefix("pieces/") for name in results if name.startswith("pieces/redraw/")]

    def in_pieces(name):
        return speed(f"pieces/{name}") / speed(f"ours/{name}")

    worst = min(pieces, key=in_pieces)
    yield Row(
        f"terminal, redrawn in pieces of 4 KiB against whole, worst of {len(pieces)}: {worst.removeprefix('redraw/')}",
        "MB/s", speed(f"pieces/{worst}"), speed(f"ours/{worst}"), at_least=1 / SAME,
    )
    kept = {"plain": "plain lines", "colored": "a colour change per word", "japanese": "Japanese"}
    kept["rainbow"] = "colours of its own in every cell"
    for kind, what in kept.items():
        yield Row(f"10,000 lines of history, {what}", "MiB", results[f"memory/{kind}"]["full"] / 2**20, at_most=8)
    yield Row("empty terminal with room for a million lines", "KiB", results["memory/plain"]["empty"] / 2**10)
    yield Row(
        "feeding, a million lines against 10,000", "MB/s", speed("ours/long_history"),
        speed("ours/plain/word000 to word999"), at_least=1 / SAME,
    )
    yield Row(
        "screen copy, a million lines against 10,000", "us", microseconds("copy/long_history"),
        microseconds("copy/usual_history"), at_most=SAME,
    )
    yield Row("re-wrapping 10,000 lines", "ms", microseconds("rewrap") / 1e3)
