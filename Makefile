# Everything a fresh Debian 12 machine needs: `make run`, `make test`, `make bench`.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
COVERAGE_BUILD ?= build-fuzz-coverage
FUZZ_SECONDS ?= 60
# CI builds with warnings as errors, so a new warning fails the submission rather than piling up.
WERROR_FLAG := $(if $(filter true,$(CI)),-DVENTROLOG_WERROR=ON)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR_FLAG)

# qt6-tools-dev and qt6-l10n-tools compile and update the translations; qt6-translations-l10n
# holds Qt's own (standard buttons, file dialog).
# fonts-noto-color-emoji draws emoji in test names, as the package's Depends does.
# jwm is the window manager the placement test runs under on a virtual display; imagemagick's
# import takes screenshots of it.
# dpkg-dev, file, man-db and bash-completion serve the packaging tests: the package's
# dependency scan, `man -l` and the completion script.
DEB_PACKAGES := cmake ninja-build g++ pkg-config \
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql postgresql libhidapi-dev libudev-dev libxlsxwriter-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth jwm imagemagick fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji python3-openpyxl poppler-utils tzdata locales \
  libqcustomplot-dev \
  clang libclang-rt-14-dev llvm-14 \
  dpkg-dev file man-db bash-completion \
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n

# What `make package` checks the package and its desktop files with.
LINT_PACKAGES := lintian appstream desktop-file-utils

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps lint-deps configure build run demo test bench package translations-update test-asan fuzz-build fuzz fuzz-coverage clean

deps lint-deps: PACKAGES = $(if $(filter lint-deps,$@),$(LINT_PACKAGES),$(DEB_PACKAGES))
deps lint-deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi
	@# The comma-decimal tests run under de_DE; the language tests also under zh_CN.
	@locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' || $(SUDO) localedef -i de_DE -f UTF-8 de_DE.UTF-8
	@locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8' || $(SUDO) localedef -i zh_CN -f UTF-8 zh_CN.UTF-8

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

# lupdate over the window's sources into translations/*.ts: new texts come in unfinished,
# finished ones stay, texts gone from the code are dropped. Translate, then build.
translations-update: configure
	cmake --build $(BUILD) --target ventrolog_app_lupdate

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
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTROLOG_SANITIZE=ON $(WERROR_FLAG) \
	  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j2

# libFuzzer targets (clang): the core only, instrumented for coverage, with ASan and UBSan.
# A target is tests/fuzz/fuzz_<name>.cpp, a line in tests/fuzz/CMakeLists.txt, its name here
# and its seeds in tests/fuzz/seeds/<name>; FUZZ_ARGS_<name> adds its own libFuzzer options.
FUZZ_TARGETS := record_file param_block status_block device_link help_reader statistics library_import study_file
# Record files run up to 128 KB; the blocks are 88 and 31 bytes; a device script takes
# a byte per transfer; help documents are kept small, as their structure is what is tested.
# A dictionary of the MHTML header names and keywords gives the help reader more features
# per run; one of the record-file tags gave nothing, as the comparison tracing finds them.
FUZZ_ARGS_record_file := -max_len=131200
FUZZ_ARGS_param_block := -max_len=128
FUZZ_ARGS_status_block := -max_len=64
FUZZ_ARGS_device_link := -max_len=4096
FUZZ_ARGS_help_reader := -max_len=16384 -dict=tests/fuzz/help_reader.dict
FUZZ_ARGS_statistics := -max_len=16384
FUZZ_ARGS_library_import := -max_len=131200
# Study files are small; a text longer than the readers take is refused at its first bytes.
FUZZ_ARGS_study_file := -max_len=8192
.PHONY: $(addprefix fuzz-,$(FUZZ_TARGETS))

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVENTROLOG_FUZZ=ON -DVENTROLOG_SANITIZE=ON '-DVENTROLOG_SUBSYSTEMS=model;device;library' \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target fuzz_all

# Each target runs FUZZ_SECONDS from a scratch corpus seeded with tests/fuzz/seeds/<target>,
# so what the fuzzer adds stays out of the tree. Findings land in $(FUZZ_BUILD)/findings.
# The closing table gives each target's runs per second of wall time and of CPU time.
# A freed block stays poisoned for the next 32 MB of frees, hundreds of inputs' worth, not
# the default 256 MB: on this kind of virtual machine the fresh pages the larger quarantine
# keeps touching cost more than the targets' own work.
FUZZ_ASAN_OPTIONS ?= quarantine_size_mb=32
fuzz: $(addprefix fuzz-,$(FUZZ_TARGETS))
	@echo "target              runs seconds     exec/s exec/s (CPU)     load"
	@cat $(addprefix $(FUZZ_BUILD)/speed/,$(FUZZ_TARGETS))

$(addprefix fuzz-,$(FUZZ_TARGETS)): fuzz-%: fuzz-build
	@mkdir -p $(FUZZ_BUILD)/corpus/$* $(FUZZ_BUILD)/findings $(FUZZ_BUILD)/speed
	@cp -n tests/fuzz/seeds/$*/* $(FUZZ_BUILD)/corpus/$*/
	@echo "== fuzz_$*, $(FUZZ_SECONDS) s"
	@ASAN_OPTIONS=$(FUZZ_ASAN_OPTIONS) \
	  tests/fuzz/run_target.sh $* $(FUZZ_BUILD)/tests/fuzz/fuzz_$* $(FUZZ_SECONDS) $(FUZZ_BUILD)/speed/$* \
	  -timeout=30 -artifact_prefix=$(FUZZ_BUILD)/findings/$*- $(FUZZ_ARGS_$*) $(FUZZ_ARGS) $(FUZZ_BUILD)/corpus/$* \
	  || { echo "fuzz_$* found a defect: see $(FUZZ_BUILD)/findings"; exit 1; }

# Line coverage of the parsers from the fuzz corpora: the targets built with clang's
# source-based coverage and a plain replaying main, run once over each target's corpus
# (what the last `make fuzz` left in $(FUZZ_BUILD)/corpus, else the seeds alone).
# Run `make fuzz fuzz-coverage` for the coverage a CI-length run reaches.
FUZZ_COVERAGE_SOURCES := src/model/record_file.cpp src/model/recording_data.cpp src/model/meter_param.cpp \
  src/model/meter_status.cpp src/app/mhtml_reader.cpp src/device/logger_protocol.cpp src/device/hid_link.cpp \
  src/model/recording_statistics.cpp src/library/library.cpp src/library/recording_index.cpp \
  src/model/study_file.cpp src/model/json_reader.cpp src/model/json_writer.cpp
COVERAGE_FLAGS := -fprofile-instr-generate -fcoverage-mapping

$(COVERAGE_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(COVERAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DVENTROLOG_FUZZ=ON -DVENTROLOG_FUZZ_DRIVER=replay '-DVENTROLOG_SUBSYSTEMS=model;device;library' \
	  '-DCMAKE_C_FLAGS=$(COVERAGE_FLAGS)' '-DCMAKE_CXX_FLAGS=$(COVERAGE_FLAGS)' \
	  '-DCMAKE_EXE_LINKER_FLAGS=$(COVERAGE_FLAGS)'

fuzz-coverage: deps $(COVERAGE_BUILD)/build.ninja
	cmake --build $(COVERAGE_BUILD) --target fuzz_all
	@rm -rf $(COVERAGE_BUILD)/profiles && mkdir -p $(COVERAGE_BUILD)/profiles
	@for t in $(FUZZ_TARGETS); do \
	  corpus=$(FUZZ_BUILD)/corpus/$$t; [ -d $$corpus ] || corpus=tests/fuzz/seeds/$$t; \
	  echo "== fuzz_$$t: replaying $$corpus"; \
	  LLVM_PROFILE_FILE=$(COVERAGE_BUILD)/profiles/$$t.profraw \
	    $(COVERAGE_BUILD)/tests/fuzz/fuzz_$$t $$corpus || exit 1; \
	done
	@llvm-profdata-14 merge -sparse $(COVERAGE_BUILD)/profiles/*.profraw -o $(COVERAGE_BUILD)/profiles/fuzz.profdata
	@llvm-cov-14 report -instr-profile=$(COVERAGE_BUILD)/profiles/fuzz.profdata \
	  $(COVERAGE_BUILD)/tests/fuzz/fuzz_record_file \
	  $(addprefix -object=$(COVERAGE_BUILD)/tests/fuzz/fuzz_,$(filter-out record_file,$(FUZZ_TARGETS))) \
	  -show-region-summary=false -show-branch-summary=false -show-instantiation-summary=false \
	  $(FUZZ_COVERAGE_SOURCES)
	@llvm-cov-14 show -format=html -output-dir=$(COVERAGE_BUILD)/html -instr-profile=$(COVERAGE_BUILD)/profiles/fuzz.profdata \
	  $(COVERAGE_BUILD)/tests/fuzz/fuzz_record_file \
	  $(addprefix -object=$(COVERAGE_BUILD)/tests/fuzz/fuzz_,$(filter-out record_file,$(FUZZ_TARGETS))) \
	  $(FUZZ_COVERAGE_SOURCES)
	@echo "Lines not reached: $(COVERAGE_BUILD)/html/index.html"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(COVERAGE_BUILD)
