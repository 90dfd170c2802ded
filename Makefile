# Entry points for building, running the example and testing korvel.
# BUILD_DIR may be overridden, e.g. `make test BUILD_DIR=/tmp/korvel-build`.

BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ROOT := $(CURDIR)

.PHONY: all build example test bench clean deps

all: build

deps:
	./scripts/install-deps

build: deps
	@if [ ! -f "$(BUILD_DIR)/CMakeCache.txt" ]; then \
	  cmake -S "$(ROOT)" -B "$(BUILD_DIR)" -DCMAKE_BUILD_TYPE=Release; \
	fi
	cmake --build "$(BUILD_DIR)" -j$(JOBS)

example: build
	cd examples/simple && "$(abspath $(BUILD_DIR))/korvel" -e -c korvel.txt

bench: build
	"$(abspath $(BUILD_DIR))/korvel_bench"

test: build
	ctest --test-dir "$(BUILD_DIR)" --output-on-failure -j$(JOBS)

clean:
	rm -rf "$(BUILD_DIR)"
