# Each command installs and builds whatever it needs on Debian 12. The README lists them.

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PYTEST = /usr/bin/python3 -m pytest tests -q -n $(JOBS)

.PHONY: build run test windows dist test-windows test-sanitize lint format fuzz soak bench clean
.NOTPARALLEL:

# $(call prepare,PRESET,PACKAGE GROUPS). Once a preset is configured, Ninja does it again when something changes.
define prepare
@tools/install-packages build $(2)
@test -f build/$(1)/build.ninja || cmake --preset $(1) --log-level=WARNING
endef

build:
	$(call prepare,linux)
	cmake --build --preset linux --target programs

run:
	@test -n "$$DISPLAY" || { echo "There is no display (DISPLAY is not set), so brisvane-app cannot open a window."; \
	    echo "For the console client, run 'make build' and then build/linux/bin/brisvane-cli."; exit 1; } >&2
	@$(MAKE) --no-print-directory build
	build/linux/bin/brisvane-app $(ARGS)

windows:
	$(call prepare,windows,windows)
	cmake --build --preset windows --target programs

dist: windows
	cmake --build --preset windows --target dist

test:
	$(call prepare,linux,test)
	cmake --build --preset linux
	ctest --preset linux -j $(JOBS)
	$(PYTEST)

test-windows:
	$(call prepare,windows,windows test wine)
	cmake --build --preset windows --target all dist
	ctest --preset windows -j $(JOBS)
	$(PYTEST) --build build/windows

test-sanitize:
	$(call prepare,tsan,test sanitize)
	cmake --build --preset tsan --target brisvane-base-tests brisvane-ssh-tests brisvane-session-tests
	ctest --preset tsan -j $(JOBS)
	$(call prepare,sanitize)
	cmake --build --preset sanitize
	ctest --preset sanitize -j $(JOBS)
	$(PYTEST) --build build/sanitize

lint:
	$(call prepare,linux,lint)
	$(call prepare,windows,windows)
	cmake --build --preset linux --target build.ninja
	cmake --build --preset windows --target build.ninja
	tools/lint -j $(JOBS)

format:
	@tools/install-packages lint
	git ls-files -co --exclude-standard '*.?pp' '*.[ch]' | xargs clang-format-19 -i

fuzz:
	$(call prepare,fuzz,sanitize)
	cmake --build --preset fuzz --target $(or $(ONLY:%=brisvane-fuzz-%),fuzzers)
	tools/fuzz $(FUZZ_SECONDS) $(ONLY)

soak:
	$(call prepare,sanitize,test sanitize)
	cmake --build --preset sanitize --target brisvane-app-tests
	tests/rig/launch build/sanitize/bin/brisvane-app-tests --gtest_filter='Soak.*' --gtest_also_run_disabled_tests \
	    --gtest_shuffle $(SEED:%=--gtest_random_seed=%)

bench:
	$(call prepare,linux,test bench)
	cmake --build --preset linux --target programs benchmarks
	bench/run $(ONLY)

clean:
	rm -rf build
