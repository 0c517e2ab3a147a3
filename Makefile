# Vorn's commands. `make run` sets up and starts the program, `make test` sets up and runs the
# whole test suite. Missing Debian packages are installed non-interactively; a second run
# installs nothing and rebuilds only what changed.

BUILD_DIR    := build
ASAN_DIR     := build-asan
FUZZ_DIR     := build-fuzz
WEB_DIR      := build-web
JOBS         := $(shell nproc 2>/dev/null || echo 2)
SUDO         := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
FUZZ_SECONDS ?= 30
# VORN_WERROR=ON (as CI passes it) makes every warning an error; given once, each build folder's
# cache keeps it, so it is passed on only when it is given.
WERROR_FLAG  := $(if $(VORN_WERROR),-DVORN_WERROR=$(VORN_WERROR))

# The package lists. Each is a recursive (=) variable, so that a list naming another is complete
# whatever the order of their definitions; each target below installs every list it needs.
#
# To build and run the program; cairo (with its FreeType fonts), HarfBuzz, which shapes their
# text, and libpng for vorn-render's PDF and PNG pictures (libpng for the icon too); PicoSAT, the
# SAT solver of a proposition's kind and of comparisons; the documents' font metrics are measured
# from DejaVu Sans and from Latin Modern's (lmodern), in which the TeX documents set their labels.
BUILD_PACKAGES = build-essential cmake pkg-config liballegro4-dev libfreetype-dev \
                 fonts-dejavu-core x11-utils libcairo2-dev libharfbuzz-dev libpng-dev picosat \
                 lmodern
# To build the Debian package: dpkg-shlibdeps, and file, with which CPack finds the executables.
PACKAGE_PACKAGES = dpkg-dev file
# To build the page: Debian's emscripten (em++ and its prebuilt system libraries).
WEB_PACKAGES = emscripten
# To test the page and measure it: Chromium in headless mode, driven through chromium-driver by
# Selenium (Debian's, so run with /usr/bin/python3), and Pillow to read its screenshots.
WEB_TEST_PACKAGES = chromium chromium-driver python3-selenium python3-pil
# To run the tests and benchmarks: an X server of their own, input events, the X headers for
# reading screenshots, the test and benchmark frameworks, clang and its sanitizer runtime for
# the fuzz targets, valgrind for the memory check of a whole session, the readers of the
# document formats (xmllint and libxml2, the fuzz target's SVG parser, rsvg-convert, poppler's
# PDF tools, Graphviz, which is also the benchmarks' yardstick, and ImageMagick), and the
# package's checks (lintian, desktop-file-validate, man); pdflatex with the standalone class,
# TikZ and Latin Modern for the TikZ documents, and Debian's Python with jsonschema for the
# JSON and markdown for the truth tables' pipe tables (installed without their recommends, as
# every package here). The suite builds the package and the page and tests both.
TEST_PACKAGES = $(BUILD_PACKAGES) $(PACKAGE_PACKAGES) $(WEB_PACKAGES) $(WEB_TEST_PACKAGES) \
                googletest libgtest-dev libbenchmark-dev libx11-dev xvfb xdotool \
                clang libclang-rt-14-dev valgrind libxml2-utils libxml2-dev librsvg2-bin \
                poppler-utils graphviz imagemagick lintian desktop-file-utils man-db \
                texlive-latex-extra texlive-pictures lmodern python3-jsonschema \
                python3-markdown
# Emscripten's tools find Debian's acorn only here: the image's own node comes first on PATH.
WEB_ENV := NODE_PATH=/usr/share/nodejs

# install_missing LIST: installs whichever of the packages is missing; the package lists are
# refreshed only when something has to be installed, and a lock held by another apt or dpkg
# run is waited for (tools/install-packages.sh says how long).
install_missing = @sh tools/install-packages.sh $(1)

.PHONY: deps package-deps web-deps source-deps test-deps build test-build run package web test fuzz test-sanitize bench readme-pictures clean

deps:
	$(call install_missing,$(BUILD_PACKAGES))

package-deps:
	$(call install_missing,$(BUILD_PACKAGES) $(PACKAGE_PACKAGES))

web-deps:
	$(call install_missing,$(BUILD_PACKAGES) $(WEB_PACKAGES))

test-deps:
	$(call install_missing,$(TEST_PACKAGES))

# apt-get source needs a deb-src entry: the page and the Windows build compile the SAT solver
# from Debian's source package (model/solver.cmake fetches it), the Windows build the graphics
# library too. When apt knows the source of one of them not, the entry is written from the
# configured Debian archive entries (tools/enable-deb-src.sh) and the lists are refreshed.
SOURCE_PACKAGES = picosat allegro4.4
source-deps:
	@unknown=; for p in $(SOURCE_PACKAGES); do \
	  apt-cache showsrc $$p 2>/dev/null | grep -q "^Package: $$p$$" || unknown=yes; \
	done; \
	[ -z "$$unknown" ] || { $(SUDO) sh tools/enable-deb-src.sh && sh tools/install-packages.sh --update; }

# build/ leaves VORN_BUILD_TESTS as its cache has it: off on a fresh clone, so that no test tool
# is needed to build and run the program, and on once test-build has set it.
build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# build/ with the tests and benchmarks: a missing test tool stops the configuration. From then
# on build/'s cache keeps them on, and `make build` or `make run` reconfigures nothing.
test-build: test-deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BUILD_TESTS=ON \
	  $(WERROR_FLAG)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR) && ./vorn

# build/vorn_VERSION_ARCH.deb, through CPack's DEB generator (package/CMakeLists.txt), with
# the page that `web` builds.
package: package-deps build web
	cd $(BUILD_DIR) && cpack --config CPackConfig.cmake

# The page in build-web/: build-web/index.html, the module, style, script and font in one file.
# The documents' font metrics, the page's font and its intro fragment (the subtitle, hint and
# help of words/intro_page.txt) come from a host build in build-web/host/, which runs the tools
# that make them (emscripten's build cannot).
web: web-deps source-deps
	@[ -f $(WEB_DIR)/host/CMakeCache.txt ] && [ -z "$(WERROR_FLAG)" ] || \
	  cmake -S . -B $(WEB_DIR)/host -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF $(WERROR_FLAG)
	cmake --build $(WEB_DIR)/host -j $(JOBS) --target vorn_document_font vorn_intro_fragment
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DVORN_HOST_GENERATED_DIR=$(CURDIR)/$(WEB_DIR)/host/generated
	$(WEB_ENV) cmake --build $(WEB_DIR) -j $(JOBS)

# The suite in build/ (unit, drawing, archive, file, command-line, GUI, package and page tests),
# then every fuzz target for a bounded time.
test: test-build web
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz

fuzz: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON \
	  $(WERROR_FLAG)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	tests/fuzz/run_fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# The unit and command-line tests built with AddressSanitizer and UndefinedBehaviorSanitizer (not
# the GUI, page and package tests, which make test runs). The archive tools that run during the
# build are not checked for leaks; the tests are.
test-sanitize: test-deps
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_BUILD_TESTS=ON \
	  $(WERROR_FLAG)
	ASAN_OPTIONS=detect_leaks=0 cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'gui|web|package'

bench: test-build web
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	status=0; bench/run_benchmarks.sh $(BUILD_DIR) || status=$$?; \
	  /usr/bin/python3 bench/bench_web.py $(WEB_DIR)/index.html || status=1; exit $$status

# The README's picture of each format, made by vorn-render and its formats' readers, and of the
# page, in the web tests' headless Chromium; the files in docs/ are documentation and are
# committed.
readme-pictures: test-deps build web
	docs/make_pictures.sh $(BUILD_DIR) docs
	/usr/bin/python3 docs/page_picture.py $(WEB_DIR)/index.html docs/web-page.png

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR) build-win

-include platform/windows/windows.mk
