# The two commands of the README. Both install what is missing first.
JOBS := $(shell nproc)

.PHONY: run test deps

deps:
	@scripts/install-deps

run: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS) --target zaverida
	build/default/app/zaverida

test: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
