# One command sets up and runs (make run), one sets up and tests (make test). Missing Debian
# packages are installed non-interactively; a second run installs nothing.

BUILD_DIR  := build
JOBS       := $(shell nproc 2>/dev/null || echo 2)
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# To build and run the program.
BUILD_PACKAGES := build-essential cmake pkg-config liballegro4-dev libfreetype-dev \
                  fonts-dejavu-core x11-utils
# To run the tests and benchmarks: an X server of their own, input events, screenshots, the
# test and benchmark frameworks, clang for the fuzz targets.
TEST_PACKAGES  := googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool \
                  x11-apps imagemagick clang libclang-rt-14-dev

# Installs whichever of the given packages is missing; the package lists are refreshed only
# when something has to be installed.
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing </dev/null; \
	fi
endef

.PHONY: deps test-deps build run test bench fuzz test-sanitize clean

deps:
	$(call install_missing,$(BUILD_PACKAGES))

test-deps: deps
	$(call install_missing,$(TEST_PACKAGES))

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./vorn

test: test-deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-win
