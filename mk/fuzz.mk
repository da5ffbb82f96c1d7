# `make fuzz FUZZ_SECONDS=60`: the instrumented build of the native readers, its seeds, and every
# fuzz target run for FUZZ_SECONDS (or FUZZ_RUNS inputs, when set, if that comes first); fails when a
# target crashes. The long campaign: `make fuzz FUZZ_SECONDS=1800 FUZZ_RUNS=10000000 FUZZ_JOBS=15`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 6
FUZZ_RUNS ?= -1

.PHONY: fuzz

fuzz:
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVARNOK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_BUILD) --target fuzz_all -j $(FUZZ_JOBS)
	@bash tests/fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_RUNS)
