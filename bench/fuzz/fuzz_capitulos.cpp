// libFuzzer entry point: see tests/fuzz/recorridos.h for what the input is.
#include "recorridos.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    recorrido::capitulos(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
