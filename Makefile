# Everything a fresh Debian 12 machine needs: `make run`, `make test`, `make bench`.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

DEB_PACKAGES := cmake ninja-build g++ pkg-config \
  qt6-base-dev libhidapi-dev libudev-dev libxlsxwriter-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth fonts-liberation2 fonts-wqy-microhei python3-openpyxl

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps configure build run demo test bench test-asan clean

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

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

bench: build
	@for b in $$(find $(BUILD)/bench -maxdepth 3 -type f -name 'bench_*' -perm -u+x | sort); do \
	  echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b || exit 1; done

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENTROLOG_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
