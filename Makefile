# Top-level driver: CMake does the work, in build/ (g++) and build/asan (clang with sanitizers).
# Each step first installs the Debian packages it needs (tools/packages.sh): `make`, `make run`
# the build's, `make test` the tests', `make deb` the packaging's.
BUILD      := build
ASAN_BUILD := build/asan
DEB_BUILD  := build/package
PERF_BUILD := build/perf
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Tests at once: twice the jobs, since the terminal and DOSBox tests mostly wait for a screen.
TEST_JOBS  ?= $(shell echo $$(($(JOBS) * 2)))
CMAKE_GEN   = $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
PREFIX     ?= /usr/local
# The development builds treat warnings as errors; a plain CMake build (a packager's) does not.
DEV_FLAGS  := -DTLV_WERROR=ON
# Debian's standard build flags for the package: stack protector, FORTIFY, bind now, PIE, RELRO.
DEB_FLAGS   = DEB_BUILD_MAINT_OPTIONS=hardening=+all
DEB_CXXFLAGS = $(shell $(DEB_FLAGS) dpkg-buildflags --get CXXFLAGS) $(shell $(DEB_FLAGS) dpkg-buildflags --get CPPFLAGS)
DEB_LDFLAGS  = $(shell $(DEB_FLAGS) dpkg-buildflags --get LDFLAGS)
# What Debian 13's dpkg-buildflags adds and Debian 12's does not yet: stack clash protection.
# (Control-flow protection would be the other, but Debian 12's C start files carry no CET
# marking, so no program linked there gets it; hardening-check is told not to look.)
DEB_CXXFLAGS += -fstack-clash-protection

.PHONY: all build test time-travel run install uninstall deb bench fuzz clean format packages-build packages-test packages-deb

all: build

# (Explicit rules: make applies no pattern rule to a phony target.)
# PACKAGES=check only looks: a step run from inside a test installs nothing, it fails naming
# what is missing.
PACKAGES ?= ensure
packages-build:
	@bash tools/packages.sh $(PACKAGES) build
packages-test:
	@bash tools/packages.sh $(PACKAGES) test
packages-deb:
	@bash tools/packages.sh $(PACKAGES) deb

# The program and its data; the tests are configured in when `make test` asks for them.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS) \
	    -DBUILD_TESTING=OFF

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug $(DEV_FLAGS) \
	    -DCMAKE_CXX_COMPILER=clang++ -DTLV_SANITIZE=ON -DTLV_FUZZ=ON

build: packages-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: packages-test $(BUILD)/CMakeCache.txt $(ASAN_BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The plain build's tests again, at other moments and with the tests' own tz releases as the
# machine's (tools/time_travel.sh): what make test built, built again first if it is not.
time-travel: packages-test $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	bash tools/time_travel.sh $(BUILD) $(TEST_JOBS)

run: build
	cd $(BUILD)/home && ../tlv

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what `make install` put there, below DESTDIR when it is given (the install manifest
# lists the files without it), and the folders of its own that are then empty; nothing else.
uninstall:
	@bash tools/uninstall.sh "$(BUILD)" "$(DESTDIR)" "$(PREFIX)"

# The Debian package build/tolvane_<version>_<arch>.deb: a release build with Debian's build
# flags, without the tests, installed under /usr, from a fresh folder each time.
deb: packages-deb
	rm -rf $(DEB_BUILD)
	CXXFLAGS="$(DEB_CXXFLAGS)" LDFLAGS="$(DEB_LDFLAGS)" \
	    cmake -S . -B $(DEB_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	    -DCMAKE_INSTALL_PREFIX=/usr $(if $(TLV_MAINTAINER),"-DTLV_MAINTAINER=$(TLV_MAINTAINER)")
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	mkdir -p $(BUILD)
	cp $(DEB_BUILD)/tolvane_*.deb $(BUILD)/

# The README's performance table (bench/perf_table.sh): a release build with the package's flags,
# measured from the outside. Figures only; `make test` never times anything.
bench: packages-test
	CXXFLAGS="$(DEB_CXXFLAGS)" LDFLAGS="$(DEB_LDFLAGS)" \
	    cmake -S . -B $(PERF_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(PERF_BUILD) -j $(JOBS) --target tlv home pty_probe dos_test_programs dos_dump_screen
	bash bench/perf_table.sh $(PERF_BUILD)

# Each fuzz target for FUZZ_SECONDS (make fuzz FUZZ_SECONDS=600), one after the other, in the
# sanitizer build: what it finds stays in build/asan/fuzz/<target>/failed.
FUZZ_SECONDS ?= 60
fuzz: packages-test $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzzers
	@for source in fuzz/*_fuzz.cpp; do \
	    name=$$(basename $$source .cpp); input=$${name%_fuzz}; \
	    bash fuzz/run_fuzzer.sh $(ASAN_BUILD)/fuzz/$$name $(FUZZ_SECONDS) fuzz/corpus/$$input \
	        fuzz/dict/$$input.dict $(ASAN_BUILD)/fuzz/$$input || exit 1; \
	done

clean:
	rm -rf $(BUILD)

format:
	find src tests tools bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i
