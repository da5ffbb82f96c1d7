# `make fuzz FUZZ_SECONDS=60`: the instrumented build of the native readers, its seeds, and every
# fuzz target run for FUZZ_SECONDS; fails when a target crashes.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 6

.PHONY: fuzz

fuzz:
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVARNOK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzz_all -j $(FUZZ_JOBS)
	@bash tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)
