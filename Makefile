# SPDX-License-Identifier: GPL-3.0-or-later
# The commands of the README. Each installs what it needs and is missing first.
JOBS := $(shell nproc)

.PHONY: run test package windows

run:
	@scripts/install-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target zaverida
	build/release/app/zaverida

package:
	@scripts/install-deps --package
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cpack --preset deb

# Qt for Windows is built once per machine (scripts/windows-qt); the program
# against it, then the installer and the zip in build/windows/packages/.
windows:
	@scripts/install-deps --windows
	qt=$$(scripts/windows-qt) && ZAVERIDA_WINDOWS_QT=$$qt cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target windows_packages

test:
	@scripts/install-deps --test
	cmake --preset default
	cmake --build --preset default -j $(JOBS)
	ctest --preset default -j $(JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	qt=$$(scripts/windows-qt) && ZAVERIDA_WINDOWS_QT=$$qt cmake --preset windows
	cmake --build --preset windows -j $(JOBS)
	ctest --preset windows -j $(JOBS)
