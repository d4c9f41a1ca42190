# Front door of the build: each target first makes sure the Debian packages
# it needs are there, then configures and builds with CMake in build/.

BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

# What building and testing the host program needs.
PACKAGES := cmake make g++ pkg-config libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev \
            vgabios clang libclang-rt-14-dev libsdl2-dev
# What the DOS executable and its end-to-end test need besides.
DOS_PACKAGES := binutils dosbox xvfb xdotool x11-apps imagemagick
# What the web page and its browser tests need besides. emscripten brings
# Node.js; the browser tests' npm is the one that came with the machine's
# Node.js (without it they are skipped and say so).
WEB_PACKAGES := emscripten chromium
# Where make run-web serves the page.
WEB_PORT := 8070

.PHONY: all deps dos-deps web-deps configure build run test test-sanitize dos run-dos web run-web bench pictures golden format clean

all: build

deps:
	@tools/ensure_packages.sh $(PACKAGES)

dos-deps:
	@tools/ensure_packages.sh $(DOS_PACKAGES)

web-deps:
	@tools/ensure_packages.sh $(WEB_PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/cellview

# Every test, the DOSBox run of the real executable and the page in
# Chromium included.
test: dos-deps web-deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: the second compiler's warnings count too.
test-sanitize: deps dos-deps web-deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/sanitize $(CMAKE_FLAGS) -DCELLVIEW_SANITIZE=ON > /dev/null
	@cmake --build $(BUILD)/sanitize -j $(JOBS)
	@cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# The real-mode executable, build/dos/CELLVIEW.EXE, and a run of it in DOSBox
# with only the build/dos folder mounted.
dos: dos-deps configure
	@cmake --build $(BUILD) --target cellview_exe

run-dos: dos
	@tools/run_dos.sh $(BUILD)/dos

# The web page, build/web: index.html, cellview.js and cellview.wasm, built
# by Emscripten from the same sources; run-web serves it on this machine.
web: web-deps configure
	@cmake --build $(BUILD) --target web

run-web: web
	@echo "cellview's page: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(BUILD)/web

# The headless and per-frame costs, then the real program in real time (about
# half a minute; the window cases want an X display, xvfb-run gives one),
# then one frame natively and in WebAssembly and the page in Chromium.
bench: build
	@$(BUILD)/bench/cellview_bench
	@$(BUILD)/bench/cellview_real_time_bench
	@bench/run_web_benches.sh $(BUILD)

# The pictures in docs/, made again with build/snapshot.
pictures: build
	@cmake --build $(BUILD) --target pictures

# The golden snapshots under tests/snapshot/golden, written again when the
# art or the program changes what the screen shows on purpose.
golden: build
	@cmake --build $(BUILD) --target golden_snapshots

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD)
