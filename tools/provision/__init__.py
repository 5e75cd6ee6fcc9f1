"""Fetches and builds what third_party/dependencies.toml lists."""
