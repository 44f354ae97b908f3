# Everything a fresh Debian 12 machine needs: `make run`, `make test`, `make bench`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# dpkg-dev, file, man-db and bash-completion serve the packaging tests: the package's
# dependency scan, `man -l` and the completion script.
DEB_PACKAGES := cmake ninja-build g++ pkg-config \
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql postgresql libhidapi-dev libudev-dev libxlsxwriter-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei python3-openpyxl poppler-utils tzdata locales \
  libqcustomplot-dev \
  clang libclang-rt-14-dev \
  dpkg-dev file man-db bash-completion

# What `make package` checks the package and its desktop files with.
LINT_PACKAGES := lintian appstream desktop-file-utils

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps lint-deps configure build run demo test bench package test-asan fuzz-build fuzz $(addprefix fuzz-,$(FUZZ_TARGETS)) clean

deps lint-deps: PACKAGES = $(if $(filter lint-deps,$@),$(LINT_PACKAGES),$(DEB_PACKAGES))
deps lint-deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@# The comma-decimal tests run under this locale.
	@locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' || $(SUDO) localedef -i de_DE -f UTF-8 de_DE.UTF-8

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD)

run: build
	@if [ -x $(BUILD)/src/app/ventrolog ]; then $(BUILD)/src/app/ventrolog $(ARGS); \
	else $(BUILD)/src/cli/ventrolog-cli $(ARGS); fi

demo: build
	$(BUILD)/src/app/ventrolog --demo $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The Debian package ventrolog_<version>_amd64.deb in $(BUILD), checked by lintian (errors fail
# the target), with the desktop entry and the software-centre entry validated.
package: build lint-deps
	rm -f $(BUILD)/ventrolog_*.deb
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error --display-info $(BUILD)/ventrolog_*.deb
	desktop-file-validate resources/ventrolog.desktop
	appstreamcli validate --no-net resources/org.ventrolog.Ventrolog.metainfo.xml
	@ls -l $(BUILD)/ventrolog_*.deb

bench: build
	@for b in $$(find $(BUILD)/bench -maxdepth 3 -type f -name 'bench_*' -perm -u+x | sort); do \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

# The whole test suite under AddressSanitizer and UBSan (any report fails the test). The
# benchmarks are left out of this build: they are timed, not tested, and only cost build time.
ASAN_ENV := QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTROLOG_SANITIZE=ON \
	  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j2

# libFuzzer targets (clang): the core only, instrumented for coverage, with ASan and UBSan.
FUZZ_TARGETS := record_file param_block status_block device_link
# Record files run up to 128 KB; the blocks are 88 and 31 bytes; a device script takes
# a byte per transfer.
FUZZ_ARGS_record_file := -max_len=131200
FUZZ_ARGS_param_block := -max_len=128
FUZZ_ARGS_status_block := -max_len=64
FUZZ_ARGS_device_link := -max_len=4096

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVENTROLOG_FUZZ=ON -DVENTROLOG_SANITIZE=ON '-DVENTROLOG_SUBSYSTEMS=model;device' \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target fuzz_all

# Each target runs FUZZ_SECONDS from a scratch corpus seeded with tests/fuzz/seeds/<target>,
# so what the fuzzer adds stays out of the tree. Findings land in $(FUZZ_BUILD)/findings.
fuzz: $(addprefix fuzz-,$(FUZZ_TARGETS))

$(addprefix fuzz-,$(FUZZ_TARGETS)): fuzz-%: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus/$* $(FUZZ_BUILD)/findings
	@cp -n tests/fuzz/seeds/$*/* $(FUZZ_BUILD)/corpus/$*/
	@echo "== fuzz_$*, $(FUZZ_SECONDS) s"
	@$(FUZZ_BUILD)/tests/fuzz/fuzz_$* -max_total_time=$(FUZZ_SECONDS) -timeout=30 -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_BUILD)/findings/$*- $(FUZZ_ARGS_$*) $(FUZZ_ARGS) $(FUZZ_BUILD)/corpus/$* \
	  || { echo "fuzz_$* found a defect: see $(FUZZ_BUILD)/findings"; exit 1; }

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
