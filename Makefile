# The two commands of the README. Both install what is missing first.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
ASAN_APP_DIR ?= build-asan-app
FUZZ_DIR  ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test setup build build-asan test-asan-app test-fast bench fuzz screenshots install package clean

setup:
	bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The library's sanitized build compiles as the normal build does, but for the bridge's tests:
# LeakSanitizer's exit check crashes in their folder's program (docs/testing.md).
ASAN_LIBRARY_LAYOUT = -DTOVRIN_UNITY_BUILD=ON -DTOVRIN_PRECOMPILED_HEADERS=ON -DTOVRIN_TEST_PROGRAM_PER_FOLDER=ON \
  -DTOVRIN_TEST_FOLDERS_APART=kernel/bridge
# The application's sanitized build compiles every source alone and links every test file into
# a program of its own: that also checks that each source includes what it uses.
ASAN_LAYOUT = -DTOVRIN_UNITY_BUILD=OFF -DTOVRIN_PRECOMPILED_HEADERS=OFF -DTOVRIN_TEST_PROGRAM_PER_FOLDER=OFF

build-asan: setup
	cmake -S . -B $(ASAN_DIR) -G Ninja -DTOVRIN_SANITIZE=ON -DTOVRIN_BUILD_APP=OFF -DCMAKE_BUILD_TYPE=Debug $(ASAN_LIBRARY_LAYOUT) $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)

# Starts the application once it is built; until then, builds the library.
run: build
	@if [ -x $(BUILD_DIR)/host/Tovrin ]; then $(BUILD_DIR)/host/Tovrin; \
	else echo "The application is not part of this build yet; the library is built in $(BUILD_DIR)."; fi

# Installs the program under CMAKE_INSTALL_PREFIX (default /usr/local): bin/tovrin, its
# libraries in lib/tovrin, the desktop entry, icons and AppStream record under share/.
install: build
	cmake --install $(BUILD_DIR)

# Builds the Debian package build/tovrin_<version>_<arch>.deb (install it with
# `apt install ./build/tovrin_*.deb`).
package: build
	cmake --build $(BUILD_DIR) --target package

# Every test: the normal build, then the library's tests under ASan and UBSan.
test: build build-asan
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

# The application's tests under ASan and UBSan too (pages and awaited work that outlive one
# another). Slow to build, so not part of `make test`; run it after changing the shell or a
# screen's lifetimes.
test-asan-app: setup
	cmake -S . -B $(ASAN_APP_DIR) -G Ninja -DTOVRIN_SANITIZE=ON -DTOVRIN_BUILD_APP=ON -DCMAKE_BUILD_TYPE=Debug $(ASAN_LAYOUT) $(CMAKE_FLAGS)
	cmake --build $(ASAN_APP_DIR) -j $(JOBS)
	cd $(ASAN_APP_DIR) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS)

# The normal build's tests only, for a quick round while working.
test-fast: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# Renders the named widget states offscreen into $(BUILD_DIR)/screenshots for a reviewer.
screenshots: build
	$(BUILD_DIR)/tools/screenshots/tovrin_screenshots $(BUILD_DIR)/screenshots

# Builds the libFuzzer targets with clang (the user interface's need its Qt) and runs each for
# FUZZ_SECONDS, starting from its seeds in fuzz/corpus/<target>; the corpus grows in
# $(FUZZ_DIR)/corpus from run to run.
fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DTOVRIN_BUILD_FUZZ=ON -DTOVRIN_BUILD_APP=ON -DTOVRIN_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	for target in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  [ -x "$$target" ] || continue; \
	  name=$$(basename $$target); corpus=$(FUZZ_DIR)/corpus/$$name; \
	  mkdir -p $$corpus && $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$corpus fuzz/corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
