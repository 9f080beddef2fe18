# Lecterna: the two everyday commands are `make run` and `make test`.
BUILD      ?= build
BUILD_TEST ?= build-test
BOOK       ?= $(BUILD)/guide/guide.bk
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all run test build build-test bench fuzz install clean

all: build

# Each target installs the Debian packages it lacks (tools/packages.list) before it builds.
build:
	@./tools/deps.sh build
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLECTERNA_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The sample book is copied into the build folder once, so Printer setup rewrites the copy, not the repo.
run: build
	@[ -f $(BUILD)/guide/guide.bk ] || { mkdir -p $(BUILD)/guide && cp samples/guide/*.bk samples/guide/*.txt $(BUILD)/guide/; }
	./$(BUILD)/lecterna /b=$(BOOK)

build-test:
	@./tools/deps.sh build test
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLECTERNA_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS)

# The run ends with the list of skipped tests and why, so a skip is never silent.
test: build-test
	@cd $(BUILD_TEST) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) \
		--output-junit $(CURDIR)/$(BUILD_TEST)/junit.xml; status=$$?; \
		python3 $(CURDIR)/tools/skipped-tests.py $(CURDIR)/$(BUILD_TEST)/junit.xml; exit $$status

bench:
	@./tools/deps.sh build bench
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLECTERNA_TESTS=OFF -DLECTERNA_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)
	./bench/compare.sh

fuzz:
	LECTERNA_FUZZ_SEED=0 sh tests/fuzz/run.sh $(CURDIR) $(CURDIR)/build-fuzz 300

install:
	@./tools/deps.sh build
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DLECTERNA_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD_TEST) build-bench build-fuzz
