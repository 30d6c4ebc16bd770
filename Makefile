# Set-up, build and the two everyday jobs. `make run` shows a whole simulated visit; `make test`
# builds and runs the test suite. Both install the Debian packages they need first (as root, or
# through sudo).
BUILD ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

DEPS := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev \
        libfmt-dev libcli11-dev libtinyxml2-dev libgeographiclib-dev libsqlite3-dev libs2-dev \
        nlohmann-json3-dev libgps-dev gpsd
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

FUZZ_SECONDS ?= 30
FUZZ_DEPS := clang libclang-rt-14-dev

.PHONY: deps build run test bench clean fuzz

deps:
	@missing=$$(for p in $(DEPS); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/src/cli/sitewalk tour

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

# Builds the libFuzzer targets with clang in build-fuzz and runs each for FUZZ_SECONDS.
fuzz:
	@$(MAKE) --no-print-directory deps DEPS="$(DEPS) $(FUZZ_DEPS)"
	scripts/fuzz.sh -t $(FUZZ_SECONDS) -j $(JOBS)

clean:
	rm -rf $(BUILD)
