#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

// Writes the bytes beside the target and renames them into place, so a failed write
// (disk full, unwritable folder) never leaves a truncated file under the name and never
// destroys an earlier file of that name.
bool writeFileAtomic(const std::string &path, const void *data, size_t size);

} // namespace vl
