"""The cost of a frame of Settings and of the profile editor once a Save has found a problem, and of the forwards
dialog with many forwards."""

from measure import Row, google_benchmarks


def rows():
    micros = {name: record["seconds"] * 1e6 for name, record in google_benchmarks("dialogs").items()}
    refused, unsaved = micros["settings_frame/refused"], micros["settings_frame/unsaved"]
    yield Row("a frame of Settings after a refused Save (before one)", "us", refused, unsaved, at_most=1.2)
    refused, unsaved = micros["profile_editor_frame/refused"], micros["profile_editor_frame/unsaved"]
    yield Row("a frame of the profile editor after a refused Save (before one)", "us", refused, unsaved, at_most=1.2)
    many, one = micros["forwards_frame/100"], micros["forwards_frame/1"]
    yield Row("a frame with 100 forwards (with 1)", "us", many, one)
