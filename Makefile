# make run   - install what is missing, build, start the demo
# make test  - install what is missing, build, run every test (headless)
# make bench - build and run the benchmarks
# make check - unit and end-to-end tests under the sanitizers, and fuzzing
# make package - build the Debian package (bronvelt_VERSION_ARCH.deb in the build directory)
BUILD ?= build
JOBS ?= $(shell nproc)
# Tests run twice as many at once as there are cores: most of their time they
# wait (the end-to-end tests on the program's clock), not compute.
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))

.PHONY: all deps build test run bench check package clean

all: build

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The end-to-end tests that sail a whole survey take a core each (the
# resource "surveys" of CMakeLists.txt): no more of them at once than cores.
test: build
	@printf '{"version": {"major": 1, "minor": 0}, "local": [{"surveys": [{"id": "cores", "slots": %d}]}]}\n' \
	  $(JOBS) >$(BUILD)/test-resources.json
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS) \
	  --resource-spec-file test-resources.json --timeout 900

run: build
	@bash scripts/demo

bench: build
	@set -e; for b in $(BUILD)/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done
	@python3 bench/live_program.py $(BUILD)
	@python3 bench/bench_export.py $(BUILD)

check: deps
	JOBS=$(JOBS) TEST_JOBS=$(TEST_JOBS) bash scripts/check

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz
