// One libFuzzer executable per target: ORBANE_FUZZ_TARGET names it.
#include <cstddef>
#include <cstdint>

#include "Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t size) {
  static const obfuzz::Target target = obfuzz::targetNamed(ORBANE_FUZZ_TARGET);
  return target(p_data, size);
}
