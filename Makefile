# Top-level driver: CMake does the work, in build/ (g++) and build/asan (clang with sanitizers).
# `make run` and `make test` first install the Debian packages they need (tools/packages.sh).
BUILD      := build
ASAN_BUILD := build/asan
DEB_BUILD  := build/package
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN   = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
PREFIX     ?= /usr/local
# The development builds treat warnings as errors; a plain CMake build (a packager's) does not.
DEV_FLAGS  := -DTLV_WERROR=ON

.PHONY: all build test run install deb clean format packages-build packages-test packages-deb

all: build

# (Explicit rules: make applies no pattern rule to a phony target.)
packages-build:
	@bash tools/packages.sh ensure build
packages-test:
	@bash tools/packages.sh ensure test
packages-deb:
	@bash tools/packages.sh ensure deb

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug $(DEV_FLAGS) \
	    -DCMAKE_CXX_COMPILER=clang++ -DTLV_SANITIZE=ON -DTLV_FUZZ=ON

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: packages-test
	$(MAKE) --no-print-directory build $(ASAN_BUILD)/CMakeCache.txt
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

run: packages-build
	$(MAKE) --no-print-directory build
	cd $(BUILD)/home && ../tlv

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package build/tolvane_<version>_<arch>.deb: a release build without the tests,
# installed under /usr.
deb: packages-deb
	cmake -S . -B $(DEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	    -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	cp $(DEB_BUILD)/tolvane_*.deb $(BUILD)/

clean:
	rm -rf $(BUILD)

format:
	find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i
