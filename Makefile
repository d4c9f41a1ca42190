# Front door of the build: each target first makes sure the Debian packages
# it needs are there (one check, and one install for all of them), then
# configures and builds with CMake in build/.

BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Directory chatter off, "Built target" lines off: a build that changes
# nothing prints nothing.
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TARGET_MESSAGES=OFF
MAKEFLAGS += --no-print-directory
PREFIX := /usr/local
DESTDIR :=

# The Debian packages, by what needs them. The fonts of the pictures.
FONT_PACKAGES := vgabios
# SDL2 for --window, most of what the build installs on a fresh system
# (and Xlib with its shared-memory images, in which the window keeps its
# own pixels on X11):
# `make run SDL_PACKAGES=` leaves it out, and the viewer is built without
# --window (unless SDL2 is installed anyway).
SDL_PACKAGES := libsdl2-dev libx11-dev libxext-dev
# Building and running the viewer: compiler, CMake, PNG for snapshot,
# libarchive for the packs art comes in.
BUILD_PACKAGES := cmake make g++ pkg-config libpng-dev zlib1g-dev libarchive-dev $(SDL_PACKAGES) $(FONT_PACKAGES)
# What CPack needs to work out the Debian package's dependencies.
DEB_PACKAGES := dpkg-dev file
# The tests, the benchmarks, the sanitizer and fuzzer builds, the man page
# check, the Debian packages' test and its lintian, the converter's
# reference renderer, ARJ, which packs the ARJ archives the tests open, and
# tmux, a terminal emulator the terminal's output is played into.
TEST_PACKAGES := libgtest-dev libbenchmark-dev clang libclang-rt-14-dev mandoc ansilove arj lintian tmux $(DEB_PACKAGES)
# The DOS executable's DOSBox run, its test on a virtual X display.
DOS_PACKAGES := binutils dosbox xvfb xdotool python3 imagemagick
# The web page and its browser tests, which drive Chromium through its
# DevTools protocol with Node.js alone (emscripten depends on nodejs too);
# esbuild bundles node-jszip, which opens a dropped .zip, into the page.
WEB_PACKAGES := emscripten node-jszip esbuild chromium nodejs
# make format's formatter, which reads the committed .clang-format.
FORMAT_PACKAGES := clang-format
# Where make run-web serves the page.
WEB_PORT := 8070

# What `packages` makes sure of: each target below sets it for itself and
# for everything it depends on, so one make command checks once.
NEEDS = $(BUILD_PACKAGES)
test test-deps test-sanitize test-terminal-only bench: NEEDS = $(BUILD_PACKAGES) $(TEST_PACKAGES) $(DOS_PACKAGES) $(WEB_PACKAGES)
web run-web web-deps: NEEDS = $(BUILD_PACKAGES) $(WEB_PACKAGES)
run-dos dos-deps: NEEDS = $(BUILD_PACKAGES) $(DOS_PACKAGES)
deb: NEEDS = $(BUILD_PACKAGES) $(DEB_PACKAGES)
format: NEEDS = $(FORMAT_PACKAGES)

.PHONY: all packages deps test-deps dos-deps web-deps configure build run test test-sanitize \
        test-terminal-only dos run-dos \
        web run-web bench pictures golden install deb format clean

all: build

packages:
	@tools/ensure_packages.sh --log $(BUILD)/packages.log $(NEEDS)

deps test-deps dos-deps web-deps: packages

# SDL_PACKAGES= builds the terminal front end only, even where SDL2 is
# installed.
WINDOW_FLAG = -DCELLVIEW_SDL=$(if $(strip $(SDL_PACKAGES)),ON,OFF)

configure: packages
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(WINDOW_FLAG) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the viewer is built, not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target cellview
	@$(BUILD)/cellview

# Every test, the DOSBox run of the real executable and the page in
# Chromium included.
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The build without the window, as `make run SDL_PACKAGES=` makes it, in a
# folder of its own, and its tests but those that run DOSBox, Chromium or
# the fuzzers, which it shares with the full build.
test-terminal-only: packages
	@$(MAKE) build BUILD=$(BUILD)/terminal-only SDL_PACKAGES=
	@cd $(BUILD)/terminal-only && ctest --output-on-failure -j $(JOBS) -E 'dosbox|web_page|fuzzer'

# The tests once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: the second compiler's warnings count too.
test-sanitize: packages
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/sanitize $(CMAKE_FLAGS) $(WINDOW_FLAG) -DCELLVIEW_SANITIZE=ON > /dev/null
	@cmake --build $(BUILD)/sanitize -j $(JOBS)
	@cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# The real-mode executable, build/dos/CELLVIEW.EXE, and a run of it in DOSBox
# with only its folder mounted.
dos: configure
	@cmake --build $(BUILD) -j $(JOBS) --target cellview_exe

# EXE=FILE runs another, such as one `cellview --exe` wrote.
run-dos: dos
	@tools/run_dos.sh $(if $(EXE),$(EXE),$(BUILD)/dos)

# The web page, build/web: index.html, cellview.js and cellview.wasm, built
# by Emscripten from the same sources, and jszip.js, Debian's JSZip bundled
# by esbuild; run-web serves it on this machine.
web: configure
	@cmake --build $(BUILD) -j $(JOBS) --target web

run-web: web
	@echo "cellview's page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD)/web

# The headless and per-frame costs, then the real program in real time (about
# half a minute; the window cases want an X display, xvfb-run gives one),
# then one frame natively and in WebAssembly and the page in Chromium, then
# pictures of whole files beside ansilove's and the PNG compression choices.
bench: build
	@$(BUILD)/bench/cellview_bench
	@$(BUILD)/bench/cellview_real_time_bench
	@bench/run_web_benches.sh $(BUILD)
	@bench/ansilove_speed.sh $(BUILD)
	@$(BUILD)/bench/png_choices src/content tests/fixtures/art

# The pictures in docs/, made again with build/snapshot.
pictures: build
	@cmake --build $(BUILD) --target pictures

# The golden snapshots under tests/snapshot/golden, written again when the
# art or the program changes what the screen shows on purpose.
golden: build
	@cmake --build $(BUILD) --target golden_snapshots

# cellview, snapshot, CELLVIEW.EXE and the man page under PREFIX, staged
# under DESTDIR when it is set.
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The same files as a Debian package, build/cellview_VERSION_ARCH.deb.
deb: build
	@cd $(BUILD) && cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/*.deb

format: packages
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD)
