# Every stage sets up what it needs: natively where CMake finds SFML 3,
# otherwise in a Debian build root (see README).
.PHONY: test run bench docs shots fuzz session clean

test:
	tools/dev.sh test

run:
	tools/dev.sh run

bench:
	tools/dev.sh bench

docs:
	tools/dev.sh docs

shots:
	tools/dev.sh shots

fuzz:
	tools/dev.sh fuzz

session:
	tools/dev.sh session

clean:
	rm -rf build
