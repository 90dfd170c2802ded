# Entry points for building, running the example and testing korvel.
# BUILD_DIR may be overridden, e.g. `make test BUILD_DIR=/tmp/korvel-build`.

BUILD_DIR ?= build
# The sanitized build (test-sanitize) keeps its own folder, so it never mixes with the normal build.
SANITIZE_BUILD_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
ROOT := $(CURDIR)

.PHONY: all configure build example test test-sanitize bench clean deps

all: build

deps:
	./scripts/install-deps

configure: deps
	@if [ ! -f "$(BUILD_DIR)/CMakeCache.txt" ]; then \
	  cmake -S "$(ROOT)" -B "$(BUILD_DIR)" -DCMAKE_BUILD_TYPE=Release; \
	fi

build: configure
	cmake --build "$(BUILD_DIR)" -j$(JOBS)

# The example needs the program alone; the unit tests, the case runner and the benchmarks are built by test and bench.
example: configure
	cmake --build "$(BUILD_DIR)" --target korvel -j$(JOBS)
	cd examples/simple && "$(abspath $(BUILD_DIR))/korvel" -e -c korvel.txt

# MAIN=/path/to/korvel, a build to compare with, adds the North Sea cod fit side by side with it, pinned to processor
# BENCH_PROCESSOR: from its configured start (best of three) and from ten starts near it (some ten minutes).
MAIN ?=
BENCH_PROCESSOR ?= 0
bench: build
	"$(abspath $(BUILD_DIR))/korvel_bench"
	@if [ -n "$(MAIN)" ]; then \
	  set -e; \
	  bench/side_by_side.py --build main="$(MAIN)" --build this="$(abspath $(BUILD_DIR))/korvel" \
	    --run "cod=bench/models:-e -c nscod_fit.txt" --rounds 3 --processor $(BENCH_PROCESSOR) \
	    --output "$${TMPDIR:-/tmp}/korvel_side_by_side"; \
	  bench/cod_near_starts.py --build main="$(MAIN)" --build this="$(abspath $(BUILD_DIR))/korvel" \
	    --processor $(BENCH_PROCESSOR); \
	fi

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure -j$(JOBS)

# The whole suite, unit and end-to-end, built with AddressSanitizer and UndefinedBehaviorSanitizer; any report
# fails the test that raised it.
test-sanitize: deps
	@if [ ! -f "$(SANITIZE_BUILD_DIR)/CMakeCache.txt" ]; then \
	  cmake -S "$(ROOT)" -B "$(SANITIZE_BUILD_DIR)" -DCMAKE_BUILD_TYPE=Release -DKORVEL_SANITIZE=ON; \
	fi
	cmake --build "$(SANITIZE_BUILD_DIR)" -j$(JOBS)
	ctest --test-dir "$(SANITIZE_BUILD_DIR)" --output-on-failure -j$(JOBS)

# The keyword reference, docs/keywords.md, written anew by the built korvel; the test docs.keywords fails while the
# committed file differs from it.
.PHONY: keywords
keywords: build
	"$(abspath $(BUILD_DIR))/korvel" -q all > docs/keywords.md.new
	mv docs/keywords.md.new docs/keywords.md

clean:
	rm -rf "$(BUILD_DIR)" "$(SANITIZE_BUILD_DIR)"
