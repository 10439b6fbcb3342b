// An MQO model: any bytes through the in-memory reader, onto lists that already hold something.

#include <string>

#include "fuzz/FuzzTarget.h"
#include "fuzz/objects/ModelChecks.h"
#include "objects/scene3d/ModelReaders.h"

TV_FUZZ_TARGET(MqoModel) {
  tvfuzz::CheckModelRead(std::string(reinterpret_cast<const char*>(data), size), reru::ReadMqoText);
}
