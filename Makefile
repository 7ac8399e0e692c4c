# Top-level driver: CMake for the C++ host and content tools, npm for the interface.
# Everything builds out of tree under build/.

JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CPP_DIR := build/cpp
ASAN_DIR := build/asan

.PHONY: all deps cpp asan ui test test-cpp test-asan test-ui bench fuzz clean content content-fixtures bench-content bench-search-index bench-desktop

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
	$(MAKE) --no-print-directory test-cpp test-asan test-ui test-e2e test-fuzz

test-cpp: cpp
	ctest --test-dir $(CPP_DIR) --output-on-failure -j $(JOBS)

test-asan: asan
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

test-ui: ui content
	npx vitest run

bench: deps cpp bench-store bench-content bench-search-index bench-browser bench-desktop
	npx vitest bench --run

# Boot, reading, Greek and Hebrew study, NT/OT connections, the English Septuagint reader, the Study Library with its
# commentaries, encyclopedias and search timed in headless Chromium against tessera-serve. The reading, Greek and connections figures need a tree built from the sources
# (Psalm 119, John 1-3, Hebrews 1 and the connection indexes).
bench-browser: store
	node bench/boot-browser.mjs --serve $(CPP_DIR)/host/tessera-serve
	@if grep -q '"origin": "sources"' build/content/pins.json 2>/dev/null; then \
	  node bench/reader-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/greek-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/hebrew-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/connections-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/septuagint-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/compare-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/library-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/packets-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/commentary-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve && \
	  node bench/search-browser.mjs --store $(STORE) --serve $(CPP_DIR)/host/tessera-serve; \
	else echo "bench-browser: the reading, Greek, Hebrew, connections, English Septuagint, comparison, parallels, Study Library, study packet, commentary and library search benchmarks need a content tree built from the sources"; fi

# Start-up of the desktop program under Xvfb, with the store `make store` packed: exec to the window
# mapped and to the first chapter painted (a fresh home, then warm starts), the CPU its processes
# used, and the memory (PSS) of its process tree by process and by kind of mapping.
bench-desktop: store
	cmake --build $(CPP_DIR) -j $(JOBS) --target tessera tessera-bench-startup
	$(CPP_DIR)/host/tessera-bench-startup --program $(CPP_DIR)/host/tessera --out build/bench/startup.json --trace 1

# Serving and packing figures of the content store; BENCH_FULL=1 also packs the whole built tree
# at quality 11 (many minutes).
BENCH_FULL ?= 0
bench-store: cpp
	$(CPP_DIR)/host/tessera-bench-store --serve $(CPP_DIR)/host/tessera-serve \
	  --pack $(CPP_DIR)/tools/content/tessera-pack \
	  --tree $(firstword $(wildcard content/fixtures/tree) e2e/fixtures/mini-tree) \
	  $(if $(wildcard build/content/tree),--files-from build/content/tree) \
	  $(if $(filter 1,$(BENCH_FULL)),--full-tree build/content/tree) --out build/bench/store.json

# libFuzzer targets (clang); run one with e.g. build/fuzz/host/updater/tessera_minisign_fuzz CORPUS_DIR
fuzz: deps
	CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

# The content tree the program serves: built from the public sources (TESSERA_SOURCES, else
# ./sources, else ../shared/sources) when they are present, else the committed fixture tree.
CONTENT_TOOL := $(CPP_DIR)/tools/content/tessera-content
content: cpp
	@src="$${TESSERA_SOURCES:-}"; \
	if [ -n "$$src" ] && [ ! -d "$$src" ]; then echo "content: TESSERA_SOURCES=$$src is not a folder" >&2; exit 1; fi; \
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

# The library search index build over the tree of `make content`, against reading, tokenizing and
# compressing the same texts.
bench-search-index: cpp
	$(CPP_DIR)/tools/content/tessera-bench-search-index --tree build/content/tree --pins build/content/pins.json

# Browser end-to-end tests: Chromium against tessera-serve (e2e/). The content tree is built first
# so that, where the sources are present, the real-text suites run too; the tests build their own
# interfaces, one against the fixture pins and one against the built tree's pins.
test-e2e: cpp content
	npx vitest run --config e2e/vitest.config.ts

# A short run of every libFuzzer target over its seed corpus.
FUZZ_SECONDS ?= 15
test-fuzz: fuzz
	scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

# The program's store: the interface as far as it exists (a placeholder page until ui/index.html
# does), the content tree (make content; else the fixture tree), packed by tessera-content.
# STORE_QUALITY trades packing time for size (11 for a release).
STORE := build/store/tessera.store
STORE_QUALITY ?= 5
PORT ?= 0
store: deps cpp
	@if [ -f ui/index.html ]; then $(MAKE) --no-print-directory ui; fi
	@$(MAKE) -q content >/dev/null 2>&1; [ $$? -eq 2 ] || $(MAKE) --no-print-directory content
	@ui=host/placeholder; if [ -f ui/index.html ] && [ -f build/ui/index.html ]; then ui=build/ui; fi; \
	tree=; for t in build/content/tree content/fixtures/tree; do if [ -d $$t ]; then tree=$$t; break; fi; done; \
	echo "store: interface from $$ui, content from $${tree:-nowhere}"; \
	$(CPP_DIR)/tools/content/tessera-content pack --ui $$ui $${tree:+--content $$tree} \
	  --out $(STORE) --quality $(STORE_QUALITY)

# Serves the store on 127.0.0.1 (PORT=0: any free port; the address is printed).
serve: store
	$(CPP_DIR)/host/tessera-serve --store $(STORE) --port $(PORT)

# The desktop window with the store linked in; without a display, the loopback server instead.
run: store
	cmake --build $(CPP_DIR) -j $(JOBS) --target tessera
	@if [ -n "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  exec $(CPP_DIR)/host/tessera; \
	else \
	  echo "run: no display, so serving the store instead: open the address below in a browser"; \
	  exec $(CPP_DIR)/host/tessera-serve --store $(STORE) --port $(PORT); \
	fi

# Installs the desktop program for one user (PREFIX=~/.local) or the system (PREFIX=/usr/local);
# DESTDIR stages it for a package. See scripts/install-program for the layout.
PREFIX ?= $(HOME)/.local
install: store
	cmake --build $(CPP_DIR) -j $(JOBS) --target tessera
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-program install $(CPP_DIR)/host/tessera

uninstall:
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install-program uninstall

.PHONY: test-e2e test-fuzz store serve run bench-store bench-browser install uninstall

clean:
	rm -rf build
