# The two commands of the README: `make run` and `make test`. Each runs the set-up first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test test-native test-web test-e2e bench sample-roms

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/game-varnok

test: build
	@bash scripts/test.sh $(BUILD)

bench: build
	@$(BUILD)/varnok_bench

sample-roms: build
	@$(BUILD)/make_sample_roms samples
include mk/fuzz.mk
