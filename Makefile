# Thin wrapper over CMake: `make run` builds the program alone and starts it
# (`make serve` starts its web server),
# `make test` builds everything and runs every test, `make install` puts the
# program in $(PREFIX)/bin (and its server, library and Python module
# beside it), `make deb` makes a Debian package of the same. Each first
# makes sure the Debian packages it needs (debian-packages.txt) are there.
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE  ?= cmake
# Extra configure options, for example CMAKE_FLAGS=-DPE_TESTS=OFF.
CMAKE_FLAGS ?=
# Seconds a test may take before ctest ends it as failed ("***Timeout" and
# the seconds it ran, on the test's own line), so that a hung test fails the
# run instead of hanging it. Tests that need longer carry their own TIMEOUT.
TEST_TIMEOUT ?= 300
PACKAGES = bash tools/ensure-packages.sh

# Configured on every make: a no-op when nothing changed, and a configure
# that failed (a missing package) is simply done again, never taken as done.
CONFIGURE = $(CMAKE) -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

.PHONY: all build program run serve test asan tsan bench install deb clean

all: build

program:
	@$(PACKAGES) program
	$(CONFIGURE)
	$(CMAKE) --build "$(BUILD)" -j $(JOBS) --target planet-events planet-events-serve

run: program
	"./$(BUILD)/planet-events"

# The web page and the JSON service on http://127.0.0.1:8080/ (Ctrl+C
# stops it); SERVE_FLAGS="--bind 0.0.0.0 --port 8000" for others.
serve: program
	./$(BUILD)/planet-events serve $(SERVE_FLAGS)

build:
	@$(PACKAGES) program library test
	$(CONFIGURE)
	$(CMAKE) --build "$(BUILD)" -j $(JOBS)

test: build
	ctest --test-dir "$(BUILD)" --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	@$(PACKAGES) program library test
	$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DPE_SANITIZE=ON -DPE_BENCHMARKS=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS)

# The tests of everything that runs on several threads (the date blocks, the
# table and sites runs by --jobs, the node store, the server) under
# ThreadSanitizer; a report fails the test (the program's own report on
# standard error, the unit tests' exit status 66).
TSAN_TESTS = NodeStore|SearchDatesInBlocks|SearchDateRunsInBlocks|TableOnThreads|Jobs|SitesRun|RunBatch|Server\.Service|Server\.HttpDefences
tsan:
	@$(PACKAGES) program test
	$(CMAKE) -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPE_TSAN=ON -DPE_BENCHMARKS=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-tsan -j $(JOBS)
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" ctest --test-dir build-tsan --output-on-failure --no-tests=error \
	    --timeout $(TEST_TIMEOUT) -j $(JOBS) -R '$(TSAN_TESTS)'

bench:
	@$(PACKAGES) program bench
	$(CONFIGURE)
	$(CMAKE) --build "$(BUILD)" -j $(JOBS) --target chain_bench
	"./$(BUILD)/chain_bench"

# Everything installed: the program, its server, the libraries and the
# Python module (the target installables).
install:
	@$(PACKAGES) program library
	$(CONFIGURE)
	$(CMAKE) --build "$(BUILD)" -j $(JOBS) --target installables
	$(CMAKE) --install "$(BUILD)" --prefix "$(PREFIX)"

# The Debian package of everything make install installs, under /usr
# (CPack's DEB generator): $(BUILD)/planet-events_VERSION_ARCH.deb.
deb:
	@$(PACKAGES) program library
	$(CONFIGURE)
	$(CMAKE) --build "$(BUILD)" -j $(JOBS) --target installables
	cd "$(BUILD)" && cpack -G DEB

clean:
	rm -rf "$(BUILD)" build-asan build-tsan
