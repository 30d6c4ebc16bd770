# Set-up, build and the two everyday jobs. `make run` shows a whole simulated visit; `make test`
# builds and runs the test suite, native and WebAssembly. Both install the Debian packages they
# need first (as root, or through sudo).
BUILD ?= build
BUILD_TYPE ?= Release
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

# The browser build: the app core and the browser host compiled with emscripten.
WEB_BUILD ?= build-web
WEB_CMAKE_FLAGS ?=

DEPS := cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libglm-dev \
        libfmt-dev libcli11-dev libtinyxml2-dev libgeographiclib-dev libsqlite3-dev libs2-dev \
        nlohmann-json3-dev libgps-dev gpsd libexpat1-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

FUZZ_SECONDS ?= 30
FUZZ_DEPS := clang libclang-rt-14-dev

.PHONY: deps build run test test-native bench clean fuzz web web-build web-site web-test \
        web-test-core web-test-page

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

test: test-native web-test

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Installs what the browser build lacks, fetches GeographicLib's source package once into
# $(WEB_BUILD)/deps, and builds the core, the browser host and their tests for WebAssembly.
web-build:
	scripts/web_deps.sh $(WEB_BUILD)/deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(WEB_CMAKE_FLAGS)
	cmake --build $(WEB_BUILD) -j$(JOBS)

# The core's and the browser host's test suites, under node.
web-test-core: web-build
	ctest --test-dir $(WEB_BUILD) --output-on-failure -j$(JOBS)

# The page's npm packages, as the lockfile pins them; installed again only when it changes.
web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund

# The static site: the page, the module and the bundled three.js, ready for any HTTPS host.
web-site: web-build web/node_modules/.package-lock.json
	node web/tools/assemble.mjs $(WEB_BUILD)/site

# Builds the site and serves it on http://127.0.0.1:$(WEB_PORT) until interrupted.
WEB_PORT ?= 8080
web: web-site
	node web/tools/serve.mjs $(WEB_BUILD)/site $(WEB_PORT)

# The page in headless chromium, driven by Playwright; the preview's tests compare its log with the
# native command's. Each test file drives a browser that draws in software, so a few run at once:
# more would only stretch every wait on a shared machine.
PAGE_TEST_JOBS ?= 4
web-test-page: web-site build
	cd web && SITEWALK_SITE=$(abspath $(WEB_BUILD))/site \
	  SITEWALK_CLI=$(abspath $(BUILD))/src/cli/sitewalk \
	  node --test --test-concurrency=$(PAGE_TEST_JOBS) test/

# Every test of the browser build: the core under node, then the page in the browser.
web-test: web-test-core web-test-page

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

# Builds the libFuzzer targets with clang in build-fuzz and runs each for FUZZ_SECONDS.
fuzz:
	@$(MAKE) --no-print-directory deps DEPS="$(DEPS) $(FUZZ_DEPS)"
	scripts/fuzz.sh -t $(FUZZ_SECONDS) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
