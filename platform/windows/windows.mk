# Windows build and tests, included by the top Makefile.
#   make windows       cross-builds build-win/vorn.exe and build-win/vorn-render.exe (32-bit,
#                      i686-w64-mingw32), statically linked with Allegro built here from Debian's
#                      source package of the library, with our two input patches for Wine.
#   make windows-zip   build-win/vorn-VERSION-win32.zip: both programs, the page (make web),
#                      README.txt, licences.
#   make test-windows  runs the GUI tests against build-win/vorn.exe under Wine in Xvfb, then
#                      checks the zip and runs vorn-render.exe unpacked from it.
# Missing Debian packages are installed non-interactively; a second run installs and rebuilds
# nothing. Every variable here starts with WIN_ so as not to meet the top Makefile's.

WIN_DIR         := build-win
WIN_ABS_DIR     := $(CURDIR)/$(WIN_DIR)
WIN_PLATFORM    := platform/windows
WIN_TOOLCHAIN   := $(CURDIR)/$(WIN_PLATFORM)/toolchain-i686-w64-mingw32.cmake
# Our changes to the library, applied in this order (each file says why).
WIN_PATCHES     := $(CURDIR)/$(WIN_PLATFORM)/allegro-dinput-fallback.patch \
                   $(CURDIR)/$(WIN_PLATFORM)/allegro-input-wakeup.patch
WIN_JOBS        := $(shell nproc 2>/dev/null || echo 2)
# VORN_WERROR=ON, as for the Linux build: every warning of Vorn's own code is an error.
WIN_WERROR_FLAG := $(if $(VORN_WERROR),-DVORN_WERROR=$(VORN_WERROR))

# The cross compiler, patch for our changes to the library, and everything the host build needs
# (the top Makefile's BUILD_PACKAGES): the host's Allegro for the resource archive and exedat,
# and the host's cairo, HarfBuzz and libpng, without which the host build does not configure.
# The Windows build has none of these three (Debian builds them for no Windows) and writes no
# PDF or PNG. Emscripten (WEB_PACKAGES) builds the page that the zip carries, with its copyright
# file, which configuring the zip's rules reads. Recursive (=), as the top Makefile's lists, so
# that it is complete whatever the order of definitions.
WIN_PACKAGES      = $(BUILD_PACKAGES) $(WEB_PACKAGES) g++-mingw-w64-i686 patch
# Wine's X11 driver loads the X extension libraries it finds: without XRandR no full-screen mode
# can be set, without XInput2 the relative mouse of the full screen does not follow xdotool.
# They are Recommends of wine32, which --no-install-recommends leaves out.
WIN_TEST_PACKAGES = wine wine64 wine32:i386 libxrandr2:i386 libxi6:i386 libxxf86vm1:i386 \
                     libxrender1:i386 libxcursor1:i386 libxfixes3:i386 libxinerama1:i386 \
                     libxcomposite1:i386 xvfb xdotool x11-utils x11-apps imagemagick unzip

# Allegro: Debian's source package, unpacked from its upstream tarball, patched, built once.
WIN_ALLEGRO_PKG    := allegro4.4
WIN_ALLEGRO_DL     := $(WIN_DIR)/allegro-download
WIN_ALLEGRO_SRC    := $(WIN_DIR)/allegro-src
WIN_ALLEGRO_BUILD  := $(WIN_DIR)/allegro-build
WIN_ALLEGRO_PREFIX := $(WIN_ABS_DIR)/allegro
WIN_ALLEGRO_LIB    := $(WIN_DIR)/allegro/lib/liballeg.a

# The resource archive is data, the same on every platform: a host build of the archive builder
# writes it and the Windows build appends it to vorn.exe as the Linux build does; so are the
# documents' font metrics, which the host build measures and the Windows build compiles in. The host build
# has a folder of its own, configured without tests, so that the main build/ is left alone.
WIN_HOST_BUILD_DIR := $(WIN_DIR)/host
WIN_HOST_ARCHIVE   := $(CURDIR)/$(WIN_HOST_BUILD_DIR)/Vorn.dat
WIN_HOST_GENERATED := $(CURDIR)/$(WIN_HOST_BUILD_DIR)/generated
# The host's vorn-render draws the reference pictures for the Windows one.
WIN_HOST_RENDER    := $(CURDIR)/$(WIN_HOST_BUILD_DIR)/vorn-render

# The zip is named after the one version, in project() of CMakeLists.txt.
WIN_VERSION := $(shell sed -n 's/^project.Vorn VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WIN_ZIP     := $(WIN_ABS_DIR)/vorn-$(WIN_VERSION)-win32.zip

# Wine: a throwaway prefix of the tests' own, never the user's ~/.wine.
WIN_WINEPREFIX := $(WIN_ABS_DIR)/wine-prefix
WIN_LAUNCHER   := $(CURDIR)/$(WIN_PLATFORM)/wine-run.sh
WIN_EXE        := $(WIN_ABS_DIR)/vorn.exe

# The GUI tests: a command run once vorn.exe is built, the prefix made and allegro.cfg written,
# with VORN_EXE (the program), VORN_LAUNCHER (`LAUNCHER PROGRAM [ARGS]` runs a .exe under Wine
# as that very process, exit status passed through; its output must go to a file) and
# WINEPREFIX in the environment: gui-tests.sh, one fresh program start per case.
WINDOWS_GUI_TESTS ?= $(CURDIR)/$(WIN_PLATFORM)/gui-tests.sh

.PHONY: windows windows-deps windows-test-deps windows-archive windows-zip test-windows

windows-deps:
	$(call install_missing,$(WIN_PACKAGES))

windows-test-deps:
	$(call install_missing,$(WIN_TEST_PACKAGES))

# Fetches the source package (source-deps, in the top Makefile, makes sure that apt has a
# deb-src entry), checks the upstream tarball against the signed .dsc, unpacks and patches it in
# a scratch directory and only then moves it in place, so that an interrupted run starts over
# cleanly.
$(WIN_ALLEGRO_SRC)/.patched: $(WIN_PATCHES) | windows-deps source-deps
	rm -rf $(WIN_ALLEGRO_DL) $(WIN_ALLEGRO_SRC) $(WIN_ALLEGRO_SRC).tmp
	mkdir -p $(WIN_ALLEGRO_DL) $(WIN_ALLEGRO_SRC).tmp
	@# Only the .dsc and the upstream tarball are used; a missing Debian packaging tarball
	@# (Linux-only changes) does not stop the build.
	cd $(WIN_ALLEGRO_DL) && { apt-get source -qq --download-only $(WIN_ALLEGRO_PKG) >apt-source.log 2>&1 || \
	  echo "apt-get source reported a failure (see $(WIN_ALLEGRO_DL)/apt-source.log); checking what arrived"; }
	cd $(WIN_ALLEGRO_DL) && orig=$$(ls *.orig.tar.* 2>/dev/null | head -n 1) && [ -n "$$orig" ] && \
	  sum=$$(sed -n '/^Checksums-Sha256:/,/^[^ ]/p' *.dsc | awk -v f="$$orig" '$$3 == f { print $$1 }') && \
	  [ -n "$$sum" ] && echo "$$sum  $$orig" | sha256sum -c --quiet - && \
	  tar -xf "$$orig" --strip-components=1 -C ../$(notdir $(WIN_ALLEGRO_SRC)).tmp
	cd $(WIN_ALLEGRO_SRC).tmp && for p in $(WIN_PATCHES); do patch -p1 --forward --quiet <$$p || exit 1; done
	mv $(WIN_ALLEGRO_SRC).tmp $(WIN_ALLEGRO_SRC)
	touch $@

# The static library alone: no shared library, examples, tests, tools, docs or add-ons.
$(WIN_ALLEGRO_LIB): $(WIN_ALLEGRO_SRC)/.patched $(WIN_TOOLCHAIN)
	rm -rf $(WIN_ALLEGRO_BUILD) $(WIN_ALLEGRO_PREFIX)
	cmake -S $(WIN_ALLEGRO_SRC) -B $(WIN_ALLEGRO_BUILD) -Wno-dev \
	  -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_INSTALL_PREFIX=$(WIN_ALLEGRO_PREFIX) -DSHARED=off \
	  -DWANT_EXAMPLES=off -DWANT_TESTS=off -DWANT_TOOLS=off -DWANT_DOCS=off \
	  -DWANT_ALLEGROGL=off -DWANT_LOADPNG=off -DWANT_LOGG=off -DWANT_JPGALLEG=off \
	  >$(WIN_DIR)/allegro-configure.log 2>&1 || { tail -n 40 $(WIN_DIR)/allegro-configure.log; exit 1; }
	cmake --build $(WIN_ALLEGRO_BUILD) -j $(WIN_JOBS) >$(WIN_DIR)/allegro-build.log 2>&1 || { tail -n 40 $(WIN_DIR)/allegro-build.log; exit 1; }
	cmake --install $(WIN_ALLEGRO_BUILD) >$(WIN_DIR)/allegro-install.log 2>&1 || { tail -n 40 $(WIN_DIR)/allegro-install.log; exit 1; }
	@ls -l $@

# The host build's archive and vorn-render (a no-op once they are up to date).
windows-archive: windows-deps
	@[ -f $(WIN_HOST_BUILD_DIR)/CMakeCache.txt ] && [ -z "$(WIN_WERROR_FLAG)" ] || \
	  cmake -S . -B $(WIN_HOST_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=OFF \
	    $(WIN_WERROR_FLAG)
	cmake --build $(WIN_HOST_BUILD_DIR) -j $(WIN_JOBS) \
	  --target vorn_archive vorn_embedded_fonts_source vorn_document_font vorn-render

# Configured on every run (cheap once done), so that a configure that failed is tried again.
# The configure fetches the SAT solver's source package once (model/solver.cmake), for which
# source-deps (in the top Makefile) makes sure that apt has a deb-src entry.
windows: windows-deps source-deps $(WIN_ALLEGRO_LIB) windows-archive
	cmake -S . -B $(WIN_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WIN_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release \
	  -DVORN_BUILD_TESTS=OFF -DVORN_WIN_ALLEGRO_DIR=$(WIN_ALLEGRO_PREFIX) \
	  -DVORN_HOST_ARCHIVE=$(WIN_HOST_ARCHIVE) -DVORN_HOST_GENERATED_DIR=$(WIN_HOST_GENERATED) \
	  -DVORN_WIN_ALLEGRO_LICENSE=$(CURDIR)/$(WIN_ALLEGRO_SRC)/docs/txt/license.txt \
	  $(WIN_WERROR_FLAG)
	cmake --build $(WIN_DIR) -j $(WIN_JOBS)

windows-zip: windows web
	cmake --build $(WIN_DIR) --target vorn_zip
	@ls -l $(WIN_ZIP)

$(WIN_WINEPREFIX)/.vorn-ready: | windows-test-deps
	$(WIN_PLATFORM)/wine-prefix.sh $(WIN_WINEPREFIX)

# Allegro reads allegro.cfg beside the executable. Under Wine the full-screen mouse is relative
# and accelerated; without acceleration an xdotool move lands where the test sends it.
$(WIN_DIR)/allegro.cfg: | windows
	printf '[mouse]\nmouse_accel_factor = 0\n' >$@

test-windows: windows-zip windows-test-deps $(WIN_WINEPREFIX)/.vorn-ready $(WIN_DIR)/allegro.cfg
	env VORN_EXE=$(WIN_EXE) VORN_LAUNCHER=$(WIN_LAUNCHER) WINEPREFIX=$(WIN_WINEPREFIX) \
	  $(WINDOWS_GUI_TESTS)
	env VORN_ZIP=$(WIN_ZIP) VORN_VERSION=$(WIN_VERSION) VORN_HOST_RENDER=$(WIN_HOST_RENDER) \
	  VORN_WEB_PAGE=$(CURDIR)/$(WEB_DIR)/index.html VORN_LAUNCHER=$(WIN_LAUNCHER) WINEPREFIX=$(WIN_WINEPREFIX) $(WIN_PLATFORM)/zip-tests.sh
