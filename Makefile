# Top-level driver: CMake for the C++ host and content tools, npm for the interface.
# Everything builds out of tree under build/.

JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CPP_DIR := build/cpp
ASAN_DIR := build/asan

.PHONY: all deps cpp asan ui test test-cpp test-asan test-ui bench fuzz clean content content-fixtures bench-content

all: deps cpp ui

deps:
	@scripts/install-deps

$(CPP_DIR)/CMakeCache.txt:
	cmake -S . -B $(CPP_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DTESSERA_SANITIZE=ON

cpp: $(CPP_DIR)/CMakeCache.txt
	cmake --build $(CPP_DIR) -j $(JOBS)

asan: $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)

ui:
	npm run --silent build

test: deps
	$(MAKE) --no-print-directory test-cpp test-asan test-ui

test-cpp: cpp
	ctest --test-dir $(CPP_DIR) --output-on-failure -j $(JOBS)

test-asan: asan
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

test-ui: ui
	npx vitest run

bench: deps cpp
	npx vitest bench --run

# libFuzzer targets (clang); run one with e.g. build/fuzz/host/updater/tessera_minisign_fuzz CORPUS_DIR
fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

# The content tree the program serves: built from the public sources (TESSERA_SOURCES, else
# ./sources, else ../shared/sources) when they are present, else the committed fixture tree.
CONTENT_TOOL := $(CPP_DIR)/tools/content/tessera-content
content: cpp
	@src="$${TESSERA_SOURCES:-}"; \
	if [ -z "$$src" ]; then for d in sources ../shared/sources; do [ -d "$$d" ] && { src=$$d; break; }; done; fi; \
	rm -rf build/content/tree build/content/pins.json; mkdir -p build/content; \
	if [ -n "$$src" ] && [ -d "$$src" ]; then \
	  $(CONTENT_TOOL) build --sources "$$src" --out build/content/tree --pins build/content/pins.json; \
	else \
	  echo "content: no sources folder found (TESSERA_SOURCES, ./sources, ../shared/sources); using the fixture tree, which is invented test text"; \
	  cp -r content/fixtures/tree build/content/tree; cp content/fixtures/pins.json build/content/pins.json; \
	fi

# Rebuilds the committed fixture tree and pins from the fixture sources (commit the result).
content-fixtures: cpp
	rm -rf content/fixtures/tree
	$(CONTENT_TOOL) build --sources content/fixtures/sources --out content/fixtures/tree --pins content/fixtures/pins.json

bench-content: cpp
	bench/content-build.sh $(CONTENT_TOOL)

clean:
	rm -rf build
