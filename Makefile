# Two commands for users: `make run` and `make test`. `make bench` prints
# figures; `make install`, `make package` and `make fuzz` are for packagers
# and developers.
BUILD         ?= build/release
ASAN_BUILD    ?= build/asan
CLANG_BUILD   ?= build/clang
FUZZ_BUILD    ?= build/fuzz
BENCH_BUILD   ?= build/bench
PACKAGE_BUILD ?= build/package
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_GEN     := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
CLANGXX       ?= clang++
PREFIX        ?= /usr/local
# Who the packages name as their maintainer (and in their changelog): the
# usual DEBFULLNAME and DEBEMAIL, else git's user, else the project.
git_user      := $(shell git config user.name 2>/dev/null)
git_email     := $(shell git config user.email 2>/dev/null)
MAINTAINER    ?= $(or $(and $(DEBFULLNAME),$(DEBEMAIL),$(DEBFULLNAME) <$(DEBEMAIL)>),$(and $(git_user),$(git_email),$(git_user) <$(git_email)>),The TOLV developers <maintainers@tolv.example.org>)
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_TIME     ?= 60
DEPS          := .ci/deps

TEST_OPTIONS  := -DTOLV_TESTS=ON -DTOLV_WERROR=ON
# The release tree serves `make run` and `make test` alike: the same options
# for both, so the program is compiled once. Its tests come in when
# GoogleTest is there; the program's own flags do not depend on it.
RELEASE_OPTIONS := -DCMAKE_BUILD_TYPE=Release -DTOLV_TESTS=AUTO -DTOLV_WERROR=ON
HAVE_CLANG     = command -v $(CLANGXX) >/dev/null 2>&1

# $(call configure,DIR,OPTIONS) configures DIR with OPTIONS unless it already
# is. The stamp is written only when CMake succeeded, and a failed run leaves
# no cache behind, so a failure never poisons the next make. Options that
# changed start from a fresh cache, so none is left over from before.
define configure
	@stamp="$(1)/tolv-configured"; want='$(CMAKE_GEN) $(2)'; \
	if [ ! -f "$$stamp" ] || [ "$$(cat "$$stamp")" != "$$want" ]; then \
	  rm -rf "$$stamp" "$(1)/CMakeCache.txt" "$(1)/CMakeFiles"; \
	  echo "cmake -S . -B $(1) $$want"; \
	  cmake -S . -B "$(1)" $(CMAKE_GEN) $(2) || { rm -rf "$(1)/CMakeCache.txt" "$(1)/CMakeFiles"; exit 1; }; \
	  echo "$$want" >"$$stamp"; \
	fi
endef

.PHONY: all build run test test-release test-asan test-clang test-fuzz fuzz bench lint \
        install uninstall package clean deps-run deps-test deps-bench deps-fuzz deps-package

all: build

deps-run deps-test deps-bench deps-fuzz deps-package:
	@$(DEPS) $(@:deps-%=%)

# The program alone needs only a compiler, CMake and ncurses.
build: deps-run
	$(call configure,$(BUILD),$(RELEASE_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target tolv tolv-replay man_pages changelog

run: run-build
	./$(BUILD)/tolv

.PHONY: run-build
run-build: deps-run
	$(call configure,$(BUILD),$(RELEASE_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target tolv

# Every test in a g++ release build, a g++ sanitizer build and a clang build,
# warnings as errors in all three; then each fuzz target briefly; then,
# after all of them, lint.
test: test-release test-asan test-clang test-fuzz
	@$(MAKE) --no-print-directory lint

# The layout of every C++ file against .clang-format and clang-tidy over
# src/ (headers included) with the release tree's compile commands; a tool
# that is not installed is skipped with a note.
lint:
	$(call configure,$(BUILD),$(RELEASE_OPTIONS))
	@JOBS=$(JOBS) .ci/lint $(BUILD)

# A tree configured before GoogleTest was installed looks for it again
# (CMake searches anew for what it did not find); nothing is recompiled.
test-release: deps-test
	$(call configure,$(BUILD),$(RELEASE_OPTIONS))
	@grep -q '^TOLV_TESTS_BUILT:INTERNAL=\(ON\|1\|TRUE\)$$' $(BUILD)/CMakeCache.txt || cmake $(BUILD)
	@grep -q '^TOLV_TESTS_BUILT:INTERNAL=\(ON\|1\|TRUE\)$$' $(BUILD)/CMakeCache.txt || \
	  { echo "tolv: CMake does not find GoogleTest (libgtest-dev) for $(BUILD)" >&2; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps-test
	$(call configure,$(ASAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DTOLV_SANITIZE=ON $(TEST_OPTIONS))
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test-clang: deps-test
	@$(HAVE_CLANG) || { echo "tolv: $(CLANGXX) not found: the clang build is skipped"; exit 0; }; \
	$(MAKE) --no-print-directory clang-build

test-fuzz: deps-test
	@$(HAVE_CLANG) || { echo "tolv: $(CLANGXX) not found: the fuzz targets are skipped"; exit 0; }; \
	$(MAKE) --no-print-directory fuzz-build && cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

.PHONY: clang-build fuzz-build
clang-build:
	$(call configure,$(CLANG_BUILD),-DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=Release $(TEST_OPTIONS))
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz-build:
	$(call configure,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=$(CLANGXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLV_FUZZ=ON -DTOLV_WERROR=ON)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target for FUZZ_TIME seconds, from its seeds and what earlier
# runs found; a crash stops here and names the input it kept.
fuzz: deps-fuzz fuzz-build
	@for f in $(FUZZ_BUILD)/fuzz_*; do \
	  n=$${f##*/fuzz_}; mkdir -p $(FUZZ_BUILD)/fuzz-corpus/$$n $(FUZZ_BUILD)/fuzz-artifacts; \
	  echo "fuzz: $$n for $(FUZZ_TIME) s"; \
	  "$$f" -max_total_time=$(FUZZ_TIME) -max_len=4096 -print_final_stats=1 \
	    -artifact_prefix=$(abspath $(FUZZ_BUILD))/fuzz-artifacts/$$n- \
	    $(abspath $(FUZZ_BUILD))/fuzz-corpus/$$n $(CURDIR)/tests/fuzz/corpus/$$n || exit 1; \
	done

bench: deps-bench
	$(call configure,$(BENCH_BUILD),-DCMAKE_BUILD_TYPE=Release -DTOLV_BENCH=ON)
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done
	@for s in bench/*.sh; do [ -f "$$s" ] && bash "$$s" $(abspath $(BENCH_BUILD)) || true; done

# make install [PREFIX=/usr/local] [DESTDIR=/staging]; make uninstall with
# the same PREFIX and DESTDIR removes what it put in place.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DTOLV_BUILD=$(BUILD) -DTOLV_PREFIX="$(PREFIX)" -P cmake/TolvUninstall.cmake

# A .deb (and a .tar.gz) of the installed tree, in build/package, naming
# MAINTAINER as its maintainer.
package: deps-package
	$(call configure,$(PACKAGE_BUILD),-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr)
	@cmake -DTOLV_PACKAGE_CONTACT='$(MAINTAINER)' $(PACKAGE_BUILD) >/dev/null
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack
	@ls -1 $(PACKAGE_BUILD)/*.deb $(PACKAGE_BUILD)/*.tar.gz

clean:
	rm -rf build
