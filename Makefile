# The two commands of the README: `make run` and `make test`. Each runs the set-up first.
BUILD ?= build
# The native tests again, under AddressSanitizer and UndefinedBehaviorSanitizer. Unoptimised: with
# both sanitizers, -O2 compiles three times slower and the suite runs only a little faster.
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)

.PHONY: setup build build-sanitize run test bench sample-roms

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The stand-in game server is started for the window unless a server already listens on its port.
run: build
	@bash scripts/run.sh $(BUILD)/game-varnok

build-sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARNOK_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) --target native_tests -j $(JOBS)

test: build build-sanitize
	@bash scripts/test.sh $(BUILD) $(SANITIZE_BUILD)

bench: build
	@$(BUILD)/varnok_bench
	@node tools/bench/front_end_startup.mjs $(BUILD)

sample-roms: build
	@$(BUILD)/make_sample_roms samples
include mk/fuzz.mk
