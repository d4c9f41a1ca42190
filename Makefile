# Front door of the build: each target first makes sure the Debian packages
# it needs are there, then configures and builds with CMake in build/.

BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

# What building and testing the host program needs.
PACKAGES := cmake make g++ pkg-config libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev \
            console-data clang libclang-rt-14-dev libsdl2-dev ansilove
# What the DOS executable and its end-to-end test need besides.
DOS_PACKAGES := binutils dosbox xvfb xdotool x11-apps imagemagick

.PHONY: all deps dos-deps configure build run test test-sanitize dos run-dos bench pictures format clean

all: build

deps:
	@tools/ensure_packages.sh $(PACKAGES)

dos-deps:
	@tools/ensure_packages.sh $(DOS_PACKAGES)

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/cellview

# Every test, the DOSBox run of the real executable included.
test: dos-deps build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests once more, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: the second compiler's warnings count too.
test-sanitize: deps dos-deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)/sanitize $(CMAKE_FLAGS) -DCELLVIEW_SANITIZE=ON > /dev/null
	@cmake --build $(BUILD)/sanitize -j $(JOBS)
	@cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# The real-mode executable, build/dos/CELLVIEW.EXE, and a run of it in DOSBox
# with only the build/dos folder mounted.
dos: dos-deps configure
	@cmake --build $(BUILD) --target cellview_exe

run-dos: dos
	@tools/run_dos.sh $(BUILD)/dos

# The headless and per-frame costs, then the real program in real time (about
# half a minute; the window cases want an X display, xvfb-run gives one).
bench: build
	@$(BUILD)/bench/cellview_bench
	@$(BUILD)/bench/cellview_real_time_bench

# The pictures in docs/, made again with build/snapshot.
pictures: build
	@cmake --build $(BUILD) --target pictures

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	@rm -rf $(BUILD)
